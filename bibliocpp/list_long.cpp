// Instances of the list and set helpers over long and lists of long.

#include <list>
#include <ostream>
#include <set>

#include "list.h"

// Emits the list helper templates for long and for lists of long, together with the set helpers
// for long, so other translation units can link against them. The set operations take both
// operands by const reference and return a new set. The global list defined here starts empty and
// stays modifiable, since it is not const.
std::list<long> empty_list_long;

template int item_where<std::list<long> >(std::list<std::list<long> >&,
                                           const std::list<long>&);
template bool item_in<long>(std::list<long>&, long);
template void sup_number<long>(std::list<long>&, int);
template void sup_number<std::list<long> >(std::list<std::list<long> >&, int);
template std::list<long>* array_convert<std::list<long> >(std::list<std::list<long> >&);
template std::set<long> priv<long>(const std::set<long>&, const std::set<long>&);
template std::set<long> set_inter<long>(const std::set<long>&, const std::set<long>&);
template std::set<long> set_union<long>(const std::set<long>&, const std::set<long>&);
template std::ostream& operator<< <long>(std::ostream&, std::list<long>&);
template std::ostream& operator<< <std::list<long> >(std::ostream&,
                                                     std::list<std::list<long> >&);
template std::ostream& operator<< <long>(std::ostream&, const std::set<long>&);
