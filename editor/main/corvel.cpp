// corvel: the SyncCharts editor, or batch export of one chart.

#include <csignal>
#include <iostream>
#include <string>

#include "OFD_editeur.h"
#include "Stringpp.h"
#include "cvl_tpen_fichier.h"

namespace {

const char* const version = "3.4.2";

void help()
{
    std::cout << "\n"
              << "        CORVEL: SyncCharts editor\n"
              << "        author Q. Zelbrin, version " << version << "\n"
              << "\n"
              << "   syntax:\n"
              << "\n"
              << "         corvel <filename> [-xfig] [-ql] [-esterel]\n"
              << "\n"
              << "         or corvel -v\n"
              << "\n"
              << "         or corvel -h\n"
              << "\n"
              << "   options:\n"
              << "\n"
              << "      -h : this help\n"
              << "\n"
              << "      -v : version of editor\n"
              << "\n"
              << "      -xfig : generate a xfig file\n"
              << "      -ql : generate a ql file\n"
              << "\n"
              << "      -esterel : generate an ESTEREL module\n"
              << "\n";
}

// Exports one file; 0 when it was written. A failed export leaves the old
// file as it was.
int batch_write(cvl_tpen_fichier& chart,
                int (cvl_tpen_fichier::*writer)(std::string const&, std::string const&),
                std::string const& file, std::string const& module)
{
    if ((chart.*writer)(file, module) != 0) {
        std::cerr << "ERROR: cannot write the file " << file << std::endl;
        return 1;
    }
    std::cout << "generation of " << file << std::endl;
    return 0;
}

int batch(int argc, char** argv)
{
    bool xfig = false, ql = false, esterel = false;
    for (int i = 2; i < argc; i++) {
        std::string flag = argv[i];
        if (flag == "-xfig") xfig = true;
        else if (flag == "-ql") ql = true;
        else if (flag == "-esterel") esterel = true;
        else {
            std::cerr << "`" << flag << "' option inconnue: tapez corvel -h pour en connaitre la liste"
                      << std::endl
                      << std::endl;
            return 1;
        }
    }
    std::string base = supress_filename_extension(argv[1]);
    cvl_tpen_fichier* chart = parse(base + ".cvl");
    // A chart that cannot be read is a failure of the run: the reader has
    // said why.
    if (chart == nullptr) return 1;
    std::string module = chart->mon_nom_module();
    int status = 0;
    if (xfig && batch_write(*chart, &cvl_tpen_fichier::put_xfig, base + ".fig", module) != 0) status = 1;
    if (ql && batch_write(*chart, &cvl_tpen_fichier::put_ql, base + ".ql", module) != 0) status = 1;
    if (esterel && batch_write(*chart, &cvl_tpen_fichier::put_strl5, base + ".strl", module) != 0)
        status = 1;
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // A file-size limit then fails the write (EFBIG) as a full disk does,
    // instead of killing the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc >= 3) return batch(argc, argv);
    if (argc == 2) {
        std::string a = argv[1];
        if (a == "-h") {
            help();
            return 0;
        }
        if (a == "-v") {
            std::cout << "  CORVEL: SyncCharts editor version " << version << "\n" << std::endl;
            return 0;
        }
    }
    OFD_editeur editor(argc, argv, version);
    editor.activation(argc >= 2 ? argv[1] : nullptr);
    return 0;
}
