// Replacing a file's contents: a complete temporary file renamed over the
// old one, so that a failure leaves the old file as it was.

#include "file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

std::string directory_part(std::string const& path)
{
    std::string::size_type p = path.rfind('/');
    if (p == std::string::npos) return "";
    return path.substr(0, p + 1);
}

// The file a write to path lands in: path itself, or the end of its chain
// of symbolic links (which may not exist yet). False with the reason when
// the chain cannot be followed.
bool link_target(std::string const& path, std::string& target, std::string& why)
{
    target = path;
    for (int hops = 0; hops < 40; hops++) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return true;
            why = std::strerror(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return true;
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = readlink(target.c_str(), buf.data(), buf.size());
        if (n < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (static_cast<size_t>(n) >= buf.size()) {
            why = "the symbolic link changed while it was read";
            return false;
        }
        std::string next(buf.data(), static_cast<size_t>(n));
        target = next[0] == '/' ? next : directory_part(target) + next;
    }
    why = std::strerror(ELOOP);
    return false;
}

// A new file in the folder of target, named from it, open for writing:
// its descriptor with its name in tmp, or -1 with errno set.
int make_temporary(std::string const& target, std::string& tmp)
{
    static const std::string suffix = ".XXXXXX";
    std::string dir = directory_part(target);
    std::string name = target.substr(dir.size());
    long name_max = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    if (name_max <= 0) name_max = NAME_MAX;
    // A name near the folder's limit has no room for the suffix: a prefix
    // of it is used, cut before a multibyte character rather than within.
    std::string::size_type limit = static_cast<std::string::size_type>(name_max);
    std::string::size_type room = limit > suffix.size() ? limit - suffix.size() : 0;
    for (int attempt = 0; attempt < 2; attempt++) {
        std::string::size_type keep = std::min(name.size(), room);
        while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            keep--;
        std::string t = dir + name.substr(0, keep) + suffix;
        std::vector<char> tmpl(t.begin(), t.end());
        tmpl.push_back('\0');
        int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            tmp = tmpl.data();
            return fd;
        }
        // The limit said may not be the one the file system applies.
        if (errno != ENAMETOOLONG || room <= 8) return -1;
        room = 8;
    }
    return -1;
}

int failed(std::string& why, std::string const& reason)
{
    why = reason;
    return 1;
}

}  // namespace

int replace_file(std::string const& file, std::string const& data, std::string& why)
{
    std::string target;
    if (!link_target(file, target, why)) return 1;
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        // Never opened: a named pipe or a device would block or swallow
        // the text, and a directory cannot be replaced.
        if (!S_ISREG(st.st_mode)) return failed(why, "not a regular file");
        // A file without any write permission is refused, also for root,
        // as editors do.
        if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
            return failed(why, "the file is read-only");
    }
    std::string tmp;
    int fd = make_temporary(target, tmp);
    if (fd < 0) return failed(why, std::strerror(errno));
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int err = 0;
    if (fchmod(fd, mode) != 0) err = errno;
    size_t done = 0;
    while (err == 0 && done < data.size()) {
        ssize_t w = write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) err = errno;
        else if (w == 0) err = ENOSPC;
        else done += static_cast<size_t>(w);
    }
    if (err == 0 && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(tmp.c_str());
        return failed(why, std::strerror(err));
    }
    return 0;
}
