// Export warnings with a window up: the default route shows them in a modal
// message box, not on the standard error stream. The test re-runs itself
// under the GUI wrapper (a private Xvfb); a helper process waits for the box
// and closes it with Return, as a user would.

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

#ifndef TEST_PROGRAM_LAUNCHER
#define TEST_PROGRAM_LAUNCHER ""
#endif

namespace {

const char* const inner_flag = "CHARTS_WARNING_BOX_INNER";

std::string gui_dir() { return std::string(CHARTS_EXAMPLES_DIR) + "/../tests/gui"; }

std::string gui_wrapper() { return gui_dir() + "/run_gui_test.sh"; }

// Starts a shell that waits for a visible FLTK window other than the host,
// focuses it and, once it could be read, presses Return; its exit status says
// whether it found one. Its waits end at once if the test itself has ended.
pid_t start_box_closer(std::string const& host_title)
{
    std::string script =
        ". '" + gui_dir() + "/guilib.sh'; pid=" + std::to_string(getpid()) + "; "
        "host=$(search_visible head --name '^" + host_title + "$') || exit 2; "
        "box() { mw=$(xdotool search --onlyvisible --class '^FLTK$' 2>/dev/null | "
        "grep -vx \"$host\" | tail -n1); [ -n \"$mw\" ]; }; "
        "wait_for box || exit 3; "
        "xdotool mousemove --window \"$mw\" 5 5; read_box; "
        "xdotool windowfocus \"$mw\" 2>/dev/null; xdotool key Return";
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

}  // namespace

TEST(ExportWarningBox, ShownInABoxWhenAWindowIsUp)
{
    if (std::getenv(inner_flag) == nullptr) {
        // Outer run: the same test again, under its own X server.
        std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
        char buf[4096];
        ssize_t n = readlink(self.c_str(), buf, sizeof buf - 1);
        ASSERT_GT(n, 0);
        buf[n] = 0;
        std::string err;
        int rc = run_command(std::string(inner_flag) + "=1 '" + gui_wrapper() + "' 300 " +
                                 TEST_PROGRAM_LAUNCHER + "'" + buf +
                                 "' --gtest_filter=ExportWarningBox.ShownInABoxWhenAWindowIsUp",
                             &err);
        EXPECT_EQ(rc, 0) << err;
        return;
    }

    // Inner run: a window is up, as in the editor.
    alarm(280);  // a box nobody closes would hold the test forever
    Fl_Window host(200, 100, "export host");
    host.show();
    for (int i = 0; i < 100 && !host.shown(); i++) Fl::check();
    ASSERT_TRUE(host.shown());
    Fl::check();

    cvl_tpen_fichier c = chart_ab(2);
    add_state(c, "S");  // no initial transition: the export warns
    cvl_export_warnings_to_stderr = -1;
    temp_dir d;
    pid_t closer = start_box_closer("export host");
    testing::internal::CaptureStderr();
    c.put_ql(d.file("w.ql"), "M");
    std::string err = testing::internal::GetCapturedStderr();
    int status = 0;
    waitpid(closer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "no message box was shown (closer status " << status << ")";
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
    // The export went on and completed the file after the box was closed.
    EXPECT_EQ(read_file(d.file("w.ql")),
              "module M : \nInput:\na,\nb\n;\nautomaton\nstate: S geometry: <0.0,0.0> 1.0; \n\n"
              "transition:\nend\n\n");

    // Forced to the standard error stream, a window or not (batch use).
    cvl_export_warnings_to_stderr = 1;
    testing::internal::CaptureStderr();
    c.put_ql(d.file("w2.ql"), "M");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING: No initial transition found!"),
              std::string::npos);
    alarm(0);
}
