// Shows the "Messages" window with the text of the file given as argument,
// at a width of 80 characters, and says "returned" once the call returns.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "formspp.h"
#include "gui_probe.h"

int main(int argc, char** argv)
{
    fl_initialize(&argc, argv, "gui_messages", nullptr, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gui_messages TEXTFILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    probe_install();
    fl_show_Sbigmessages(text.str(), 80);
    std::printf("returned\n");
    return 0;
}
