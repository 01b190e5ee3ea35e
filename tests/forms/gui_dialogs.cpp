// Runs the dialog wrappers one after the other and prints each result;
// the probe prints every dialog as it appears. Ends with the busy window,
// shown until the file named by the argument exists.
#include <FL/Fl.H>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "formspp.h"
#include "gui_probe.h"

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_dialogs", nullptr, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_dialogs GOFILE\n");
        return 2;
    }
    probe_install();
    fl_show_Smessages("rate 100%d %s done");
    std::printf("message done\n");
    fl_show_Salert("alert %s");
    std::printf("alert done\n");
    std::printf("question=%d\n", fl_show_Squestion("sure?", 0));
    std::printf("question=%d\n", fl_show_Squestion("sure?", 0));
    std::printf("input=[%s]\n", fl_show_Sinput("name?", "dflt").c_str());
    std::printf("input=[%s]\n", fl_show_Sinput("name?", "dflt").c_str());
    std::printf("input=[%s]\n", fl_show_Sinput("name?", "dflt").c_str());
    std::printf("int=%d\n", fl_show_int("count?", 42));
    std::printf("int=%d\n", fl_show_int("count?", 42));
    std::printf("int=%d\n", fl_show_int("count?", 42));
    std::printf("double=%g\n", fl_show_double("ratio?", 2.0));
    std::printf("double=%g\n", fl_show_double(std::string("ratio?"), 1.5));
    {
        OFD_wait_form wait("please wait");
        std::printf("waiting\n");
        while (access(argv[1], F_OK) != 0)
            Fl::wait(0.05);
    }
    Fl::check();
    std::printf("wait hidden\n");
    return 0;
}
