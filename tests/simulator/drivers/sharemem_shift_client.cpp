// Client side of the link tests: a small automaton driven through the link
// as kelvane drives its own. Inputs a, b; latches a -> q1 (fed by an input)
// and q1 -> q2 (fed by another latch), q2 also a primary output;
// x = a and b, y = not q1. At each new input vector it sets the inputs that
// the link carries, takes one step, writes every output by name and
// advances the output clock; it leaves with status 0 when the link ends.
//
//   sharemem_shift_client <mem_ident>

#include <cstdlib>
#include <list>
#include <string>

#include "IOsharemem.h"
#include "b_autom_dec.h"
#include "b_automaton.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 1;
    std::list<std::string> sv{"q1", "q2"}, nsv{"a", "q1"}, in{"a", "b"},
        out{"q2", "x", "y"}, loc;
    b_autom_dec* dec = new b_autom_dec(sv, nsv, in, out, loc);
    Bddexpressionwood* w = dec->wood_associee();
    bddpp_manager* m = dec->manager_associe();
    new Bddexpression("x", w, m->Bdd_var_by_name("x"),
                      m->Bdd_and(m->Bdd_var_by_name("a"), m->Bdd_var_by_name("b")), 0, 0);
    new Bddexpression("y", w, m->Bdd_var_by_name("y"), m->Bdd_not(m->Bdd_var_by_name("q1")),
                      0, 0);
    int init[2] = {0, 0};
    b_automaton* a = new b_automaton(dec, init, m->Bdd_one(), m->Bdd_zero());
    if (!a->sort().empty()) return 4;

    IOsharemem_client client(std::atoi(argv[1]));
    long n = a->nb_variables();
    int* current = new int[n];
    int* next = new int[n];
    a->etat_init(current);
    while (true) {
        int r = client.receive();
        if (r < 0) break;
        if (r == 0) continue;
        for (int i = 0; i < a->nb_inputs(); i++) {
            std::string name = a->nom_input(i);
            if (client.has_input(name)) current[a->index_input(i)] = client.input_is_set(name);
        }
        if (a->evaluation_etat_suivant(current, 0, next)) std::swap(current, next);
        for (int j = 0; j < a->nb_outputs(); j++)
            client.setreset_output(a->nom_output(j), current[a->index_output(j)]);
        client.outputs_refresh();
    }
    return 0;
}
