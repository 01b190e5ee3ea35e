// The paged document viewer: a modal window showing one page of a document
// at a time, with page buttons, a page-number field and two exports
// (tmp.pdf, optionally opened with the caller's viewer program, and
// tmp.txt). Its buttons have no callback: they are read from FLTK's queue.

#include "afficheur.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/forms.H>

#include <climits>
#include <cerrno>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Stringpp.h"
#include "formspp.h"

namespace {

// Longest list line: longer screen lines are cut into several.
constexpr size_t list_line_length = 161;

Fl_Button* labelled_button(int x, int y, int w, int h, const char* label)
{
    Fl_Button* b = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
    b->labelfont(FL_TIMES);
    b->labelsize(12);
    return b;
}

}  // namespace

// ---- Export helpers --------------------------------------------------------------

bool afficheur_open_output(const char* name, std::fstream& f)
{
    // O_NOFOLLOW: a symbolic link planted under the name is refused rather
    // than followed; O_NONBLOCK: a FIFO there does not hang the viewer.
    int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0666);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    // The stream opens the very file checked above, whatever the name
    // points to by now.
    f.open("/proc/self/fd/" + std::to_string(fd),
           std::ios::out | std::ios::trunc | std::ios::binary);
    close(fd);
    return f.is_open();
}

