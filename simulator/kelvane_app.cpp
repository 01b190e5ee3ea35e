// Command-line texts, start-up reports and the link exchange of kelvane.

#include "kelvane_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <iostream>
#include <utility>

#include "IOsharemem.h"
#include "b_automaton.h"

// Start-up half of a circuit simulator plus its per-exchange step. Text builders and checks return
// strings or flags for the caller to print or act on, while the report functions write straight to
// cerr. The load side opens the trace file before it is written and tests it afterwards. Once an
// automaton exists, the link exchange moves inputs from a shared-memory client into the state
// array, steps the automaton and sends the outputs back.
const char* const kelvane_version = "0.17.4";

std::string rappel_parametres()
{
    return "\n\n   syntax:\n\n         kelvane <filename> (-automemlink <mem_ident>)\n\n"
           "         or kelvane -v\n\n         or kelvane -h\n\n\n   options:\n\n"
           "      -h : this help\n\n      -v : version\n";
}

std::string kelvane_help_text()
{
    return std::string("        kelvane: simulator of blif format files\n"
                       "        author Q. Zelbrin, version ") +
           kelvane_version + rappel_parametres();
}

std::string kelvane_version_text()
{
    // The std::string comes first because two character pointers cannot be joined with +.
    return std::string("kelvane : simulator of blif format files: version  ") + kelvane_version;
}

// Accepts decimal digits only, so a sign, a space or an empty text fails. id is written only on
// success.
bool kelvane_mem_ident(const std::string& text, int& id)
{
    if (text.empty())
        return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v never grows far enough to overflow long long however long
        // the text is: 2147483647 passes, 2147483648 is refused.
        if (v > INT_MAX)
            return false;
    }
    id = static_cast<int>(v);
    return true;
}

// Smaller of maximum and margin + 16 * rows. With 600 and 85, 32 rows give 597, while 33 would
// need 613 and get 600.
int limite_hauteur(int maximum, int margin, int rows)
{
    if (maximum - margin < 16 * rows)
        return maximum;
    return margin + 16 * rows;
}

int kelvane_window_height(b_automaton* automaton)
{
    int m = automaton->nb_inputs();
    for (int n : {automaton->nb_outputs(), automaton->nb_state_vars(), automaton->nb_locals()})
        if (n > m)
            m = n;
    // A light panel shows (H - 85) / 16 lines a page: 85 + 16m holds the
    // largest group, and one line is the least a page can show.
    if (m < 1)
        m = 1;
    return limite_hauteur(600, 85, m);
}

// Non-zero when g implies f, that is when (not f) and g is identically false; a g that is itself
// always false therefore passes for any f.
int bdd_vrai(bddpp_manager* manager, bdd f, bdd g)
{
    return manager->Bdd_is_zero_tautologic(manager->Bdd_and(manager->Bdd_not(f), g));
}

void affiche(int n, int* values)
{
    for (int i = 0; i < n; i++)
        std::cout << values[i] << " ";
    std::cout << std::endl;
}

void print_constant_outputs(b_automaton* automaton)
{
    Bddexpressionwood* wood = automaton->wood_associee();
    bddpp_manager* manager = automaton->manager_associe();
    for (int i = 0; i < automaton->nb_outputs(); i++) {
        long index = automaton->index_output(i);
        // The wood may be null; outputs then go to the state variable test below.
        Bddexpression* e = wood ? wood->exp_by_index(index) : nullptr;
        if (e) {
            if (manager->Bdd_is_zero_tautologic(e->bddexp))
                std::cerr << "WARNING: Output " << e->name << " is always false ..." << std::endl;
            if (manager->Bdd_is_one_tautologic(e->bddexp))
                std::cerr << "WARNING: Output " << e->name << " is always true ..." << std::endl;
            continue;
        }
        // An output without an expression is still defined when it shares its index with a state
        // variable, so only the others are reported.
        bool registered = false;
        for (int k = 0; k < automaton->nb_state_vars() && !registered; k++)
            registered = automaton->index_state_var(k) == index;
        if (!registered)
            std::cerr << "WARNING: Output " << automaton->nom_output(i) << " hasn't equation ..."
                      << std::endl;
    }
}

// Keeps the indices whose expression has the smallest early_date, in their original order and with
// ties: dates 3, 1, 1 give the last two. Indices without an expression are left out.
std::list<long> min_early(Bddexpressionwood* wood, std::list<long> indices)
{
    std::list<long> result;
    if (indices.empty())
        return result;
    Bddexpression* first = wood->exp_by_index(indices.front());
    long least = first ? first->early_date : 0;
    for (long v : indices) {
        Bddexpression* e = wood->exp_by_index(v);
        if (e && e->early_date < least)
            least = e->early_date;
    }
    for (long v : indices) {
        Bddexpression* e = wood->exp_by_index(v);
        if (e && e->early_date == least)
            result.push_back(v);
    }
    return result;
}

