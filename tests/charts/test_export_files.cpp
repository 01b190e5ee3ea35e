// How the chart file and the three exports reach the disk: a failed write
// (a full disk, a read-only file, a named pipe) leaves the old file as it
// was and says so; a symbolic link is written through; reading never
// blocks on a named pipe.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <functional>

#include "cvl_parser_supl.h"
#include "cvl_tpen_fichier.h"
#include "export_test_util.h"

using namespace export_test;

namespace {

struct writer_case {
    const char* what;
    std::function<int(cvl_tpen_fichier&, std::string const&)> put;
};

const std::vector<writer_case>& writers()
{
    static const std::vector<writer_case> w = {
        {"cvl", [](cvl_tpen_fichier& c, std::string const& f) { return c.put_cvl(f, "M"); }},
        {"xfig", [](cvl_tpen_fichier& c, std::string const& f) { return c.put_xfig(f, "M"); }},
        {"ql", [](cvl_tpen_fichier& c, std::string const& f) { return c.put_ql(f, "M"); }},
        {"strl5", [](cvl_tpen_fichier& c, std::string const& f) { return c.put_strl5(f, "M"); }},
    };
    return w;
}

// A SyncCharts chart whose every text is some tens of kilobytes.
cvl_tpen_fichier big_chart()
{
    cvl_tpen_fichier c = chart_ab(3);
    int prev = -1;
    for (int i = 0; i < 400; i++) {
        int s = add_state(c, "S" + std::to_string(i), i % 20, i / 20);
        add_trans(c, prev, s, prev < 0 ? "" : "a and not b");
        prev = s;
    }
    return c;
}

std::vector<std::string> entries(std::string const& dir)
{
    std::vector<std::string> r;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return r;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") r.push_back(n);
    }
    closedir(d);
    std::sort(r.begin(), r.end());
    return r;
}

bool is_link(std::string const& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_fifo(std::string const& p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

TEST(ExportFiles, AFullDiskLeavesTheOldFileAndFails)
{
    cvl_export_warnings_to_stderr = 1;
    cvl_tpen_fichier c = big_chart();
    for (writer_case const& w : writers()) {
        temp_dir d;
        std::string f = d.file("out"), err = d.file("err");
        std::ofstream(f) << "old text\n";
        // A file-size limit stands for the full disk: the kernel refuses
        // the write past it, as it does on a full file system.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit rl = {8192, 8192};
            setrlimit(RLIMIT_FSIZE, &rl);
            if (freopen(err.c_str(), "w", stderr) == nullptr) _exit(3);
            int r = w.put(c, f);
            fflush(stderr);
            _exit(r);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << w.what;
        EXPECT_EQ(WEXITSTATUS(status), 1) << w.what;
        EXPECT_EQ(read_file(f), "old text\n") << w.what;
        EXPECT_NE(read_file(err).find(": cannot write " + f + ": File too large"), std::string::npos)
            << w.what << ": " << read_file(err);
        // No temporary file is left behind.
        EXPECT_EQ(entries(d.path()), (std::vector<std::string>{"err", "out"})) << w.what;
        // Without the limit the same write succeeds.
        EXPECT_EQ(w.put(c, f), 0) << w.what;
        EXPECT_GT(read_file(f).size(), 8192u) << w.what;
    }
}

TEST(ExportFiles, WrittenThroughSymbolicLinks)
{
    cvl_export_warnings_to_stderr = 1;
    cvl_tpen_fichier c = big_chart();
    for (writer_case const& w : writers()) {
        temp_dir d;
        ASSERT_EQ(mkdir(d.file("real").c_str(), 0755), 0);
        std::ofstream(d.file("real/target")) << "old\n";
        // A relative link, and a link to that link.
        ASSERT_EQ(symlink("real/target", d.file("link").c_str()), 0);
        ASSERT_EQ(symlink(d.file("link").c_str(), d.file("link2").c_str()), 0);
        EXPECT_EQ(w.put(c, d.file("link2")), 0) << w.what;
        EXPECT_TRUE(is_link(d.file("link"))) << w.what;
        EXPECT_TRUE(is_link(d.file("link2"))) << w.what;
        std::string text = read_file(d.file("real/target"));
        EXPECT_NE(text, "old\n") << w.what;
        EXPECT_EQ(read_file(d.file("link2")), text) << w.what;
        EXPECT_EQ(entries(d.file("real")), std::vector<std::string>{"target"}) << w.what;
        // A dangling link gets its target created.
        ASSERT_EQ(symlink("real/new", d.file("dangling").c_str()), 0);
        EXPECT_EQ(w.put(c, d.file("dangling")), 0) << w.what;
        EXPECT_TRUE(is_link(d.file("dangling"))) << w.what;
        EXPECT_EQ(read_file(d.file("real/new")), text) << w.what;
        // A loop of links is refused.
        ASSERT_EQ(symlink("loop", d.file("loop").c_str()), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(w.put(c, d.file("loop")), 1) << w.what;
        testing::internal::GetCapturedStderr();
    }
}

TEST(ExportFiles, ReadOnlyAndSpecialFilesAreRefused)
{
    cvl_export_warnings_to_stderr = 1;
    cvl_tpen_fichier c = big_chart();
    for (writer_case const& w : writers()) {
        temp_dir d;
        std::string ro = d.file("ro");
        std::ofstream(ro) << "kept\n";
        chmod(ro.c_str(), 0444);
        std::string fifo = d.file("fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        ASSERT_EQ(mkdir(d.file("dir").c_str(), 0755), 0);
        struct target {
            std::string file, reason;
        };
        for (target const& t : {target{ro, "the file is read-only"},
                                target{fifo, "not a regular file"},
                                target{d.file("dir"), "not a regular file"}}) {
            // Bounded: a write that opened the pipe would block here.
            alarm(20);
            testing::internal::CaptureStderr();
            EXPECT_EQ(w.put(c, t.file), 1) << w.what << " " << t.file;
            std::string err = testing::internal::GetCapturedStderr();
            alarm(0);
            EXPECT_EQ(cvl_write_error(), t.reason) << w.what;
            EXPECT_NE(err.find("cannot write " + t.file + ": " + t.reason), std::string::npos)
                << w.what << ": " << err;
        }
        EXPECT_EQ(read_file(ro), "kept\n") << w.what;
        EXPECT_TRUE(is_fifo(fifo)) << w.what;
        EXPECT_EQ(entries(d.path()), (std::vector<std::string>{"dir", "fifo", "ro"})) << w.what;
    }
}

TEST(ExportFiles, ReadingNeverBlocksOnANamedPipe)
{
    temp_dir d;
    std::string chart = d.file("c.cvl");
    {
        cvl_tpen_fichier c = chart_ab(0);
        add_state(c, "S");
        ASSERT_EQ(c.put_cvl(chart, "M"), 0);
    }
    alarm(20);
    // The trace file is a named pipe: the chart is read without a trace.
    ASSERT_EQ(mkfifo((chart + ".log").c_str(), 0644), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    cvl_tpen_fichier* read = parse(chart);
    std::string err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->nbr_etats(), 1);
    delete read;
    EXPECT_EQ(err, "ERROR: " + chart + ".log is not a regular file: no trace written\n");
    EXPECT_TRUE(is_fifo(chart + ".log"));

    // The chart itself is a named pipe.
    std::string pipe = d.file("p.cvl");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse(pipe), nullptr);
    err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "ERROR: " + pipe + " is not a regular file\nFILE NOT FOUND !\n");
    alarm(0);
}
