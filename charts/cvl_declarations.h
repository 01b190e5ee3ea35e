#ifndef CHARTS_CVL_DECLARATIONS_H
#define CHARTS_CVL_DECLARATIONS_H

// Declaration records of a chart: typed names (signals, variables and the
// interface lists of runs), constants, functions and run declarations.
// Plain value classes, copied by value.

#include <list>
#include <ostream>
#include <string>

// One typed name. An empty type name is an untyped signal.
class cvl_declaration_variables {
 public:
  cvl_declaration_variables();
  cvl_declaration_variables(std::string* type, std::string* name);
  cvl_declaration_variables(std::string const& type, std::string const& name);
  cvl_declaration_variables(cvl_declaration_variables const&) = default;
  cvl_declaration_variables& operator=(cvl_declaration_variables const&) = default;

  std::string nom() const { return name_; }
  std::string typev() const { return type_; }

  bool operator==(cvl_declaration_variables const& o) const;
  bool operator!=(cvl_declaration_variables const& o) const { return !(*this == o); }
  // By name, then by type name, byte by byte.
  bool operator<(cvl_declaration_variables const& o) const;

  // Chart-file item: name, ": ", type.
  void put_cvl(std::ostream& os) const;
  // Quillet item (written with the Quillet exporter).
  void put_ql(std::ostream& os) const;

 private:
  std::string type_;
  std::string name_;
};
std::ostream& operator<<(std::ostream& os, cvl_declaration_variables const& v);

class cvl_declaration_constants {
 public:
  cvl_declaration_constants();
  cvl_declaration_constants(std::string* type, std::string* name, std::string* value);
  cvl_declaration_constants(std::string& type, std::string& name, std::string& value);
  cvl_declaration_constants(cvl_declaration_constants const&) = default;
  cvl_declaration_constants& operator=(cvl_declaration_constants const&) = default;

  std::string typev() const { return type_; }
  std::string name() const { return name_; }
  std::string value() const { return value_; }
  void typev(std::string const& t) { type_ = t; }
  void name(std::string const& n) { name_ = n; }
  void value(std::string const& v) { value_ = v; }

  bool operator==(cvl_declaration_constants const& o) const;
  bool operator!=(cvl_declaration_constants const& o) const { return !(*this == o); }

  void put_cvl(std::ostream& os) const;
  // Quillet item (written with the Quillet exporter).
  void put_ql(std::ostream& os) const;

 private:
  std::string type_;
  std::string name_;
  std::string value_;
};
std::ostream& operator<<(std::ostream& os, cvl_declaration_constants const& c);

class cvl_declaration_functions {
 public:
  cvl_declaration_functions();
  cvl_declaration_functions(std::string& result, std::string& name,
                            std::list<std::string>& arguments);
  cvl_declaration_functions(std::string* result, std::string* name,
                            std::list<std::string>* arguments);
  cvl_declaration_functions(cvl_declaration_functions const&) = default;
  cvl_declaration_functions& operator=(cvl_declaration_functions const&) = default;

  std::string name() const { return name_; }
  std::string result() const { return result_; }
  std::list<std::string> arguments() const { return arguments_; }
  void name(std::string const& n) { name_ = n; }
  void result(std::string const& r) { result_ = r; }
  void arguments(std::list<std::string> const& a) { arguments_ = a; }

  bool operator==(cvl_declaration_functions const& o) const;
  bool operator!=(cvl_declaration_functions const& o) const { return !(*this == o); }

  // result, " ", name, "(", argument types joined by ",", ")"
  void put_cvl(std::ostream& os) const;
  // Esterel declaration (written with the Esterel exporter).
  void put_strl5(std::ostream& os);

 private:
  std::string name_;
  std::string result_;
  std::list<std::string> arguments_;
};
std::ostream& operator<<(std::ostream& os, cvl_declaration_functions const& f);

// Another chart module that states may run.
class cvl_declaration_progs {
 public:
  cvl_declaration_progs();
  cvl_declaration_progs(std::string* path, std::string* file, std::string* module,
                        std::list<cvl_declaration_variables>* inputs,
                        std::list<cvl_declaration_variables>* sensors,
                        std::list<cvl_declaration_variables>* outputs);
  cvl_declaration_progs(std::string const& path, std::string const& file,
                        std::string const& module,
                        std::list<cvl_declaration_variables> const& inputs,
                        std::list<cvl_declaration_variables> const& sensors,
                        std::list<cvl_declaration_variables> const& outputs);
  cvl_declaration_progs(cvl_declaration_progs const&) = default;
  cvl_declaration_progs& operator=(cvl_declaration_progs const&) = default;

  std::string nom_module() const { return module_; }
  std::string nom_fichier() const { return file_; }
  std::string chemin() const { return path_; }
  std::list<cvl_declaration_variables> my_inputs_list() const { return inputs_; }
  std::list<cvl_declaration_variables> my_outputs_list() const { return outputs_; }
  // The sensor list has no reader in the interface; the writer and the
  // tests read it here.
  std::list<cvl_declaration_variables> const& sensors() const { return sensors_; }

  // Same path, file name and module name; the interfaces are not compared.
  bool operator==(cvl_declaration_progs const& o) const;
  bool operator!=(cvl_declaration_progs const& o) const { return !(*this == o); }

  // The chart-file run block, ending with a line feed.
  void put_cvl(std::ostream& os) const;
  // Quillet item (written with the Quillet exporter).
  void put_ql(std::ostream& os);

 private:
  std::string module_;
  std::string file_;
  std::string path_;
  std::list<cvl_declaration_variables> inputs_;
  std::list<cvl_declaration_variables> sensors_;
  std::list<cvl_declaration_variables> outputs_;
};
std::ostream& operator<<(std::ostream& os, cvl_declaration_progs const& p);

#endif