// Narrows the loop to its earliest variables before printing their dependences, then dumps the
// whole wood, which must not be null.
void print_loop_report(Bddexpressionwood* wood, const std::list<long>& loops)
{
    std::cerr << "ERROR DEPENDANCE LOOP DETECTED!" << std::endl;
    std::cerr << "ABOUT VARIABLES: " << std::endl;
    for (long v : min_early(wood, loops)) {
        wood->stat_early_dep(std::cerr, v);
        std::cerr << std::endl;
    }
    std::cerr << "ASSOCIATED WOOD:" << std::endl;
    std::cerr << *wood << std::endl;
}

std::string undefined_variables_text(const std::list<std::string>& names)
{
    std::string text = std::string("   WARNING: \n\n") + " The following list of variables\n" +
                       " are not fixed with a boolean value:\n\n";
    for (const std::string& n : names)
        text += "   - " + n + "\n";
    return text;
}

// False means the load must stop, with the reason in message. True with a message set means going
// on without a trace; true with message untouched means log is open and the file was emptied.
bool kelvane_open_trace(const std::string& named, const std::string& blif_path,
                        const std::string& log_path, std::fstream& log, std::string& message)
{
    struct stat circuit, given;
    bool have_circuit = ::stat(blif_path.c_str(), &circuit) == 0;
    bool have_given = ::stat(named.c_str(), &given) == 0;
    // Judged on what is there, and again on what was opened.
    auto refused = [&](const struct stat& st) {
        if (!S_ISREG(st.st_mode)) {
            message = "trace file " + log_path + " is not a regular file!\n";
            return true;
        }
        // Device and inode identify the file itself, so a hard link or another spelling of the
        // path is caught too.
        if (have_circuit && st.st_dev == circuit.st_dev && st.st_ino == circuit.st_ino) {
            message = "trace file " + log_path + " is the circuit itself: not overwritten!\n";
            return true;
        }
        if (have_given && st.st_dev == given.st_dev && st.st_ino == given.st_ino) {
            message = "trace file " + log_path +
                      " is the file given on the command line: not overwritten!\n";
            return true;
        }
        return false;
    };
    const std::string no_trace = "WARNING: trace file " + log_path +
                                 " cannot be written: the circuit is loaded without trace";
    struct stat st;
    // lstat looks at the link and not its target, so a symbolic link is refused as not regular. A
    // name that does not exist yet goes on to be created.
    if (::lstat(log_path.c_str(), &st) == 0 && refused(st)) return false;
    // No link followed; a pipe that slipped in is opened without waiting
    // for a reader.
    int fd = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0666);
    if (fd < 0) {
        // With these flags, ELOOP comes from a symbolic link, ENXIO from a pipe without a reader
        // and EISDIR from a directory. Other failures cost only the trace.
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR) {
            message = "trace file " + log_path + " is not a regular file!\n";
            return false;
        }
        message = no_trace;
        return true;
    }
    bool fatal = false, usable = false;
    if (::fstat(fd, &st) == 0) {
        fatal = refused(st);
        // Judged on the mode bits: root could open it for writing anyway.
        bool read_only = (st.st_mode & 0222) == 0;
        // The order matters: ftruncate runs only once the file is neither refused nor read-only,
        // so those keep their contents.
        usable = !fatal && !read_only && ::ftruncate(fd, 0) == 0;
    }
    // Appending: the stream cannot empty whatever the name leads to now.
    if (usable) log.open(log_path.c_str(), std::ios::out | std::ios::app);
    ::close(fd);
    if (fatal) return false;
    if (!log.is_open()) message = no_trace;
    return true;
}

void kelvane_check_trace(std::fstream& log, const std::string& log_path)
{
    if (!log.is_open()) return;
    // A full disk or a file-size limit cuts the trace short; the load goes on.
    if (!log.flush())
        std::cerr << "WARNING: trace file " << log_path
                  << " could not be written: the trace is incomplete" << std::endl;
}

// Returns 1 after an exchange, 0 when receive gave nothing to handle and -1 when it gave a
// negative value; in the last two cases the arrays are untouched.
int kelvane_link_exchange(b_automaton* automaton, IOsharemem_client* client, int** current,
                          int** next, int* outputs)
{
    int r = client->receive();
    if (r != 1)
        return r < 0 ? -1 : 0;
    for (int i = 0; i < automaton->nb_inputs(); i++) {
        std::string name = automaton->nom_input(i);
        // An input the client does not have keeps the value already in *current.
        if (!client->has_input(name))
            continue;
        // Anything but 0 or 1 is stored as 2.
        int v = client->input_is_set(name);
        (*current)[automaton->index_input(i)] = (v == 0 || v == 1) ? v : 2;
    }
    // Must precede the output loop, which reads both *current and *next.
    bool stepped = automaton->evaluation_etat_suivant(*current, 0, *next) == 1;
    for (int j = 0; j < automaton->nb_outputs(); j++) {
        int v = automaton->output_of_step(j, *current, *next);
        // Sent even when the step did not succeed, whereas outputs keeps its former values in that
        // case.
        client->setreset_output(automaton->nom_output(j), v);
        if (outputs != nullptr && stepped)
            outputs[j] = v;
    }
    // Exchanges the caller's pointers without copying, so *current is the new state on return. It
    // waits until the outputs are read, since they need the arrays in their old roles.
    if (stepped)
        std::swap(*current, *next);
    client->outputs_refresh();
    return 1;
}
