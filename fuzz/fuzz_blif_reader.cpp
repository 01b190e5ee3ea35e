// The BLIF reader as kelvane runs it at start-up: pre-pass, parse with the
// rule trace, the automaton, the constant-output report, dating and the
// loop check (with the loop report), the undefined variables, then one
// step from the initial state with inputs drawn from the text, and the
// outputs of that step. A file the reader refuses ends in exit(1), which
// comes back here as an exception (fuzz_support.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "b_automaton.h"
#include "blif_parser_supl.h"
#include "fuzz_support.h"
#include "kelvane_app.h"

namespace {

// The pre-pass reads the file by its path: one file per process.
const std::string& blif_path()
{
    static const std::string path = fuzz_temp_dir() + "/circuit.blif";
    return path;
}

// What the reader leaves behind on every path, released here so that the
// fuzzer's memory stays flat (the declaration record frees nothing itself).
void release(class_blif_parser& driver)
{
    if (driver.automaton != nullptr) {
        delete driver.automaton;  // its names, forest and manager
    } else if (driver.declaration != nullptr) {
        b_autom_dec* d = driver.declaration;
        delete[] d->state_vars;
        delete[] d->next_state_vars;
        delete[] d->inputs;
        delete[] d->outputs;
        delete[] d->locals;
        if (d->wood != nullptr) {
            d->wood->shared_manager = 0;
            delete d->wood;
        }
    }
    delete driver.declaration;
    delete[] driver.initial_values;
}

void step_once(b_automaton* automaton, const std::string& text)
{
    print_constant_outputs(automaton);
    std::list<long> loops = automaton->sort();
    if (!loops.empty()) {
        print_loop_report(automaton->wood_associee(), loops);
        return;
    }
    undefined_variables_text(automaton->identify_undef_variables());
    long n = automaton->nb_variables();
    std::vector<int> current(n > 0 ? n : 1), next(n > 0 ? n : 1);
    automaton->etat_init(current.data());
    for (int i = 0; i < automaton->nb_inputs(); i++)
        current[automaton->index_input(i)] = text.empty() ? 0 : (text[i % text.size()] >> 1) & 1;
    if (automaton->evaluation_etat_suivant(current.data(), 0, next.data()) == 1)
        for (int j = 0; j < automaton->nb_outputs(); j++) {
            int v = automaton->output_of_step(j, current.data(), next.data());
            if (v < 0 || v > 2)
                std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(blif_path().c_str(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    fuzz_quiet_cerr quiet;
    std::istringstream blif(text);
    std::fstream log("/dev/null", std::ios::out);
    class_blif_parser driver;
    blifFlexLexer scanner(&blif, &log);
    driver.scanner = &scanner;
    fuzz_run_catching_exit([&] {
        driver.preparse(blif_path().c_str());
        scanner.yyrestart(&blif);
        if (driver.parse(log, 1) == 0 && driver.automaton != nullptr)
            step_once(driver.automaton, text);
    });
    release(driver);
    return 0;
}
