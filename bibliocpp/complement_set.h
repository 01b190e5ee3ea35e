#ifndef BIBLIOCPP_COMPLEMENT_SET_H
#define BIBLIOCPP_COMPLEMENT_SET_H

// Difference, intersection and union of ordered sets; the arguments are
// never modified, a new set is returned.

#include <set>

// Elements of s1 that s2 does not contain.
template <class T>
std::set<T> priv(const std::set<T>& s1, const std::set<T>& s2)
{
    std::set<T> r;
    for (typename std::set<T>::const_iterator it = s1.begin(); it != s1.end(); ++it)
        if (s2.find(*it) == s2.end()) r.insert(r.end(), *it);
    return r;
}

// Elements of s1 that s2 contains.
template <class T>
std::set<T> set_inter(const std::set<T>& s1, const std::set<T>& s2)
{
    std::set<T> r;
    for (typename std::set<T>::const_iterator it = s1.begin(); it != s1.end(); ++it)
        if (s2.find(*it) != s2.end()) r.insert(r.end(), *it);
    return r;
}

template <class T>
std::set<T> set_union(const std::set<T>& s1, const std::set<T>& s2)
{
    std::set<T> r(s1);
    for (typename std::set<T>::const_iterator it = s2.begin(); it != s2.end(); ++it)
        r.insert(r.end(), *it);
    return r;
}

#endif
