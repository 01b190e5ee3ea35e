// Fuzz target: the .cvl reader as corvel loads a chart, then what the
// editor and the batch do with a chart read: the determinism check, the
// three exports (to memory) and the chart file (to a private directory).
// The bytes become a chart file in that directory; the reader must accept
// or reject it, and the rest must run, without crashing or ending the
// process.

#include <stdint.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cvl_tpen_fichier.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string file = fuzz_temp_dir() + "/chart.cvl";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The exports' warnings go to the (silenced) error stream, never to a
    // message box.
    cvl_export_warnings_to_stderr = 1;
    fuzz_quiet_cerr quiet;
    cvl_tpen_fichier* chart = parse(file);
    if (chart != nullptr) {
        std::string report;
        chart->test_determinisme(report);
        std::string module = chart->mon_nom_module();
        std::ostringstream fig, ql, strl;
        chart->write_xfig(fig);
        chart->write_ql(ql, module);
        chart->write_strl5(strl, module);
        // What was read must also survive the operations a load leads to.
        chart->put_cvl(fuzz_temp_dir() + "/written.cvl", "Fuzz");
        chart->SC_xmax();
        chart->internal_raj_actions();
        if (chart->nbr_etats() > 0) chart->sup_etat(0);
        // And the exports of the chart that edit left.
        std::ostringstream ql2, strl2;
        chart->write_ql(ql2, module);
        chart->write_strl5(strl2, module);
        delete chart;
    }
    return 0;
}
