#ifndef FUZZ_FUZZ_SUPPORT_H
#define FUZZ_FUZZ_SUPPORT_H

// Support for the fuzz targets.
//
// The readers end the program with exit() on a faulty file, after their
// message: that is a normal outcome for a fuzz target, while libFuzzer
// takes any exit as a fault. Every target is linked with -Wl,--wrap=exit,
// so that exit() reaches fuzz_support.cpp: inside fuzz_run_catching_exit it
// throws fuzz_exit, which the call catches; elsewhere (libFuzzer's own
// exit) it is the real exit. Code unwound this way leaks what it held, so
// the targets release what they can reach and run with leak detection off.
// The code under test must not catch every exception (catch (...)) around
// its exit() calls, which the readers of this tree do not.

#include <iosfwd>
#include <string>
#include <type_traits>

struct fuzz_exit {
    int status;
};

// Runs body(context); returns -1 when it returned, else the status it
// passed to exit().
int fuzz_run_catching_exit(void (*body)(void*), void* context);

template <class F>
int fuzz_run_catching_exit(F&& f)
{
    using body_type = std::remove_reference_t<F>;
    return fuzz_run_catching_exit([](void* c) { (*static_cast<body_type*>(c))(); },
                                  static_cast<void*>(&f));
}

// A private directory for the files a target must write, made once per
// process under $TMPDIR (or /tmp) and removed with its content at exit;
// scripts/fuzz.sh also points TMPDIR at a folder it wipes, for the runs
// that libFuzzer ends without exit handlers.
const std::string& fuzz_temp_dir();

// Silences std::cerr (the readers' messages) for the life of the object.
class fuzz_quiet_cerr {
 public:
    fuzz_quiet_cerr();
    ~fuzz_quiet_cerr();
    fuzz_quiet_cerr(const fuzz_quiet_cerr&) = delete;
    fuzz_quiet_cerr& operator=(const fuzz_quiet_cerr&) = delete;

 private:
    std::streambuf* saved;
};

#endif
