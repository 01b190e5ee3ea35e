#ifndef SIMULATOR_KELVANE_APP_H
#define SIMULATOR_KELVANE_APP_H

// The pieces of kelvane's main that need no window: command-line texts,
// the window height rule, the start-up reports and one exchange of the
// shared-memory link.

#include <fstream>
#include <list>
#include <string>

#include "Bddexpressionwood.h"
#include "bddpp.h"

class b_automaton;
class IOsharemem_client;

extern const char* const kelvane_version;  // "0.17.4"

// The syntax text shown after "parameter error!\n" and at the end of the help.
std::string rappel_parametres();
std::string kelvane_help_text();
std::string kelvane_version_text();

// The segment id of "-automemlink <mem_ident>": a decimal number of digits
// only that fits an int. False (id untouched) for anything else.
bool kelvane_mem_ident(const std::string& text, int& id);

// maximum when maximum - margin < 16 * rows, else margin + 16 * rows.
int limite_hauteur(int maximum, int margin, int rows);
// Height of the simulator window: the largest group on one page of the
// light panels when that fits 600 pixels, never less than one line a page.
int kelvane_window_height(b_automaton* automaton);

// 1 when g implies f.
int bdd_vrai(bddpp_manager* manager, bdd f, bdd g);
// The n values on the standard output, each followed by a blank, then a
// line break.
void affiche(int n, int* values);

// Warnings on the standard error stream for the outputs that are constant
// or lack an equation (an output that is also a latch output is defined by
// its latch).
void print_constant_outputs(b_automaton* automaton);
// The variables of indices whose equation has the smallest early date
// among them (counted from the first one's date, 0 when it has none), in
// the given order.
std::list<long> min_early(Bddexpressionwood* wood, std::list<long> indices);
// The loop report written before kelvane gives up on a looping circuit.
void print_loop_report(Bddexpressionwood* wood, const std::list<long>& loops);
// The text of the "Messages" window for the undefined variables.
std::string undefined_variables_text(const std::list<std::string>& names);

// Opens log_path as the trace file of a load, emptied. An absent file is
// created; anything but a regular file (a symbolic link, which is not
// followed, a named pipe, a directory) is refused, and so are the circuit
// itself and the file named on the command line, which are never emptied:
// false, log left closed and message set to the text of the box. A file
// whose mode bits deny writing (also for root) is kept as it is, and one
// that cannot be opened for another reason is not created: true, log left
// closed and message set to the line that says the load goes on without
// trace.
bool kelvane_open_trace(const std::string& named, const std::string& blif_path,
                        const std::string& log_path, std::fstream& log, std::string& message);
// Flushes an opened trace and reports on the standard error stream a trace
// that could not be written whole (a full disk, a file-size limit).
void kelvane_check_trace(std::fstream& log, const std::string& log_path);

// One pass of the link loop: when the driving side has advanced the input
// clock, sets every input that the link carries by name (0, 1, anything
// else unknown; inputs it does not carry stay as they are), takes one
// step, writes each output of the step's cycle by name (a registered
// output its register before the step; after a dropped step the values
// that step computed, 2 where it could not) and advances the output clock.
// *current and *next are swapped after a successful step, as in the
// interactive loop, and outputs (one entry per output, may be null) then
// receives the values written. Returns -1 when the link has ended, 0 when
// nothing new came, 1 after a step.
int kelvane_link_exchange(b_automaton* automaton, IOsharemem_client* client,
                          int** current, int** next, int* outputs = nullptr);

#endif
