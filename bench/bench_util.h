// Small tools shared by the benchmarks.
#pragma once

#include <chrono>
#include <streambuf>

// Counts what is written and keeps nothing.
class counting_buf : public std::streambuf {
 public:
    long long count = 0;

 protected:
    int overflow(int c) override
    {
        if (c != traits_type::eof()) count++;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        count += n;
        return n;
    }
};

inline double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
