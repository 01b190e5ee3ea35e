#ifndef BIBLIOCPP_STRINGEXP_H
#define BIBLIOCPP_STRINGEXP_H

// Token-level syntax check of infix expressions against a registered
// vocabulary of operators, bracket pairs and operand names. Builds no tree.

#include <list>
#include <string>

int Stringtype(std::string text);

class expressions_checker {
public:
    expressions_checker();
    ~expressions_checker();

    void accept_numbers();
    void add_operator(const std::string& op, int arity);
    void add_factor(const std::string& opener, const std::string& closer);
    void add_variable(const std::string& name);

    // 0 when well formed, else the position counter where checking stopped.
    int check(const std::string& text);
    // Checks one bracket level; returns the text left after it.
    std::string rec_check(std::string text, int* depth, int* error, int* position);

private:
    int numbers_accepted;
    std::list<int> operator_arities;
    std::list<std::string> operators;
    std::list<std::string> openers;
    std::list<std::string> closers;
    std::list<std::string> variables;
};

#endif
