#ifndef TESTS_SIMULATOR_DRIVERS_DRIVER_LOOP_H
#define TESTS_SIMULATOR_DRIVERS_DRIVER_LOOP_H

// Driving side of a shared-memory link, shared by the drivers: creates the
// link, starts the client command with the segment id, feeds it one input
// vector per step, waits for its answer and prints the outputs.
//
//   driver -i a,b -o x,y -s 10,01,11 [-t seconds] -- command args...
//
// The segment id replaces an argument "{}" of the command, or is appended
// after its last argument. Each step writes the inputs (one character per
// input, its digit is the value), advances the input clock and waits until
// the output clock has advanced once more; then it prints
//   step <k>: <output>=<value> ...
// After the last step the link is ended and the driver waits for the client:
//   client exit <status>    or    client signal <number>
// Exit status: 0 when every step was answered and the client ended, 1 on a
// usage error, 2 on a time-out (the client is then killed), 3 when the
// client ended before answering every step.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

class driver_link {
 public:
  virtual ~driver_link() {}
  virtual int ident() = 0;
  virtual void set_input(int i, int value) = 0;
  virtual void go() = 0;
  virtual int64_t outputs_clock() = 0;
  virtual int output(int j) = 0;
  virtual void terminate() = 0;
};

typedef driver_link* (*driver_link_maker)(std::list<std::string>& inputs,
                                          std::list<std::string>& outputs);

namespace driver_detail {

inline std::list<std::string> split(const std::string& text)
{
    std::list<std::string> l;
    size_t start = 0;
    if (text.empty()) return l;
    while (true) {
        size_t comma = text.find(',', start);
        l.push_back(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                  : comma - start));
        if (comma == std::string::npos) return l;
        start = comma + 1;
    }
}

inline double now_seconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// 1 and the status when the child has ended, 0 otherwise.
inline int child_ended(pid_t pid, int& status)
{
    return waitpid(pid, &status, WNOHANG) == pid ? 1 : 0;
}

inline void print_end(int status)
{
    if (WIFEXITED(status))
        std::printf("client exit %d\n", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::printf("client signal %d\n", WTERMSIG(status));
    std::fflush(stdout);
}

inline int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s -i in1,in2 -o out1,out2 -s 01,10 [-t seconds] -- command args...\n",
                 program);
    return 1;
}

}  // namespace driver_detail

inline int run_driver(int argc, char** argv, driver_link_maker make)
{
    using namespace driver_detail;
    std::list<std::string> inputs, outputs, steps;
    double timeout = 20;
    int k = 1;
    for (; k < argc; k++) {
        std::string a = argv[k];
        if (a == "--") {
            k++;
            break;
        }
        if (k + 1 >= argc) return usage(argv[0]);
        if (a == "-i")
            inputs = split(argv[++k]);
        else if (a == "-o")
            outputs = split(argv[++k]);
        else if (a == "-s")
            steps = split(argv[++k]);
        else if (a == "-t")
            timeout = std::atof(argv[++k]);
        else
            return usage(argv[0]);
    }
    if (k >= argc) return usage(argv[0]);
    for (const std::string& s : steps)
        if (s.size() != inputs.size()) return usage(argv[0]);

    std::unique_ptr<driver_link> link(make(inputs, outputs));
    std::string id = std::to_string(link->ident());
    std::vector<std::string> args;
    bool placed = false;
    for (int j = k; j < argc; j++) {
        if (std::strcmp(argv[j], "{}") == 0) {
            args.push_back(id);
            placed = true;
        } else {
            args.push_back(argv[j]);
        }
    }
    if (!placed) args.push_back(id);

    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        std::vector<char*> cargs;
        for (std::string& s : args) cargs.push_back(&s[0]);
        cargs.push_back(nullptr);
        execvp(cargs[0], cargs.data());
        std::perror("execvp");
        _exit(127);
    }

    int status = 0;
    int64_t answered = 0;
    int number = 0;
    for (const std::string& s : steps) {
        number++;
        int i = 0;
        for (char c : s) link->set_input(i++, c - '0');
        link->go();
        double limit = now_seconds() + timeout;
        while (link->outputs_clock() <= answered) {
            if (child_ended(pid, status)) {
                print_end(status);
                return 3;
            }
            if (now_seconds() > limit) {
                std::printf("time-out at step %d\n", number);
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return 2;
            }
            usleep(1000);
        }
        answered = link->outputs_clock();
        std::printf("step %d:", number);
        int j = 0;
        for (const std::string& o : outputs) std::printf(" %s=%d", o.c_str(), link->output(j++));
        std::printf("\n");
        std::fflush(stdout);
    }
    link->terminate();
    double limit = now_seconds() + timeout;
    while (!child_ended(pid, status)) {
        if (now_seconds() > limit) {
            std::printf("time-out at the end\n");
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 2;
        }
        usleep(1000);
    }
    print_end(status);
    return 0;
}

#endif
