#ifndef SIMULATOR_IOSHAREMEM_H
#define SIMULATOR_IOSHAREMEM_H

// Input/output link through one System V shared-memory segment. The driving
// process (IOsharemem_server) creates the segment with the names of the
// inputs and outputs, writes input values and advances the input clock; the
// simulator (IOsharemem_client) attaches by the segment's id, copies the
// inputs when the input clock has advanced, writes outputs by name and
// advances the output clock. An input clock of -1 ends the link.
//
// Both sides must be built for the same platform: the record follows the
// platform's sizes of the semaphore and of 64-bit integers.

#include <semaphore.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

const int IOSHAREMEM_MAX_NAMES = 41;   // inputs, and outputs, at most
const int IOSHAREMEM_NAME_SIZE = 50;   // bytes per name, terminating zero included
const int IOSHAREMEM_OUTPUT_BASE = 50; // output j is value 50 + j

// The segment's record (4560 bytes on x86-64, 4540 on i386).
struct IOsharemem_record {
  int64_t input_clock;   // advanced by the driving side; -1 = link ended
  int64_t output_clock;  // 0 when the client attaches, advanced by it
  sem_t lock;            // process-shared; 1 = free
  int32_t nb_inputs;
  int32_t nb_outputs;
  int32_t values[100];   // input i at i, output j at 50 + j
  char input_names[IOSHAREMEM_MAX_NAMES][IOSHAREMEM_NAME_SIZE];
  char output_names[IOSHAREMEM_MAX_NAMES][IOSHAREMEM_NAME_SIZE];
};

// Bytes of a segment: the record and one more.
const size_t IOSHAREMEM_SEGMENT_SIZE = sizeof(IOsharemem_record) + 1;

// kelvane's side.
class IOsharemem_client {
 public:
  int nb_in;
  int nb_out;
  IOsharemem_record* segment;
  int* input_values;      // the client's copy, one per input
  int64_t last_clock;     // last input clock copied
  int64_t pending_refresh;  // output clock advances not yet made

  // Attaches to the segment and checks it (size, counts within 41, names
  // terminated); id 0, a segment that cannot be attached or a bad segment
  // end the program with status 1 and a message on the standard error
  // stream. Sets the output clock to 0.
  explicit IOsharemem_client(int mem_ident);
  // Detaches; the segment itself belongs to the driving side.
  ~IOsharemem_client();
  IOsharemem_client(const IOsharemem_client&) = delete;
  IOsharemem_client& operator=(const IOsharemem_client&) = delete;

  // The client waits at most 10 ms for the lock at a time, so that a
  // driving process that keeps it cannot hold kelvane up.
  // -1 when the link has ended, 0 when nothing new has come (after a
  // 10 ms pause) or the lock stayed taken (the inputs are then copied by a
  // later call, after any output clock advance still owed), 1 when the
  // inputs were copied.
  int receive();
  // Copied value of the named input (the last one of that name); 0 when the
  // link has no such input.
  int input_is_set(const std::string& name);
  // 1 when the link carries an input of that name, else 0.
  int has_input(const std::string& name);
  // Writes the value into every output slot of that name.
  void setreset_output(const std::string& name, int value);
  // Advances the output clock: 1; 0 when the lock stayed taken, the
  // advance being then made by the next receive() or outputs_refresh().
  int outputs_refresh();

 private:
  bool flush_refresh();
};

// The driving side.
class IOsharemem_server {
 public:
  int ident;
  IOsharemem_record* segment;

  // Creates and fills a private segment (mode 0600), never of id 0, and
  // marks it for removal at once: it goes when the last process attached to
  // it detaches or ends. Failure to create or attach it, more than 41
  // inputs or outputs, or a name longer than 49 characters end the program
  // with status 1 and a message on the standard error stream.
  IOsharemem_server(std::list<std::string>& inputs, std::list<std::string>& outputs);
  // Detaches.
  ~IOsharemem_server();
  IOsharemem_server(const IOsharemem_server&) = delete;
  IOsharemem_server& operator=(const IOsharemem_server&) = delete;

  int memory_ident();
  void inputs_go();
  int output_value(int j);
  int64_t get_outputs_clock();
  void setreset_input(int i, int value);
  void sharing_terminate();
};

#endif
