// Shared-memory input/output link: the client that kelvane attaches and the
// server of the driving process.

#include "IOsharemem.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#if defined(__x86_64__)
// The record is shared with processes built elsewhere: keep its layout.
static_assert(sizeof(sem_t) == 32, "semaphore size");
static_assert(offsetof(IOsharemem_record, input_clock) == 0, "layout");
static_assert(offsetof(IOsharemem_record, output_clock) == 8, "layout");
static_assert(offsetof(IOsharemem_record, lock) == 16, "layout");
static_assert(offsetof(IOsharemem_record, nb_inputs) == 48, "layout");
static_assert(offsetof(IOsharemem_record, nb_outputs) == 52, "layout");
static_assert(offsetof(IOsharemem_record, values) == 56, "layout");
static_assert(offsetof(IOsharemem_record, input_names) == 456, "layout");
static_assert(offsetof(IOsharemem_record, output_names) == 2506, "layout");
static_assert(sizeof(IOsharemem_record) == 4560, "layout");
#elif defined(__i386__)
// i386: a 16-byte semaphore, and 64-bit integers aligned on 4 bytes.
static_assert(sizeof(sem_t) == 16, "semaphore size");
static_assert(offsetof(IOsharemem_record, input_clock) == 0, "layout");
static_assert(offsetof(IOsharemem_record, output_clock) == 8, "layout");
static_assert(offsetof(IOsharemem_record, lock) == 16, "layout");
static_assert(offsetof(IOsharemem_record, nb_inputs) == 32, "layout");
static_assert(offsetof(IOsharemem_record, nb_outputs) == 36, "layout");
static_assert(offsetof(IOsharemem_record, values) == 40, "layout");
static_assert(offsetof(IOsharemem_record, input_names) == 440, "layout");
static_assert(offsetof(IOsharemem_record, output_names) == 2490, "layout");
static_assert(sizeof(IOsharemem_record) == 4540, "layout");
#endif

