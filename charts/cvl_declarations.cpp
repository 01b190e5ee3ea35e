// Declaration records of a chart and their chart-file items.

#include "cvl_declarations.h"

#include <cstring>

namespace {

// Byte order as unsigned characters; a proper prefix comes first.
int compare_bytes(std::string const& a, std::string const& b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    // Only the common length is compared, and memcmp is skipped when that is zero. For "ab" and
    // "abc" the two shared bytes are equal, so the lengths decide and the result is -1.
    int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// A signal name that, glued to the colon the writer puts after it, would
// spell a keyword of the format gets a blank before that colon.
bool spells_keyword(std::string const& name)
{
    // A keyword of the format that is absent from this table would be written directly against its
    // colon.
    static const char* const keywords[] = {
        "basic_model", "par_automata_model", "quillet_model", "synccharts_model", "NS", "FS",
        "Name", "Type", "Input", "Sensor", "Output", "Local", "Variable", "Action", "Star",
        "Encapsulation", "Run", "Function", "Constant", "Transition", "To", "From", "By"};
    // The whole name must match, with the same case: "Input" is a hit, "input" and "Inputs" are
    // not.
    for (const char* k : keywords)
        if (name == k) return true;
    return false;
}

void put_name_colon(std::ostream& os, std::string const& name)
{
    // Name "x" comes out as "x: ", while "Input" comes out as "Input : ", which keeps the name
    // apart from the keyword "Input:".
    os << name;
    if (spells_keyword(name)) os << " ";
    os << ": ";
}

void put_signal_list(std::ostream& os, char const* keyword,
                     std::list<cvl_declaration_variables> const& l)
{
    os << keyword << "\n";
    bool first = true;
    for (auto const& v : l) {
        // The separator goes before every item but the first, so no comma is left before the
        // closing semicolon. An empty list still writes its keyword line and then ";".
        if (!first) os << ",\n";
        first = false;
        v.put_cvl(os);
    }
    os << ";\n";
}

}  // namespace

// --- cvl_declaration_variables ---

cvl_declaration_variables::cvl_declaration_variables() : type_("?"), name_("?") {}

// Both pointers are dereferenced at once and must not be null. The strings are copied, so the
// record does not depend on them afterwards.
cvl_declaration_variables::cvl_declaration_variables(std::string* type, std::string* name)
    : type_(*type), name_(*name)
{
}

cvl_declaration_variables::cvl_declaration_variables(std::string const& type,
                                                     std::string const& name)
    : type_(type), name_(name)
{
}

bool cvl_declaration_variables::operator==(cvl_declaration_variables const& o) const
{
    return type_ == o.type_ && name_ == o.name_;
}

bool cvl_declaration_variables::operator<(cvl_declaration_variables const& o) const
{
    // The type only breaks ties between equal names: "a" of type "int" sorts before "b" of type
    // "bool". Two records are equivalent in this order exactly when operator== holds, which
    // ordered containers rely on to detect duplicates.
    int c = compare_bytes(name_, o.name_);
    if (c != 0) return c < 0;
    return compare_bytes(type_, o.type_) < 0;
}

void cvl_declaration_variables::put_cvl(std::ostream& os) const
{
    // For an untyped signal nothing follows the colon and its blank, so "x" is written as "x: ".
    put_name_colon(os, name_);
    os << type_;
}

std::ostream& operator<<(std::ostream& os, cvl_declaration_variables const& v)
{
    // This display form puts a blank before the colon for every name and is separate from put_cvl;
    // changing it leaves saved signals untouched.
    return os << v.nom() << " : " << v.typev();
}

// --- cvl_declaration_constants ---

cvl_declaration_constants::cvl_declaration_constants() : type_("?"), name_("?"), value_("?") {}

// As with the other pointer constructors of these records, no argument may be null.
cvl_declaration_constants::cvl_declaration_constants(std::string* type, std::string* name,
                                                     std::string* value)
    : type_(*type), name_(*name), value_(*value)
{
}

cvl_declaration_constants::cvl_declaration_constants(std::string& type, std::string& name,
                                                     std::string& value)
    : type_(type), name_(name), value_(value)
{
}

bool cvl_declaration_constants::operator==(cvl_declaration_constants const& o) const
{
    return type_ == o.type_ && name_ == o.name_ && value_ == o.value_;
}

void cvl_declaration_constants::put_cvl(std::ostream& os) const
{
    // The value is quoted but the type and name are not. The stream operator below adds "=" and a
    // trailing blank, so the two forms are not interchangeable.
    os << type_ << " " << name_ << " \"" << value_ << "\"";
}

std::ostream& operator<<(std::ostream& os, cvl_declaration_constants const& c)
{
    return os << c.typev() << " " << c.name() << "= \"" << c.value() << "\" ";
}

// --- cvl_declaration_functions ---

cvl_declaration_functions::cvl_declaration_functions() : name_("?"), result_("?") {}

cvl_declaration_functions::cvl_declaration_functions(std::string& result, std::string& name,
                                                     std::list<std::string>& arguments)
    : name_(name), result_(result), arguments_(arguments)
{
}

cvl_declaration_functions::cvl_declaration_functions(std::string* result, std::string* name,
                                                     std::list<std::string>* arguments)
    : name_(*name), result_(*result), arguments_(*arguments)
{
}

bool cvl_declaration_functions::operator==(cvl_declaration_functions const& o) const
{
    return name_ == o.name_ && result_ == o.result_ && arguments_ == o.arguments_;
}

void cvl_declaration_functions::put_cvl(std::ostream& os) const
{
    // The saved form is the stream form here, unlike for the other records, so any change to
    // operator<< also changes the chart file.
    os << *this;
}

std::ostream& operator<<(std::ostream& os, cvl_declaration_functions const& f)
{
    os << f.result() << " " << f.name() << "(";
    bool first = true;
    // arguments() returns a copy, which the range-for keeps alive for the whole loop. Result
    // "int", name "f" and arguments "int" and "bool" give "int f(int,bool)".
    for (auto const& a : f.arguments()) {
        if (!first) os << ",";
        first = false;
        os << a;
    }
    return os << ")";
}

// --- cvl_declaration_progs ---

cvl_declaration_progs::cvl_declaration_progs() : module_("?"), file_("?"), path_("?") {}

cvl_declaration_progs::cvl_declaration_progs(std::string* path, std::string* file,
                                             std::string* module,
                                             std::list<cvl_declaration_variables>* inputs,
                                             std::list<cvl_declaration_variables>* sensors,
                                             std::list<cvl_declaration_variables>* outputs)
    : module_(*module), file_(*file), path_(*path), inputs_(*inputs), sensors_(*sensors),
      outputs_(*outputs)
{
}

cvl_declaration_progs::cvl_declaration_progs(std::string const& path, std::string const& file,
                                             std::string const& module,
                                             std::list<cvl_declaration_variables> const& inputs,
                                             std::list<cvl_declaration_variables> const& sensors,
                                             std::list<cvl_declaration_variables> const& outputs)
    : module_(module), file_(file), path_(path), inputs_(inputs), sensors_(sensors),
      outputs_(outputs)
{
}

bool cvl_declaration_progs::operator==(cvl_declaration_progs const& o) const
{
    // Two runs that differ only in their signal lists therefore compare equal, so equality is no
    // sign that an interface is unchanged.
    return path_ == o.path_ && file_ == o.file_ && module_ == o.module_;
}

void cvl_declaration_progs::put_cvl(std::ostream& os) const
{
    // A run read from the oldest form has no file name, which the current
    // form cannot carry: the oldest form keeps it (the path then ends with
    // the "/" that the reader splits at), so the file reads back the same.
    if (file_.empty() && inputs_.empty() && sensors_.empty() && outputs_.empty()) {
        // Path "lib" and module "M" give "lib/" in quotes, then a colon, a blank and M. The early
        // return matters: no signal blocks follow in this form.
        os << "\"" << path_ << "/\": " << module_ << "\n";
        return;
    }
    // The current form has two names after the path. Path "." with file and module "m" gives the
    // quoted dot, then ": m: m: " and a line feed.
    os << "\"" << path_ << "\": ";
    put_name_colon(os, file_);
    put_name_colon(os, module_);
    os << "\n";
    // Each of the three blocks is written even when its list is empty, so the order input, sensor,
    // output is the same in every run of this form.
    put_signal_list(os, "Input:", inputs_);
    // The sensors are written too, so that they survive a save.
    put_signal_list(os, "Sensor:", sensors_);
    put_signal_list(os, "Output:", outputs_);
}

std::ostream& operator<<(std::ostream& os, cvl_declaration_progs const& p)
{
    // Display only: the path is unquoted and the signal lists are left out.
    return os << p.chemin() << ": " << p.nom_fichier() << ": " << p.nom_module();
}
