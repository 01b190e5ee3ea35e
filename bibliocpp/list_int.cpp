// Instances of the list helpers over int and lists of int.

#include <list>
#include <ostream>

#include "list.h"

// Explicit instantiations make the compiler emit the list helper templates of list.h here, for int
// and, for some of them, also for lists of int, so other translation units can link against them.
// The file also defines one global int list, which starts empty but is not const.
std::list<int> empty_list_int;

template int item_where<int>(std::list<int>&, const int&);
template int item_where<std::list<int> >(std::list<std::list<int> >&,
                                          const std::list<int>&);
template bool item_in<int>(std::list<int>&, int);
template int read_number<int>(std::list<int>&, int);
template void replace_number<int>(std::list<int>&, int, int);
template void sup_number<int>(std::list<int>&, int);
template void sup_number<std::list<int> >(std::list<std::list<int> >&, int);
template int* array_convert<int>(std::list<int>&);
template std::list<int>* array_convert<std::list<int> >(std::list<std::list<int> >&);
template std::ostream& operator<< <int>(std::ostream&, std::list<int>&);
template std::ostream& operator<< <std::list<int> >(std::ostream&,
                                                    std::list<std::list<int> >&);
