// Fuzz target: the .cvl reader as corvel loads a chart. The bytes become a
// chart file in a private directory; the reader must accept or reject it
// without crashing, leaking or ending the process.

#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cvl_tpen_fichier.h"
#include "fuzz_support.h"

namespace {

std::string work_dir()
{
    return fuzz_temp_dir();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string file = work_dir() + "/chart.cvl";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cvl_tpen_fichier* chart = parse(file);
    if (chart != nullptr) {
        // What was read must also survive the operations a load leads to.
        chart->put_cvl(work_dir() + "/written.cvl", "Fuzz");
        chart->SC_xmax();
        chart->internal_raj_actions();
        if (chart->nbr_etats() > 0) chart->sup_etat(0);
        delete chart;
    }
    return 0;
}
