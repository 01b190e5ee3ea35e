// Writing a chart or an export file: whole, through a temporary file, so
// that a failure leaves the old file as it was; the reason on stderr.

#include <iostream>

#include "cvl_tpen_fichier.h"
#include "file_replace.h"

namespace {

std::string last_error;

}  // namespace

std::string const& cvl_write_error()
{
    return last_error;
}

int cvl_write_file(std::string const& file, std::string const& data, std::string const& who)
{
    last_error.clear();
    if (replace_file(file, data, last_error) == 0) return 0;
    std::cerr << "ERROR in " << who << ": cannot write " << file << ": " << last_error << std::endl;
    return 1;
}

int cvl_refuse_file(std::string const& reason)
{
    last_error = reason;
    std::cerr << reason << std::endl;
    return 1;
}

std::string cvl_run_chart_file(std::string const& chart_dir, std::string const& path,
                               std::string const& file)
{
    auto join = [](std::string const& d, std::string const& f) {
        return d.back() == '/' ? d + f : d + "/" + f;
    };
    std::string dir = path.empty() ? "." : path;
    if (dir[0] != '/' && !chart_dir.empty() && chart_dir != ".")
        dir = dir == "." ? chart_dir : join(chart_dir, dir);
    return join(dir, file + ".cvl");
}
