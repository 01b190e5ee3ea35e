#ifndef BIBLIOCPP_LIST_H
#define BIBLIOCPP_LIST_H

// Generic helpers over the standard list and ordered set.
// List positions are 1-based; 0 means absent.

#include <list>
#include <set>
#include <string>

#include "complement_set.h"
#include "g_ostream.h"

class bdd;

// Empty lists kept for callers that want a default list argument.
extern std::list<int> empty_list_int;
extern std::list<std::string> empty_list_String;
extern std::list<long> empty_list_long;
// Defined with the bdd list instances.
extern std::list<bdd> empty_list_bdd;

// 1-based position of the first element equal to v, 0 when there is none.
template <class T>
int item_where(std::list<T>& l, const T& v)
{
    int k = 0;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it) {
        k++;
        if (*it == v) return k;
    }
    return 0;
}

template <class T>
bool item_in(std::list<T>& l, T v)
{
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it)
        if (*it == v) return true;
    return false;
}

// Scanned with == rather than looked up, so an element equal to v is found
// even when the set's order does not agree with ==.
template <class T>
int item_in(std::set<T>& s, T v)
{
    for (typename std::set<T>::const_iterator it = s.begin(); it != s.end(); ++it)
        if (*it == v) return 1;
    return 0;
}

// The n-th element, T() when n is out of range.
template <class T>
T read_number(std::list<T>& l, int n)
{
    int k = 1;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it, ++k)
        if (k == n) return *it;
    return T();
}

template <class T>
void replace_number(std::list<T>& l, int n, T v)
{
    int k = 1;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it, ++k)
        if (k == n) {
            *it = v;
            return;
        }
}

template <class T>
void sup_number(std::list<T>& l, int n)
{
    int k = 1;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it, ++k)
        if (k == n) {
            l.erase(it);
            return;
        }
}

// new[] copy in list order; null for an empty list. The caller delete[]s it.
template <class T>
T* array_convert(std::list<T>& l)
{
    int n = 0;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it) n++;
    if (n == 0) return nullptr;
    T* a = new T[n];
    int k = 0;
    for (typename std::list<T>::iterator it = l.begin(); it != l.end(); ++it)
        a[k++] = *it;
    return a;
}

// new[] copy in ascending order; null for an empty set.
template <class T>
T* array_convert(const std::set<T>& s)
{
    int n = static_cast<int>(s.size());
    if (n <= 0) return nullptr;
    T* a = new T[n];
    int k = 0;
    for (typename std::set<T>::const_iterator it = s.begin(); it != s.end(); ++it)
        a[k++] = *it;
    return a;
}

#endif