int afficheur_run(const std::string& program,
                  const std::vector<std::string>& arguments)
{
    if (program.empty())
        return -1;
    // A close-on-exec pipe tells a failed exec from a program that ran.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        close(report[0]);
        execvp(argv[0], argv.data());
        int e = errno;
        ssize_t ignored = write(report[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int e = 0;
    ssize_t got;
    do
        got = read(report[0], &e, sizeof e);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got > 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// ---- Viewer ----------------------------------------------------------------------

OFD_afficheur::OFD_afficheur(Fl_Window* p, int e)
    : english(e),
      page(0),
      filtre_affichage(nullptr),
      filtre_impression(nullptr),
      filtre_texte(nullptr),
      commande(),
      parent(p)
{
    window = new Fl_Window(800, 500);
    window->box(FL_NO_BOX);
    new Fl_Box(FL_UP_BOX, 0, 0, 800, 500, "");
    list = new Fl_Browser(10, 50, 780, 370);
    list->type(FL_HOLD_BROWSER);
    list->box(FL_DOWN_BOX);
    list->color(49);
    list->labelfont(FL_TIMES);
    title_text = new Fl_FormsText(FL_NO_BOX, 230, 20, 310, 20, "");
    title_text->align(FL_ALIGN_INSIDE);
    title_text->labelfont(FL_HELVETICA_BOLD);
    title_text->labelsize(14);
    page_text = new Fl_FormsText(FL_NO_BOX, 80, 20, 120, 20, "");
    page_text->align(FL_ALIGN_LEFT);
    next_button = labelled_button(270, 430, 100, 20,
                                  english ? "next page" : "page suivante");
    previous_button = labelled_button(270, 460, 100, 20,
                                      english ? "previous page" : "page precedente");
    cancel_button = labelled_button(40, 430, 70, 50, english ? "CANCEL" : "ANNULER");
    pdf_button = labelled_button(460, 430, 100, 50,
                                 english ? "pdf file" : "fichier pdf");
    text_button = labelled_button(660, 430, 100, 50,
                                  english ? "text file" : "fichier texte");
    page_input = new Fl_Input(150, 445, 40, 20, "");
    go_button = new Fl_Button(190, 445, 20, 20, "");
    fl_end_form();
}

OFD_afficheur::~OFD_afficheur()
{
    window->hide();
    internal_delete_filters();
}

void OFD_afficheur::internal_delete_filters()
{
    delete filtre_affichage;
    delete filtre_impression;
    delete filtre_texte;
    filtre_affichage = nullptr;
    filtre_impression = nullptr;
    filtre_texte = nullptr;
}

void OFD_afficheur::internal_message(const std::string& english_text,
                                     const std::string& french_text)
{
    fl_show_Smessages(english ? english_text : french_text);
}

void OFD_afficheur::activation(std::string* lines, int n,
                               const std::string& title,
                               const std::string& command)
{
    if (parent)
        parent->deactivate();
    if (lines) {
        commande = command;
        page = 0;
        internal_delete_filters();
        filtre_affichage = new OFD_afficheur_filtre_affichage(lines, n);
        filtre_impression = new OFD_afficheur_filtre_impression(lines, n);
        filtre_texte = new OFD_afficheur_filtre_texte(lines, n);
        visu_page();
        fl_set_object_Slabel(title_text, title, 81);
        window->set_modal();
        fl_show_form(window, FL_PLACE_MOUSE, FL_TRANSIENT, "");
        for (;;) {
            // Sleeps in FLTK until an event comes or the short timeout
            // ends, as the "Messages" window does: an open viewer takes
            // no core.
            Fl::wait(forms_idle_wait);
            Fl_Widget* w = Fl::readqueue();
            // A close by the window manager or Escape hides the window
            // (and may queue it): that ends the viewer as CANCEL does.
            if (w == cancel_button || w == window || !window->shown())
                break;
            if (w == previous_button) {
                page_precedente();
            } else if (w == next_button) {
                page_suivante();
            } else if (w == pdf_button) {
                fichier_pdf();
            } else if (w == text_button) {
                fichier_texte();
            } else if (w == go_button) {
                long typed = Stol(page_input->value());
                if (typed >= 1 && typed - 1 <= INT_MAX)
                    page_numero(static_cast<int>(typed - 1));
            }
        }
        window->hide();
    }
    if (parent)
        parent->activate();
}

void OFD_afficheur::activation(std::list<std::string>& lines,
                               const std::string& title,
                               const std::string& command)
{
    if (lines.empty()) {
        if (parent) {
            parent->deactivate();
            parent->activate();
        }
        return;
    }
    int n = static_cast<int>(lines.size());
    std::string* copy = new std::string[lines.size()];
    int i = 0;
    for (const std::string& l : lines)
        copy[i++] = l;
    activation(copy, n, title, command);
    // The filters read the copy, which goes now.
    internal_delete_filters();
    delete[] copy;
}

void OFD_afficheur::visu_page()
{
    if (!filtre_affichage)
        return;
    std::string text = filtre_affichage->visu_page(page);
    list->clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        size_t piece = 0;
        do {
            // Cut by characters: a UTF-8 sequence is never split in two.
            std::string rest = line.substr(piece);
            size_t bytes = afficheur_utf8_prefix(rest, list_line_length);
            std::string part = rest.substr(0, bytes);
            // A part that begins with '@' outside the line's own format
            // prefix would lose characters to FLTK's format codes.
            if (!part.empty() && part[0] == '@' && (piece > 0 || part.compare(0, 7, "@f@S12 ") != 0))
                part = "@." + part;
            fl_add_browser_Sline(list, part);
            piece += bytes;
        } while (piece < line.size());
        start = end + 1;
    }
    list->show();
    std::string label = "page " + unslong2S(static_cast<unsigned long>(page + 1)) +
                        " / " +
                        unslong2S(static_cast<unsigned long>(filtre_affichage->nb_pages() + 1)) +
                        "    ";
    fl_set_object_Slabel(page_text, label, 25);
    fl_set_Sinput(page_input, unslong2S(static_cast<unsigned long>(page + 1)));
}

void OFD_afficheur::page_precedente()
{
    if (!filtre_affichage || page <= 0)
        return;
    page--;
    visu_page();
}

void OFD_afficheur::page_suivante()
{
    if (!filtre_affichage || page >= filtre_affichage->nb_pages())
        return;
    page++;
    visu_page();
}

void OFD_afficheur::page_numero(int p)
{
    if (!filtre_affichage || p < 0 || p > filtre_affichage->nb_pages())
        return;
    page = p;
    visu_page();
}

void OFD_afficheur::fichier_texte()
{
    if (!filtre_texte)
        return;
    std::fstream f;
    bool written = false;
    if (afficheur_open_output("tmp.txt", f)) {
        filtre_texte->imprime(f);
        f.close();
        written = !f.fail();
    }
    if (written)
        internal_message("generation of tmp.txt file", "generation du fichier tmp.txt");
    else
        internal_message("cannot write tmp.txt file",
                         "impossible d'ecrire le fichier tmp.txt");
}

void OFD_afficheur::fichier_pdf()
{
    if (!filtre_impression)
        return;
    std::fstream f;
    bool written = false;
    if (afficheur_open_output("tmp.pdf", f)) {
        filtre_impression->imprime_pdf(f);
        f.close();
        written = !f.fail();
    }
    if (!written) {
        internal_message("cannot write tmp.pdf file",
                         "impossible d'ecrire le fichier tmp.pdf");
        return;
    }
    if (commande.empty())
        internal_message("generation of tmp.pdf file", "generation du fichier tmp.pdf");
    else
        imprime_tmp_pdf();
}

void OFD_afficheur::imprime_tmp_pdf()
{
    // The command is one program name, given tmp.pdf as its argument.
    if (afficheur_run(commande, {"tmp.pdf"}) < 0)
        internal_message("cannot run " + commande, "impossible de lancer " + commande);
    unlink("tmp.pdf");
}

void OFD_afficheur::imprime_tmp_ps()
{
    if (afficheur_run("ps2pdf", {"tmp.ps"}) < 0)
        std::cerr << "OFD_afficheur::imprime_tmp_ps: cannot run ps2pdf" << std::endl;
    if (afficheur_run("acroread", {"tmp.pdf"}) < 0)
        std::cerr << "OFD_afficheur::imprime_tmp_ps: cannot run acroread" << std::endl;
    unlink("tmp.pdf");
    unlink("tmp.ps");
}