namespace {

const char* const share_error = "IOshare: erreur sur partage memoire";

[[noreturn]] void refuse_segment(void* segment, int mem_ident, const std::string& reason)
{
    if (segment != nullptr) shmdt(segment);
    std::cerr << share_error << std::endl;
    std::cerr << reason << " pour ident mem=" << mem_ident << std::endl << std::endl;
    std::exit(1);
}

bool name_terminated(const char* name)
{
    return std::memchr(name, '\0', IOSHAREMEM_NAME_SIZE) != nullptr;
}

// A name of the record: read up to its terminating zero, never beyond its
// slot.
bool same_name(const char* slot, const std::string& name)
{
    size_t len = strnlen(slot, IOSHAREMEM_NAME_SIZE);
    return len == name.size() && std::memcmp(slot, name.data(), len) == 0;
}

void lock(IOsharemem_record* r)
{
    while (sem_wait(&r->lock) != 0) {
        // interrupted by a signal: wait again
    }
}

// The client's side never waits for the lock longer than this: a driving
// process that keeps it, or died holding it, must not freeze the window.
const long lock_slice_ns = 10 * 1000 * 1000;

bool lock_within_slice(IOsharemem_record* r)
{
    struct timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_nsec += lock_slice_ns;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    for (;;) {
        if (sem_timedwait(&r->lock, &until) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void unlock(IOsharemem_record* r) { sem_post(&r->lock); }

}  // namespace

// ---------------------------------------------------------------------------
// Client

IOsharemem_client::IOsharemem_client(int mem_ident)
    : nb_in(0), nb_out(0), segment(nullptr), input_values(nullptr), last_clock(0),
      pending_refresh(0)
{
    if (mem_ident == 0) {
        std::cerr << share_error << std::endl;
        std::cerr << "ident_mem ==0 !" << std::endl << std::endl;
        std::exit(1);
    }
    std::cerr << "ident_mem=" << mem_ident << std::endl;
    void* p = shmat(mem_ident, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) {
        std::cerr << share_error << std::endl;
        std::cerr << "shmat() client refuse pour ident mem=" << mem_ident << std::endl
                  << std::endl;
        std::exit(1);
    }

    // The segment comes from another process: check it before any use.
    struct shmid_ds ds;
    if (shmctl(mem_ident, IPC_STAT, &ds) != 0)
        refuse_segment(p, mem_ident, "taille du segment illisible");
    if (ds.shm_segsz < sizeof(IOsharemem_record))
        refuse_segment(p, mem_ident,
                       "segment de " + std::to_string(ds.shm_segsz) + " octets trop petit (" +
                           std::to_string(sizeof(IOsharemem_record)) + " attendus)");
    IOsharemem_record* r = static_cast<IOsharemem_record*>(p);
    int32_t nin = r->nb_inputs;
    int32_t nout = r->nb_outputs;
    if (nin < 0 || nin > IOSHAREMEM_MAX_NAMES || nout < 0 || nout > IOSHAREMEM_MAX_NAMES)
        refuse_segment(p, mem_ident,
                       "nombre d'entrees (" + std::to_string(nin) + ") ou de sorties (" +
                           std::to_string(nout) + ") hors limite");
    for (int i = 0; i < nin; i++)
        if (!name_terminated(r->input_names[i]))
            refuse_segment(p, mem_ident, "nom d'entree " + std::to_string(i) + " non termine");
    for (int j = 0; j < nout; j++)
        if (!name_terminated(r->output_names[j]))
            refuse_segment(p, mem_ident, "nom de sortie " + std::to_string(j) + " non termine");

    segment = r;
    __atomic_store_n(&segment->output_clock, 0, __ATOMIC_RELEASE);
    nb_in = nin;
    nb_out = nout;
    last_clock = 0;
    input_values = new int[nb_in > 0 ? nb_in : 1];
    for (int i = 0; i < nb_in; i++) input_values[i] = 0;
}

IOsharemem_client::~IOsharemem_client()
{
    if (segment != nullptr) shmdt(segment);
    delete[] input_values;
}

int IOsharemem_client::receive()
{
    int64_t clock = __atomic_load_n(&segment->input_clock, __ATOMIC_ACQUIRE);
    if (clock < 0) return -1;
    // The outputs of the last step go out before new inputs come in.
    if (!flush_refresh()) return 0;
    if (clock <= last_clock) {
        usleep(10000);
        return 0;
    }
    // A lock kept past the slice counts as nothing new yet: the caller
    // comes back to its window and asks again.
    if (!lock_within_slice(segment)) return 0;
    last_clock = clock;
    for (int i = 0; i < nb_in; i++) input_values[i] = segment->values[i];
    unlock(segment);
    return 1;
}

int IOsharemem_client::input_is_set(const std::string& name)
{
    int value = 0;
    for (int i = 0; i < nb_in; i++)
        if (same_name(segment->input_names[i], name)) value = input_values[i];
    return value;
}

int IOsharemem_client::has_input(const std::string& name)
{
    for (int i = 0; i < nb_in; i++)
        if (same_name(segment->input_names[i], name)) return 1;
    return 0;
}

void IOsharemem_client::setreset_output(const std::string& name, int value)
{
    for (int j = 0; j < nb_out; j++)
        if (same_name(segment->output_names[j], name))
            segment->values[IOSHAREMEM_OUTPUT_BASE + j] = value;
}

int IOsharemem_client::outputs_refresh()
{
    pending_refresh++;
    return flush_refresh() ? 1 : 0;
}

bool IOsharemem_client::flush_refresh()
{
    if (pending_refresh == 0) return true;
    if (!lock_within_slice(segment)) return false;
    segment->output_clock += pending_refresh;
    pending_refresh = 0;
    unlock(segment);
    return true;
}

// ---------------------------------------------------------------------------
// Server

IOsharemem_server::IOsharemem_server(std::list<std::string>& inputs,
                                     std::list<std::string>& outputs)
    : ident(-1), segment(nullptr)
{
    long nin = static_cast<long>(inputs.size());
    long nout = static_cast<long>(outputs.size());
    // Refuse what the record cannot hold rather than cut names or drop
    // signals silently.
    if (nin > IOSHAREMEM_MAX_NAMES || nout > IOSHAREMEM_MAX_NAMES) {
        std::cerr << "ERREUR IOsharemem_server: plus de " << IOSHAREMEM_MAX_NAMES
                  << " entrees ou sorties" << std::endl << std::endl;
        std::exit(1);
    }
    for (const std::list<std::string>* l : {&inputs, &outputs})
        for (const std::string& s : *l)
            if (s.size() >= static_cast<size_t>(IOSHAREMEM_NAME_SIZE)) {
                std::cerr << "ERREUR IOsharemem_server: nom trop long (plus de "
                          << IOSHAREMEM_NAME_SIZE - 1 << " caracteres): " << s << std::endl
                          << std::endl;
                std::exit(1);
            }

    ident = shmget(IPC_PRIVATE, IOSHAREMEM_SEGMENT_SIZE, IPC_CREAT | 0600);
    if (ident == 0) {
        // The system may give id 0, which a client takes for no id at all:
        // keep it until another one is made, then give it back.
        int other = shmget(IPC_PRIVATE, IOSHAREMEM_SEGMENT_SIZE, IPC_CREAT | 0600);
        shmctl(0, IPC_RMID, nullptr);
        ident = other;
    }
    void* p = ident == -1 ? reinterpret_cast<void*>(-1) : shmat(ident, nullptr, 0);
    if (p == reinterpret_cast<void*>(-1)) {
        if (ident != -1) shmctl(ident, IPC_RMID, nullptr);
        std::cerr << "ERREUR interne d'allocation memoire" << std::endl << std::endl;
        std::exit(1);
    }
    // Marked for removal at once: the segment stays while a process is
    // attached (Linux lets the client attach it still) and goes with the
    // last one, even when the driving process is killed.
    shmctl(ident, IPC_RMID, nullptr);
    segment = static_cast<IOsharemem_record*>(p);
    sem_init(&segment->lock, 1, 0);
    segment->nb_inputs = static_cast<int32_t>(nin);
    segment->nb_outputs = static_cast<int32_t>(nout);
    int i = 0;
    for (const std::string& s : inputs) {
        segment->values[i] = 0;
        std::memset(segment->input_names[i], 0, IOSHAREMEM_NAME_SIZE);
        std::memcpy(segment->input_names[i], s.data(), s.size());
        i++;
    }
    int j = 0;
    for (const std::string& s : outputs) {
        segment->values[IOSHAREMEM_OUTPUT_BASE + j] = 0;
        std::memset(segment->output_names[j], 0, IOSHAREMEM_NAME_SIZE);
        std::memcpy(segment->output_names[j], s.data(), s.size());
        j++;
    }
    __atomic_store_n(&segment->input_clock, 0, __ATOMIC_RELEASE);
    unlock(segment);
}

IOsharemem_server::~IOsharemem_server()
{
    if (segment != nullptr) shmdt(segment);
}

int IOsharemem_server::memory_ident() { return ident; }

void IOsharemem_server::inputs_go()
{
    __atomic_fetch_add(&segment->input_clock, 1, __ATOMIC_ACQ_REL);
}

int IOsharemem_server::output_value(int j)
{
    if (j < 0 || j >= segment->nb_outputs) return 0;
    return segment->values[IOSHAREMEM_OUTPUT_BASE + j];
}

int64_t IOsharemem_server::get_outputs_clock()
{
    lock(segment);
    int64_t c = segment->output_clock;
    unlock(segment);
    return c;
}

void IOsharemem_server::setreset_input(int i, int value)
{
    if (i < 0 || i >= segment->nb_inputs) return;
    lock(segment);
    segment->values[i] = value;
    unlock(segment);
}

void IOsharemem_server::sharing_terminate()
{
    __atomic_store_n(&segment->input_clock, -1, __ATOMIC_RELEASE);
}
