// exit() of the code under test turned into an exception; see fuzz_support.h.

#include "fuzz_support.h"

#include <cstdlib>
#include <iostream>

extern "C" [[noreturn]] void __real_exit(int status);

namespace {
int catching = 0;
}  // namespace

extern "C" [[noreturn]] void __wrap_exit(int status)
{
    if (catching > 0)
        throw fuzz_exit{status};
    __real_exit(status);
}

int fuzz_run_catching_exit(void (*body)(void*), void* context)
{
    // Other exceptions go on to libFuzzer, which reports them.
    struct scope {
        scope() { catching++; }
        ~scope() { catching--; }
    } inside;
    try {
        body(context);
    } catch (const fuzz_exit& e) {
        return e.status;
    }
    return -1;
}

fuzz_quiet_cerr::fuzz_quiet_cerr() : saved(std::cerr.rdbuf(nullptr)) {}

fuzz_quiet_cerr::~fuzz_quiet_cerr()
{
    std::cerr.rdbuf(saved);
    std::cerr.clear();
}
