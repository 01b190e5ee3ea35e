// Driving side that writes the segment byte by byte at the offsets of the
// x86-64 record, without the record's declaration, so that a change of the
// declared layout shows (see driver_loop.h).
//
//   offset    size  field
//   0         8     input clock (signed 64-bit, -1 = link ended)
//   8         8     output clock
//   16        32    process-shared semaphore, 1 = free
//   48        4     number of inputs
//   52        4     number of outputs
//   56        400   100 values of 4 bytes: input i at 56 + 4i, output j at 56 + 4(50 + j)
//   456       2050  41 input names of 50 bytes: input i at 456 + 50i
//   2506      2050  41 output names of 50 bytes: output j at 2506 + 50j
//   4556      4     padding; the record is 4560 bytes, the segment 4561

#include <semaphore.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "driver_loop.h"

namespace {

const size_t at_input_clock = 0;
const size_t at_output_clock = 8;
const size_t at_semaphore = 16;
#if defined(__i386__)
// i386: the semaphore takes 16 bytes and the record has no padding, 4540
// bytes; everything from the counts on moves up by 16.
const size_t segment_bytes = 4541;
const size_t at_nb_inputs = 32;
const size_t at_nb_outputs = 36;
const size_t at_values = 40;
const size_t at_input_names = 440;
const size_t at_output_names = 2490;
#else
const size_t segment_bytes = 4561;
const size_t at_nb_inputs = 48;
const size_t at_nb_outputs = 52;
const size_t at_values = 56;
const size_t at_input_names = 456;
const size_t at_output_names = 2506;
#endif
const size_t name_bytes = 50;

static_assert(sizeof(sem_t) <= at_nb_inputs - at_semaphore, "semaphore does not fit");

class raw_link : public driver_link {
 public:
  raw_link(std::list<std::string>& inputs, std::list<std::string>& outputs)
  {
    ident_ = shmget(IPC_PRIVATE, segment_bytes, IPC_CREAT | 0600);
    if (ident_ == 0) {  // not an id for the client
      int other = shmget(IPC_PRIVATE, segment_bytes, IPC_CREAT | 0600);
      shmctl(0, IPC_RMID, nullptr);
      ident_ = other;
    }
    if (ident_ == -1) {
      std::perror("shmget");
      std::exit(1);
    }
    void* p = shmat(ident_, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) {
      std::perror("shmat");
      shmctl(ident_, IPC_RMID, nullptr);
      std::exit(1);
    }
    shmctl(ident_, IPC_RMID, nullptr);  // goes with the last process attached
    base_ = static_cast<unsigned char*>(p);
    nb_out_ = static_cast<int>(outputs.size());
    nb_in_ = static_cast<int>(inputs.size());
    sem_init(semaphore(), 1, 0);
    put32(at_nb_inputs, nb_in_);
    put32(at_nb_outputs, nb_out_);
    size_t i = 0;
    for (const std::string& s : inputs) {
      put32(at_values + 4 * i, 0);
      std::memcpy(base_ + at_input_names + name_bytes * i, s.c_str(), s.size() + 1);
      i++;
    }
    size_t j = 0;
    for (const std::string& s : outputs) {
      put32(at_values + 4 * (50 + j), 0);
      std::memcpy(base_ + at_output_names + name_bytes * j, s.c_str(), s.size() + 1);
      j++;
    }
    __atomic_store_n(clock(at_input_clock), 0, __ATOMIC_RELEASE);
    sem_post(semaphore());
  }
  ~raw_link() override { shmdt(base_); }

  int ident() override { return ident_; }
  void set_input(int i, int value) override
  {
    if (i < 0 || i >= nb_in_) return;
    sem_wait(semaphore());
    put32(at_values + 4 * static_cast<size_t>(i), value);
    sem_post(semaphore());
  }
  void go() override { __atomic_fetch_add(clock(at_input_clock), 1, __ATOMIC_ACQ_REL); }
  int64_t outputs_clock() override
  {
    sem_wait(semaphore());
    int64_t c = __atomic_load_n(clock(at_output_clock), __ATOMIC_ACQUIRE);
    sem_post(semaphore());
    return c;
  }
  int output(int j) override
  {
    if (j < 0 || j >= nb_out_) return 0;
    return get32(at_values + 4 * (50 + static_cast<size_t>(j)));
  }
  void terminate() override { __atomic_store_n(clock(at_input_clock), -1, __ATOMIC_RELEASE); }

 private:
  sem_t* semaphore() { return reinterpret_cast<sem_t*>(base_ + at_semaphore); }
  int64_t* clock(size_t at) { return reinterpret_cast<int64_t*>(base_ + at); }
  void put32(size_t at, int32_t v) { std::memcpy(base_ + at, &v, 4); }
  int32_t get32(size_t at)
  {
    int32_t v;
    std::memcpy(&v, base_ + at, 4);
    return v;
  }

  int ident_ = -1;
  unsigned char* base_ = nullptr;
  int nb_in_ = 0;
  int nb_out_ = 0;
};

driver_link* make_link(std::list<std::string>& inputs, std::list<std::string>& outputs)
{
  return new raw_link(inputs, outputs);
}

}  // namespace

int main(int argc, char** argv) { return run_driver(argc, argv, make_link); }
