/*
 * Checks an infix text by walking its tokens through a small state machine, without keeping what
 * it recognises. The add methods fill plain lists, so the vocabulary must be registered before
 * check() runs. check() starts rec_check() on the whole text, and rec_check() calls itself at each
 * opening bracket. All levels share the depth, error and position counters through pointers, and
 * the unread text travels back as the return value.
 */
#include "Stringexp.h"

#include <iostream>

#include "Stringpp.h"
#include "list.h"

int Stringtype(std::string)
{
    return 2;
}

expressions_checker::expressions_checker() : numbers_accepted(0) {}

expressions_checker::~expressions_checker() {}

void expressions_checker::accept_numbers()
{
    numbers_accepted = 1;
}

void expressions_checker::add_operator(const std::string& op, int arity)
{
    operators.push_back(op);
    operator_arities.push_back(arity);
}

void expressions_checker::add_factor(const std::string& opener,
                                     const std::string& closer)
{
    openers.push_back(opener);
    closers.push_back(closer);
}

void expressions_checker::add_variable(const std::string& name)
{
    variables.push_back(name);
}

int expressions_checker::check(const std::string& text)
{
    int depth = 0;
    int error = 0;
    int position = 1;
    std::string rest = rec_check(text, &depth, &error, &position);
    // Three conditions are needed: "( a" ends with no error and no text left, but depth stays at
    // 1, while a stray closer leaves depth at -1.
    if (rest.empty() && error == 0 && depth == 0) return 0;
    return position;
}

// States: 1 operand expected, 2 operator or closer expected, 3 level
// finished, 4 error.
std::string expressions_checker::rec_check(std::string text, int* depth,
                                           int* error, int* position)
{
    int state = 1;
    std::string t = text;
    std::string rest;
    for (;;) {
        std::string tok = next_Stringtoken(t, ' ', &rest);
        std::cerr << "tok=" << tok;
        // Trailing spaces come back from next_Stringtoken as " ", so that token also means the
        // text is finished.
        bool end = tok.empty() || tok == " ";
        // An operator registered twice counts with its first arity.
        int op = item_where(operators, tok);
        int arity = op > 0 ? read_number(operator_arities, op) : 0;
        if (state == 1) {
            if (end)
                state = 4;
            else if (numbers_accepted == 1)
                state = 2;
            else if (item_in(variables, tok))
                state = 2;
            else if (op > 0)
                state = arity == 1 ? 1 : 4;
            else if (item_in(openers, tok)) {
                (*depth)++;
                rest = rec_check(rest, depth, error, position);
                state = *error ? 4 : 2;
            } else
                state = 4;
        } else {
            if (end)
                state = 3;
            else if (op > 0)
                state = arity == 2 ? 1 : 4;
            else if (item_in(closers, tok)) {
                (*depth)--;
                state = 3;
            } else
                state = 4;
        }
        std::cerr << " state=" << state << std::endl;
        t = rest;
        if (state == 3) break;
        *position += static_cast<int>(tok.size()) + 1;
        // The counter has already moved past the offending token: with a and b registered as
        // variables, "a b" stops with position 5.
        if (state == 4) break;
    }
    if (state != 3) *error = 1;
    return rest;
}
