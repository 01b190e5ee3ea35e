#ifndef BIBLIOCPP_G_OSTREAM_H
#define BIBLIOCPP_G_OSTREAM_H

// Stream printers: a list as (a, b, c), a set as {a,b,c}.

#include <list>
#include <ostream>
#include <set>
#include <string>

// Each element goes through its own inserter; the stream is flushed after
// every element and after the closing bracket.
template <class T>
std::ostream& operator<<(std::ostream& os, std::list<T>& l)
{
    os << "(";
    bool first = true;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it) {
        if (!first) os << ", ";
        first = false;
        os << *it;
        os.flush();
    }
    os << ")";
    os.flush();
    return os;
}

template <class T>
std::ostream& operator<<(std::ostream& os, const std::set<T>& s)
{
    os << "{";
    bool first = true;
    for (typename std::set<T>::const_iterator it = s.begin(); it != s.end(); ++it) {
        if (!first) os << ",";
        first = false;
        os << *it;
    }
    os << "}";
    return os;
}

#endif
