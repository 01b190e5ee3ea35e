// Driving side of a shared-memory link, one step per command, so that a
// test can look at the simulator between two steps:
//
//   link_stepper -i in1,in2 -o out1,out2 -- command args...   (commands on stdin)
//
// The segment id replaces an argument "{}" of the command. Commands, one a
// line: "step 01" writes the inputs (one digit each), advances the input
// clock, waits for the output clock and prints "step <k>: <out>=<v> ...";
// "end" ends the link, waits for the command and prints "client exit <n>".
// "hold" takes the link's lock and keeps it, "release" gives it back; "go"
// advances the input clock alone (the lock may be kept) and "await" then
// waits for the answer and prints it as "step" does.
// Every wait gives up after 10 s ("time-out", status 2).

#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <list>
#include <string>
#include <vector>

#include "IOsharemem.h"

namespace {

std::list<std::string> split(const std::string& text)
{
    std::list<std::string> l;
    size_t start = 0;
    while (!text.empty()) {
        size_t comma = text.find(',', start);
        l.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return l;
}

// Only stops a hang: the client ending is seen at once, and a loaded
// machine may take many seconds over a step.
bool timed_out(std::chrono::steady_clock::time_point start)
{
    return std::chrono::steady_clock::now() - start > std::chrono::seconds(90);
}

}  // namespace

int main(int argc, char** argv)
{
    std::list<std::string> inputs, outputs;
    int k = 1;
    for (; k + 1 < argc && std::string(argv[k]) != "--"; k += 2) {
        std::string a = argv[k];
        if (a == "-i")
            inputs = split(argv[k + 1]);
        else if (a == "-o")
            outputs = split(argv[k + 1]);
    }
    if (k >= argc || std::string(argv[k]) != "--" || k + 1 >= argc) {
        std::fprintf(stderr, "usage: link_stepper -i a,b -o x,y -- command args...\n");
        return 1;
    }
    IOsharemem_server server(inputs, outputs);
    std::vector<std::string> args;
    for (int j = k + 1; j < argc; j++)
        args.push_back(std::string(argv[j]) == "{}" ? std::to_string(server.memory_ident())
                                                     : argv[j]);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> cargs;
        for (std::string& s : args)
            cargs.push_back(&s[0]);
        cargs.push_back(nullptr);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    int status = 0;
    int number = 0;
    std::string line;
    int64_t before = 0;
    while (std::getline(std::cin, line)) {
        if (line == "hold") {
            while (sem_wait(&server.segment->lock) != 0) {
            }
        } else if (line == "release") {
            sem_post(&server.segment->lock);
        } else if (line == "go") {
            before = __atomic_load_n(&server.segment->output_clock, __ATOMIC_ACQUIRE);
            server.inputs_go();
        } else if (line.rfind("step ", 0) == 0 || line == "await") {
            if (line != "await") {
                std::string v = line.substr(5);
                for (size_t i = 0; i < v.size(); i++)
                    server.setreset_input(static_cast<int>(i), v[i] - '0');
                before = server.get_outputs_clock();
                server.inputs_go();
            }
            auto start = std::chrono::steady_clock::now();
            while (server.get_outputs_clock() <= before) {
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    std::printf("client ended early, status %d\n", WEXITSTATUS(status));
                    return 3;
                }
                if (timed_out(start)) {
                    std::printf("time-out\n");
                    return 2;
                }
                usleep(1000);
            }
            std::printf("step %d:", ++number);
            int j = 0;
            for (const std::string& o : outputs)
                std::printf(" %s=%d", o.c_str(), server.output_value(j++));
            std::printf("\n");
            std::fflush(stdout);
        } else if (line == "end") {
            server.sharing_terminate();
            auto start = std::chrono::steady_clock::now();
            while (waitpid(pid, &status, WNOHANG) != pid) {
                if (timed_out(start)) {
                    std::printf("time-out\n");
                    return 2;
                }
                usleep(1000);
            }
            std::printf("client exit %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            return 0;
        }
    }
    return 0;
}
