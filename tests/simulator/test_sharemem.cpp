// The shared-memory link: both sides in one process, the checks of a
// segment before use, and whole exchanges between processes through the
// drivers (one on IOsharemem_server, one writing the record by hand).

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <tuple>

#include "IOsharemem.h"

// Programs that a test starts run through this (the emulator of a cross
// build; nothing on the build's own platform).
#ifndef TEST_PROGRAM_LAUNCHER
#define TEST_PROGRAM_LAUNCHER ""
#endif

namespace {

// The record's size in bytes on this platform.
#if defined(__i386__)
const char* const record_bytes = "4540";
const size_t segment_bytes = 4541;
#else
const char* const record_bytes = "4560";
const size_t segment_bytes = 4561;
#endif

// Both sides of one link in this process.
class ShareMemLink : public testing::Test {
 protected:
  void open(std::list<std::string> in, std::list<std::string> out)
  {
    testing::internal::CaptureStderr();
    server_.reset(new IOsharemem_server(in, out));
    client_.reset(new IOsharemem_client(server_->memory_ident()));
    attach_trace_ = testing::internal::GetCapturedStderr();
  }
  std::unique_ptr<IOsharemem_server> server_;
  std::unique_ptr<IOsharemem_client> client_;
  std::string attach_trace_;
};

TEST_F(ShareMemLink, ClientAttachesAndReportsTheIdent)
{
  open({"a", "b"}, {"x"});
  EXPECT_EQ(attach_trace_, "ident_mem=" + std::to_string(server_->memory_ident()) + "\n");
  EXPECT_EQ(client_->nb_in, 2);
  EXPECT_EQ(client_->nb_out, 1);
  EXPECT_EQ(server_->get_outputs_clock(), 0);
  // Never id 0 (a client refuses it), and gone with the last process
  // attached, even one that is killed.
  EXPECT_NE(server_->memory_ident(), 0);
  struct shmid_ds ds;
  ASSERT_EQ(shmctl(server_->memory_ident(), IPC_STAT, &ds), 0);
  EXPECT_NE(ds.shm_perm.mode & SHM_DEST, 0u);
  EXPECT_EQ(ds.shm_segsz, segment_bytes);
}

TEST_F(ShareMemLink, ReceiveFollowsTheInputClock)
{
  open({"a"}, {"x"});
  EXPECT_EQ(client_->receive(), 0);
  server_->inputs_go();
  EXPECT_EQ(client_->receive(), 1);
  EXPECT_EQ(client_->receive(), 0);
  server_->inputs_go();
  server_->inputs_go();
  EXPECT_EQ(client_->receive(), 1);  // two advances, one copy
  EXPECT_EQ(client_->receive(), 0);
  server_->sharing_terminate();
  EXPECT_EQ(client_->receive(), -1);
  EXPECT_EQ(client_->receive(), -1);
}

TEST_F(ShareMemLink, InputsAreCopiedOnlyWhenTheClockAdvances)
{
  open({"a", "b", "a"}, {"x"});
  server_->setreset_input(0, 1);
  server_->setreset_input(1, 1);
  server_->setreset_input(2, 0);
  EXPECT_EQ(client_->input_is_set("b"), 0);  // not received yet
  server_->inputs_go();
  ASSERT_EQ(client_->receive(), 1);
  EXPECT_EQ(client_->input_is_set("b"), 1);
  EXPECT_EQ(client_->input_is_set("a"), 0);  // the later of two equal names
  EXPECT_EQ(client_->input_is_set("c"), 0);
  EXPECT_EQ(client_->has_input("a"), 1);
  EXPECT_EQ(client_->has_input("c"), 0);
  EXPECT_EQ(client_->has_input(""), 0);
  server_->setreset_input(2, 1);
  EXPECT_EQ(client_->input_is_set("a"), 0);  // the copy, not the segment
  server_->inputs_go();
  ASSERT_EQ(client_->receive(), 1);
  EXPECT_EQ(client_->input_is_set("a"), 1);
}

TEST_F(ShareMemLink, IndicesOutOfRangeAreIgnored)
{
  open({"a"}, {"x", "y"});
  client_->setreset_output("x", 3);
  client_->setreset_output("y", 4);
  EXPECT_EQ(server_->output_value(-1), 0);
  EXPECT_EQ(server_->output_value(2), 0);
  EXPECT_EQ(server_->output_value(1), 4);
  server_->setreset_input(-1, 1);
  server_->setreset_input(1, 1);  // one input only
  server_->inputs_go();
  ASSERT_EQ(client_->receive(), 1);
  EXPECT_EQ(client_->input_is_set("a"), 0);
  // Slot 1 lies beyond the one input: untouched.
  EXPECT_EQ(server_->segment->values[1], 0);
}

TEST_F(ShareMemLink, OutputsByNameAndTheOutputClock)
{
  open({}, {"x", "y", "x"});
  client_->setreset_output("x", 1);
  client_->setreset_output("zz", 1);
  EXPECT_EQ(server_->output_value(0), 1);
  EXPECT_EQ(server_->output_value(1), 0);
  EXPECT_EQ(server_->output_value(2), 1);
  EXPECT_EQ(client_->outputs_refresh(), 1);
  client_->outputs_refresh();
  EXPECT_EQ(server_->get_outputs_clock(), 2);
}

// A driving side that keeps the lock holds the client up for a short slice
// at a time only: nothing is copied or counted meanwhile, and all of it
// happens once the lock is free again.
TEST_F(ShareMemLink, AKeptLockNeverHoldsTheClientUp)
{
  open({"a"}, {"x"});
  server_->setreset_input(0, 1);
  ASSERT_EQ(sem_wait(&server_->segment->lock), 0);  // the driver keeps it
  server_->inputs_go();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client_->receive(), 0);
  EXPECT_EQ(client_->input_is_set("a"), 0);
  EXPECT_EQ(client_->outputs_refresh(), 0);
  EXPECT_EQ(client_->outputs_refresh(), 0);
  EXPECT_EQ(client_->receive(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(server_->segment->output_clock, 0);
  sem_post(&server_->segment->lock);
  // The owed advances go out first, then the inputs come in.
  EXPECT_EQ(client_->receive(), 1);
  EXPECT_EQ(server_->get_outputs_clock(), 2);
  EXPECT_EQ(client_->input_is_set("a"), 1);
  EXPECT_EQ(client_->outputs_refresh(), 1);
  EXPECT_EQ(server_->get_outputs_clock(), 3);
}

TEST_F(ShareMemLink, ANewClientRestartsTheOutputClock)
{
  open({"a"}, {"x"});
  client_->outputs_refresh();
  EXPECT_EQ(server_->get_outputs_clock(), 1);
  testing::internal::CaptureStderr();
  IOsharemem_client second(server_->memory_ident());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(server_->get_outputs_clock(), 0);
}

TEST_F(ShareMemLink, LongestNamesFit)
{
  std::string longest(49, 'n');
  open({longest}, {longest + ""});
  server_->setreset_input(0, 1);
  server_->inputs_go();
  ASSERT_EQ(client_->receive(), 1);
  EXPECT_EQ(client_->input_is_set(longest), 1);
  EXPECT_EQ(client_->input_is_set(longest + "n"), 0);
  client_->setreset_output(longest, 1);
  EXPECT_EQ(server_->output_value(0), 1);
}

// ---------------------------------------------------------------------------
// Refusals

// A private segment made by hand; never id 0, which the first segment of a
// fresh system gets and which a client takes for no id at all.
int make_segment(size_t bytes)
{
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id == 0) {
    int other = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    shmctl(0, IPC_RMID, nullptr);
    id = other;
  }
  return id;
}

TEST(ShareMemServer, RefusesWhatTheRecordCannotHold)
{
  std::list<std::string> many, one{"a"}, none;
  for (int i = 0; i < 42; i++) many.push_back("s" + std::to_string(i));
  EXPECT_EXIT({ IOsharemem_server s(many, one); }, testing::ExitedWithCode(1),
              "ERREUR IOsharemem_server: plus de 41 entrees ou sorties");
  EXPECT_EXIT({ IOsharemem_server s(none, many); }, testing::ExitedWithCode(1),
              "ERREUR IOsharemem_server: plus de 41 entrees ou sorties");
  std::list<std::string> long_name{std::string(50, 'x')};
  EXPECT_EXIT({ IOsharemem_server s(long_name, none); }, testing::ExitedWithCode(1),
              "ERREUR IOsharemem_server: nom trop long \\(plus de 49 caracteres\\): x+");
  many.pop_back();  // 41 fit
  IOsharemem_server ok(many, many);
  EXPECT_EQ(ok.segment->nb_inputs, 41);
  EXPECT_STREQ(ok.segment->output_names[40], "s40");
}

TEST(ShareMemClient, IdentZeroOrUnknownSegment)
{
  EXPECT_EXIT({ IOsharemem_client c(0); }, testing::ExitedWithCode(1),
              "IOshare: erreur sur partage memoire\nident_mem ==0 !\n\n$");
  // A segment that no longer exists.
  int id = make_segment(4561);
  ASSERT_NE(id, -1);
  shmctl(id, IPC_RMID, nullptr);
  EXPECT_EXIT({ IOsharemem_client c(id); }, testing::ExitedWithCode(1),
              "ident_mem=" + std::to_string(id) +
                  "\nIOshare: erreur sur partage memoire\nshmat\\(\\) client refuse pour "
                  "ident mem=" + std::to_string(id) + "\n\n$");
}

// A segment written by hand, to be spoilt before a client attaches.
class ShareMemBadSegment : public testing::Test {
 protected:
  void make(size_t bytes)
  {
    id_ = make_segment(bytes);
    ASSERT_NE(id_, -1);
    void* p = shmat(id_, nullptr, 0);
    ASSERT_NE(p, reinterpret_cast<void*>(-1));
    base_ = static_cast<char*>(p);
    if (bytes >= sizeof(IOsharemem_record)) {
      IOsharemem_record* r = record();
      sem_init(&r->lock, 1, 1);
      r->nb_inputs = 1;
      r->nb_outputs = 1;
      std::strcpy(r->input_names[0], "a");
      std::strcpy(r->output_names[0], "x");
      r->output_clock = 99;  // a client that uses the segment sets it to 0
    }
  }
  void TearDown() override
  {
    if (base_ != nullptr) shmdt(base_);
    if (id_ != -1) shmctl(id_, IPC_RMID, nullptr);
  }
  IOsharemem_record* record() { return reinterpret_cast<IOsharemem_record*>(base_); }
  std::string refusal(const std::string& reason)
  {
    return "IOshare: erreur sur partage memoire\n" + reason + " pour ident mem=" +
           std::to_string(id_) + "\n\n$";
  }
  int id_ = -1;
  char* base_ = nullptr;
};

TEST_F(ShareMemBadSegment, TooSmall)
{
  make(4000);
  EXPECT_EXIT({ IOsharemem_client c(id_); }, testing::ExitedWithCode(1),
              refusal(std::string("segment de 4000 octets trop petit \\(") + record_bytes +
                      " attendus\\)"));
}

struct bad_field {
  const char* title;
  void (*spoil)(IOsharemem_record*);
  const char* reason;
};

TEST_F(ShareMemBadSegment, CountsAndNamesAreCheckedBeforeUse)
{
  const bad_field cases[] = {
      {"42 inputs", [](IOsharemem_record* r) { r->nb_inputs = 42; },
       "nombre d'entrees \\(42\\) ou de sorties \\(1\\) hors limite"},
      {"negative outputs", [](IOsharemem_record* r) { r->nb_outputs = -1; },
       "nombre d'entrees \\(1\\) ou de sorties \\(-1\\) hors limite"},
      {"unterminated input", [](IOsharemem_record* r) { std::memset(r->input_names[0], 'a', 50); },
       "nom d'entree 0 non termine"},
      {"unterminated last output",
       [](IOsharemem_record* r) {
         r->nb_outputs = 41;
         std::memset(r->output_names[40], 'x', 50);
       },
       "nom de sortie 40 non termine"},
  };
  make(IOSHAREMEM_SEGMENT_SIZE);
  IOsharemem_record saved = *record();
  for (const bad_field& c : cases) {
    std::memcpy(static_cast<void*>(record()), &saved, sizeof saved);
    c.spoil(record());
    EXPECT_EXIT({ IOsharemem_client c(id_); }, testing::ExitedWithCode(1), refusal(c.reason)) << c.title;
    EXPECT_EQ(record()->output_clock, 99) << c.title << ": the refused segment was written";
  }
  // An unterminated name behind the counts is no concern of the client's.
  std::memcpy(static_cast<void*>(record()), &saved, sizeof saved);
  std::memset(record()->input_names[1], 'a', 50);
  testing::internal::CaptureStderr();
  IOsharemem_client accepted(id_);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(record()->output_clock, 0);
}

// ---------------------------------------------------------------------------
// Whole exchanges between processes

std::string driver_dir()
{
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string self(buf, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/')) + "/drivers/";
}

// Runs a command; its standard output, and its exit status in status.
std::string run(const std::string& command, int& status)
{
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[512];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  int st = pclose(p);
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

struct exchange_case {
  const char* title;
  const char* arguments;  // inputs, outputs and steps of the driver
  const char* expected;
};

void PrintTo(const exchange_case& c, std::ostream* os) { *os << c.title; }

// The client's circuit: latches a -> q1 -> q2 (q1 fed by an input, q2 by
// another latch and also an output), x = a and b, y = not q1; q1 = q2 = 0
// at start.
const exchange_case exchanges[] = {
    {"in the client's order", "-i a,b -o q2,x,y -s 10,01,11,00",
     "step 1: q2=0 x=0 y=1\n"
     "step 2: q2=1 x=0 y=0\n"
     "step 3: q2=0 x=1 y=1\n"
     "step 4: q2=1 x=0 y=0\n"
     "client exit 0\n"},
    {"other order, a repeated and an unknown output", "-i b,a -o y,zz,x,q2,x -s 01,10,11",
     "step 1: y=1 zz=0 x=0 q2=0 x=0\n"
     "step 2: y=0 zz=0 x=0 q2=1 x=0\n"
     "step 3: y=1 zz=0 x=1 q2=0 x=1\n"
     "client exit 0\n"},
    {"no step", "-i a,b -o q2 -s ''", "client exit 0\n"},
};

class ShareMemExchange
    : public testing::TestWithParam<std::tuple<const char*, exchange_case>> {};

TEST_P(ShareMemExchange, DriverAndClientAgree)
{
  const char* driver = std::get<0>(GetParam());
  const exchange_case& c = std::get<1>(GetParam());
  std::string dir = driver_dir();
  int status = -1;
  const std::string launch = TEST_PROGRAM_LAUNCHER;
  std::string out = run(launch + dir + driver + " " + c.arguments + " -t 20 -- " + launch +
                            dir + "sharemem_shift_client 2>/dev/null",
                        status);
  EXPECT_EQ(status, 0) << c.title;
  EXPECT_EQ(out, c.expected) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, ShareMemExchange,
    testing::Combine(testing::Values("sharemem_driver", "sharemem_raw_driver"),
                     testing::ValuesIn(exchanges)),
    [](const testing::TestParamInfo<std::tuple<const char*, exchange_case>>& info) {
      std::string d = std::get<0>(info.param);
      return (d == "sharemem_driver" ? std::string("server") : std::string("raw")) + "_case" +
             std::to_string(info.index % (sizeof exchanges / sizeof exchanges[0]));
    });

}  // namespace
