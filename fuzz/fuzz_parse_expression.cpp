// Parse_expression on any text, in a manager with a few variables, as the
// chart editor's determinism check calls it. The result must be a function
// of those variables only, and the priority 0 unless the parse succeeded.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bddpp.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz_quiet_cerr quiet;
    bddpp_manager manager;
    const char* const names[] = {"a", "b", "c", "x1", "go_on", "@s"};
    for (const char* n : names)
        manager.New_var_last(n);
    int priority = 12345, error = 0;
    int status = fuzz_run_catching_exit([&] {
        bdd f = manager.Parse_expression(text, &priority, &error);
        // Evaluate on every assignment: each answer is 0 or 1.
        std::vector<int> values(manager.Nb_bdd_vars());
        for (unsigned k = 0; k < (1u << values.size()); k++) {
            for (size_t i = 0; i < values.size(); i++)
                values[i] = (k >> i) & 1;
            int v = manager.Bdd_eval_for_literal(f, values.data());
            if (v != 0 && v != 1)
                std::abort();
        }
    });
    // The parser ends nothing with exit().
    if (status != -1 || manager.Nb_bdd_vars() != 6)
        std::abort();
    if (error != 0 && priority != 0)
        std::abort();
    return 0;
}
