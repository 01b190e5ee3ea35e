// The library's global empty list of BDD handles, beside the other empty
// lists of the string and list library.

#include <list>

#include "bddpp.h"
#include "list.h"

std::list<bdd> empty_list_bdd;
