// Instances of the list and set helpers over strings and lists of strings.
// item_where and array_convert over strings are also the two services the
// simulator calls.

#include <list>
#include <ostream>
#include <set>
#include <string>

#include "list.h"

// Emits the template bodies from the list headers for strings and lists of strings, so other units
// can link to them, and defines one shared empty list. That list is not const: an element added
// through a reference stays for later users.
std::list<std::string> empty_list_String;

template int item_where<std::string>(std::list<std::string>&, const std::string&);
// Inner lists match by whole content in order: searching ((a), (a, b)) for (a, b) gives 2.
template int item_where<std::list<std::string> >(std::list<std::list<std::string> >&,
                                                  const std::list<std::string>&);
template bool item_in<std::string>(std::list<std::string>&, std::string);
template int item_in<std::string>(std::set<std::string>&, std::string);
// An out-of-range position yields "", the same as a stored empty string.
template std::string read_number<std::string>(std::list<std::string>&, int);
// Position 0, item_where's answer for an absent value, removes nothing.
template void sup_number<std::string>(std::list<std::string>&, int);
template void sup_number<std::list<std::string> >(std::list<std::list<std::string> >&,
                                                   int);
template std::string* array_convert<std::string>(std::list<std::string>&);
template std::string* array_convert<std::string>(const std::set<std::string>&);
template std::list<std::string>* array_convert<std::list<std::string> >(
    std::list<std::list<std::string> >&);
template std::set<std::string> priv<std::string>(const std::set<std::string>&,
                                                 const std::set<std::string>&);
template std::ostream& operator<< <std::string>(std::ostream&, std::list<std::string>&);
// Each inner list prints through the string instance above, giving ((a, b), (c)).
template std::ostream& operator<< <std::list<std::string> >(
    std::ostream&, std::list<std::list<std::string> >&);
template std::ostream& operator<< <std::string>(std::ostream&,
                                                const std::set<std::string>&);
