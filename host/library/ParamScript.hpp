// A library part's parameter script: statements "<parameter> = <expression>" that derive parameter
// values from others, run in order when the host runs the script of an object of the part (a later
// statement sees what an earlier one wrote).
//
// Expressions: numbers; A and B (the object's sizes); names of the part's numeric single-value
// parameters; unary minus; + - * / with the usual precedence; parentheses; and the functions
//   abs(x)  sqrt(x)  min(x, y)  max(x, y)
//   rows(p)  cols(p)            the dimensions of the numeric array parameter p
//   get(p, row, column)         one value of p, row and column counted from 1
//   sum(p, column)              the sum of one column of p
//   count(p, column, value)     how many rows of p hold exactly value in that column
// A target is a numeric single-value parameter of the part; an integer target takes the result
// rounded to the nearest whole number, a boolean target 1 for any non-zero result.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GS/Types.hpp"
#include "core/ParamList.hpp"

namespace host {

class ParamScript {
public:
    // Parses and appends one statement, checked against the part's declared parameters. false with
    // *error ("expected ...", without file or line) when the target or the expression is wrong; the
    // script is then unchanged.
    bool AddStatement(const std::string& target, const std::string& expression, const ParamList& declared,
                      Int32 line, std::string* error);

    bool IsEmpty() const { return statements_.empty(); }
    std::size_t Size() const { return statements_.size(); }
    // The targets in statement order.
    std::vector<std::string> Targets() const;

    // Runs every statement on params with the object's sizes a and b. On success the targets are
    // written and *changed lists those whose value changed (in statement order, once each). On a
    // failure (a parameter missing from params or of another form, an index out of range, a division
    // by zero, a result that is not finite) params is left as it was and *error names the statement's
    // line and the problem.
    bool Run(double a, double b, ParamList* params, std::vector<std::string>* changed, std::string* error) const;

    struct Node;

private:
    struct Statement {
        std::string target;
        std::shared_ptr<const Node> expression;
        Int32 line = 0;
    };
    std::vector<Statement> statements_;
};

}  // namespace host
