#ifndef SIMULATOR_B_AUTOMATON_CONNECTOR_H
#define SIMULATOR_B_AUTOMATON_CONNECTOR_H

// A wire of a composition: the target automaton's input takes the value of
// the source automaton's output. Automata are positions in the component
// array, ports positions among that automaton's outputs or inputs; -1 = none.

#include <ostream>

class b_automaton_connector {
 public:
  int source_automaton;
  int source_output;
  int target_automaton;
  int target_input;

  b_automaton_connector();
  b_automaton_connector(int source_automaton_param, int source_output_param,
                        int target_automaton_param, int target_input_param);
  b_automaton_connector(const b_automaton_connector&) = default;
  b_automaton_connector& operator=(b_automaton_connector& other);
  b_automaton_connector& operator=(const b_automaton_connector& other);
};

// "s:o --> t:i" and a line end.
std::ostream& operator<<(std::ostream& os, const b_automaton_connector& c);

#endif
