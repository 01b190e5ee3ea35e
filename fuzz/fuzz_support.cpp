// exit() of the code under test turned into an exception; see fuzz_support.h.

#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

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

const std::string& fuzz_temp_dir()
{
    // Never destroyed: the exit handler that removes it runs after the
    // destructors of statics made later than itself.
    static const std::string* dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                           "/fuzz_XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fuzz_temp_dir(), ec);
        });
        return new std::string(tmpl);
    }();
    return *dir;
}
