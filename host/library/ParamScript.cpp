// The parameter script: a small expression parser and evaluator.
#include "library/ParamScript.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace host {

namespace {

// Turns script expressions into trees of nodes and computes them against a parameter list.
// AddStatement checks the target, lets ExpressionParser build the tree by recursive descent, and
// stores it with its line number. Run later walks each stored tree with an Evaluator over a
// working copy of the object's parameters, so a later statement reads what an earlier one wrote
// and a failure leaves the caller's list alone. Trees hold parameter names rather than pointers,
// so names are looked up and checked again at run time. Both parser and evaluator report failure
// by an empty result plus a stored message.
bool IsNumericType(UInt32 type) { return type != API_ParString; }

enum class Fn { Abs, Sqrt, Min, Max, Rows, Cols, Get, Sum, Count };

// One row per callable function. The parser checks arity and arrayFirst, so the evaluator can
// index the arguments without counting them again.
struct FnInfo {
    const char* name;
    Fn fn;
    int arity;
    bool arrayFirst;  // the first argument names a numeric array parameter
};

// A new function needs a row here, a case in Evaluator::Call and a place in the "expected a
// function" message.
constexpr FnInfo kFunctions[] = {
    {"abs", Fn::Abs, 1, false},  {"sqrt", Fn::Sqrt, 1, false}, {"min", Fn::Min, 2, false},
    {"max", Fn::Max, 2, false},  {"rows", Fn::Rows, 1, true},  {"cols", Fn::Cols, 1, true},
    {"get", Fn::Get, 3, true},   {"sum", Fn::Sum, 2, true},    {"count", Fn::Count, 3, true},
};

}  // namespace

// Nodes are held through pointers to const, so a finished tree does not change and copies of a
// script can share it.
struct ParamScript::Node {
    // The default is Number, which is why the parser sets only the value for a literal.
    enum class Kind { Number, SizeA, SizeB, Param, Array, Neg, Add, Sub, Mul, Div, Call } kind = Kind::Number;
    double number = 0.0;
    std::string name;  // Param, Array
    Fn fn = Fn::Abs;
    std::vector<std::shared_ptr<const Node>> args;  // Neg: 1; binary: 2; Call: the arguments
};

namespace {

using Node = ParamScript::Node;
using NodePtr = std::shared_ptr<const Node>;

// Each grammar level is a method calling the next tighter one: Expression, Term, Unary, Primary. A
// null node means failure, and callers pass it up without adding a message.
class ExpressionParser {
public:
    ExpressionParser(const std::string& text, const ParamList& declared) : text_(text), declared_(declared) {}

    NodePtr Parse(std::string* error)
    {
        // Expression stops at the first character it cannot use, so leftover text has to be
        // refused here: "1 2" parses the 1 and then fails at "2".
        NodePtr e = Expression();
        if (e != nullptr) {
            Blanks();
            if (pos_ < text_.size())
                e = Fail("expected an operator or the end of the expression at \"" + text_.substr(pos_) + "\"");
        }
        if (e == nullptr && error != nullptr)
            *error = error_;
        return e;
    }

private:
    // Returns null so that a caller can fail in one statement; the first message is the one that
    // stays.
    NodePtr Fail(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return nullptr;
    }

    void Blanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    // Consumes c if it is the next character after blanks. On a mismatch only the blanks are gone,
    // so callers can try one character after another.
    bool Take(char c)
    {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    static NodePtr Make(Node::Kind kind, NodePtr left, NodePtr right = nullptr)
    {
        auto n = std::make_shared<Node>();
        n->kind = kind;
        n->args.push_back(std::move(left));
        if (right != nullptr)
            n->args.push_back(std::move(right));
        return n;
    }

    // The loop folds to the left, so 8 - 3 - 2 becomes (8 - 3) - 2 = 3, not 8 - (3 - 2) = 7.
    NodePtr Expression()
    {
        NodePtr left = Term();
        while (left != nullptr) {
            if (Take('+'))
                left = Binary(Node::Kind::Add, left, Term());
            else if (Take('-'))
                left = Binary(Node::Kind::Sub, left, Term());
            else
                break;
        }
        return left;
    }

    // Works like Expression one level tighter: 12 / 3 * 2 is (12 / 3) * 2 = 8. Taking Unary on the
    // right is what permits 2 * -3.
    NodePtr Term()
    {
        NodePtr left = Unary();
        while (left != nullptr) {
            if (Take('*'))
                left = Binary(Node::Kind::Mul, left, Unary());
            else if (Take('/'))
                left = Binary(Node::Kind::Div, left, Unary());
            else
                break;
        }
        return left;
    }

    // A null right side means its parser has already recorded the error; the null ends the
    // caller's loop. The left side is non-null by the loop condition.
    static NodePtr Binary(Node::Kind kind, NodePtr left, NodePtr right)
    {
        return right != nullptr ? Make(kind, std::move(left), std::move(right)) : nullptr;
    }

    // Calls itself for the operand, so --3 is a negation of a negation. The minus binds tighter
    // than * and /.
    NodePtr Unary()
    {
        if (Take('-')) {
            NodePtr operand = Unary();
            return operand != nullptr ? Make(Node::Kind::Neg, operand) : nullptr;
        }
        return Primary();
    }

    NodePtr Primary()
    {
        Blanks();
        if (pos_ >= text_.size())
            return Fail("expected a number, a name or '(' at the end of the expression");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            NodePtr inner = Expression();
            if (inner != nullptr && !Take(')'))
                return Fail("expected ')'");
            return inner;
        }
        // Only a digit or a point leads to strtod, so words it would accept, such as "inf" and
        // "nan", are read as names instead.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            const char* begin = text_.c_str() + pos_;
            char* end = nullptr;
            const double v = std::strtod(begin, &end);
            // A lone "." converts nothing and leaves end at begin; a literal too large for a
            // double comes back infinite. Both are refused.
            if (end == begin || !std::isfinite(v))
                return Fail("expected a number at \"" + text_.substr(pos_) + "\"");
            pos_ += static_cast<std::size_t>(end - begin);
            auto n = std::make_shared<Node>();
            n->number = v;
            return n;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
                ++pos_;
            const std::string name = text_.substr(start, pos_ - start);
            // The parenthesis alone decides between function and parameter, so a parameter named
            // min can still be read as "min + 1". Blanks before the parenthesis are allowed.
            if (Take('('))
                return Call(name);
            return Name(name);
        }
        return Fail(std::string("expected a number, a name or '(' at \"") + text_.substr(pos_) + "\"");
    }

    NodePtr Name(const std::string& name)
    {
        auto n = std::make_shared<Node>();
        // A and B are tested before the declared list, so they mean the sizes whatever the list
        // holds.
        if (name == "A" || name == "B") {
            n->kind = name == "A" ? Node::Kind::SizeA : Node::Kind::SizeB;
            return n;
        }
        const Param* p = declared_.Find(name);
        if (p == nullptr)
            return Fail("expected a parameter of the part, A or B; \"" + name + "\" is none");
        // Arrays and strings are refused while parsing, so the mistake shows when the part is read
        // and not when an object's script runs.
        if (p->IsArray() || !IsNumericType(p->type))
            return Fail("expected a numeric single-value parameter; \"" + name + "\" is " +
                        (p->IsArray() ? "an array" : "a string"));
        n->kind = Node::Kind::Param;
        n->name = name;
        return n;
    }

    NodePtr Call(const std::string& name)
    {
        const FnInfo* info = nullptr;
        for (const FnInfo& f : kFunctions)
            if (name == f.name)
                info = &f;
        if (info == nullptr)
            return Fail("expected a function abs, sqrt, min, max, rows, cols, get, sum or count; \"" + name +
                        "\" is none");
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Call;
        n->fn = info->fn;
        // An empty argument list is taken here and left to the arity check, so rows() reports that
        // it found 0 arguments.
        if (!Take(')')) {
            do {
                // An array name is read only as the first argument of an array function; later
                // arguments are full expressions, as in get(p, 1 + 1, 2).
                NodePtr arg = n->args.empty() && info->arrayFirst ? ArrayName(name) : Expression();
                if (arg == nullptr)
                    return nullptr;
                n->args.push_back(std::move(arg));
            } while (Take(','));
            if (!Take(')'))
                return Fail("expected ',' or ')' in the arguments of " + name);
        }
        if (static_cast<int>(n->args.size()) != info->arity)
            return Fail(name + " expected " + std::to_string(info->arity) + " argument" +
                        (info->arity == 1 ? "" : "s") + ", found " + std::to_string(n->args.size()));
        return n;
    }

    // Takes a bare name, not an expression: an array has no single value, so it gets its own node
    // kind that Call resolves through ArrayOf.
    NodePtr ArrayName(const std::string& function)
    {
        Blanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        const std::string name = text_.substr(start, pos_ - start);
        const Param* p = declared_.Find(name);
        if (p == nullptr || !p->IsArray() || !IsNumericType(p->type))
            return Fail(function + " expected a numeric array parameter as its first argument, found \"" + name + "\"");
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Array;
        n->name = name;
        return n;
    }

    // Text and list are held by reference and must outlive the parser; AddStatement uses it as a
    // local for that reason.
    const std::string& text_;
    const ParamList& declared_;
    // Next unread character; it does not pass the end of text_.
    std::size_t pos_ = 0;
    std::string error_;
};

// Evaluation over one parameter list; a failure sets error_ and yields nullopt.
class Evaluator {
public:
    Evaluator(double a, double b, const ParamList& params) : a_(a), b_(b), params_(params) {}

    std::optional<double> Eval(const Node& n)
    {
        switch (n.kind) {
            case Node::Kind::Number: return n.number;
            case Node::Kind::SizeA: return a_;
            case Node::Kind::SizeB: return b_;
            // The tree was checked against the part's declared parameters, but params_ is the
            // object's own list, which may lack the name or hold another form.
            case Node::Kind::Param: {
                const Param* p = params_.Find(n.name);
                if (p == nullptr || p->IsArray() || !IsNumericType(p->type))
                    return Fail("the object's parameter \"" + n.name + "\" is missing or not a single number");
                return p->number;
            }
            // The parser puts Array nodes only in first arguments, which Call hands to ArrayOf, so
            // this is a guard.
            case Node::Kind::Array: return Fail("an array parameter cannot be used as a number");
            case Node::Kind::Neg: {
                const auto v = Eval(*n.args[0]);
                return v ? std::optional<double>(-*v) : std::nullopt;
            }
            case Node::Kind::Add:
            case Node::Kind::Sub:
            case Node::Kind::Mul:
            case Node::Kind::Div: {
                const auto l = Eval(*n.args[0]);
                // The right side is skipped once the left has failed, so the message stays that of
                // the leftmost problem.
                const auto r = l ? Eval(*n.args[1]) : std::nullopt;
                if (!r)
                    return std::nullopt;
                if (n.kind == Node::Kind::Add) return *l + *r;
                if (n.kind == Node::Kind::Sub) return *l - *r;
                if (n.kind == Node::Kind::Mul) return *l * *r;
                // Catches 0 and -0 alike. A result that overflows is not stopped here; Run tests
                // the finished value for being finite.
                if (*r == 0.0)
                    return Fail("division by zero");
                return *l / *r;
            }
            case Node::Kind::Call: return Call(n);
        }
        return Fail("unknown expression");
    }

    const std::string& Error() const { return error_; }

private:
    std::optional<double> Fail(std::string message)
    {
        if (error_.empty())
            error_ = std::move(message);
        return std::nullopt;
    }

    // Null means the error is already recorded, so the caller just returns.
    const Param* ArrayOf(const Node& n)
    {
        const Param* p = params_.Find(n.name);
        if (p == nullptr || !p->IsArray() || !IsNumericType(p->type)) {
            Fail("the object's parameter \"" + n.name + "\" is missing or not a numeric array");
            return nullptr;
        }
        return p;
    }

    // A 1-based index argument: a whole number in [1, limit].
    std::optional<Int32> Index(const Node& arg, Int32 limit, const char* what, const std::string& array)
    {
        const auto v = Eval(arg);
        if (!v)
            return std::nullopt;
        // The whole-number test also refuses NaN, which differs from itself, and the limit refuses
        // infinity. After it the cast to Int32 is exact.
        if (*v != std::floor(*v) || *v < 1.0 || *v > static_cast<double>(limit)) {
            Fail(std::string(what) + " " + std::to_string(*v) + " is outside 1.." + std::to_string(limit) + " of \"" +
                 array + "\"");
            return std::nullopt;
        }
        return static_cast<Int32>(*v);
    }

    std::optional<double> Call(const Node& n)
    {
        // These functions take plain numbers, so all arguments are evaluated first. The arity
        // check in the parser guarantees v[1] for min and max.
        if (n.fn == Fn::Abs || n.fn == Fn::Sqrt || n.fn == Fn::Min || n.fn == Fn::Max) {
            std::vector<double> v;
            for (const auto& arg : n.args) {
                const auto x = Eval(*arg);
                if (!x)
                    return std::nullopt;
                v.push_back(*x);
            }
            switch (n.fn) {
                case Fn::Abs: return std::fabs(v[0]);
                case Fn::Sqrt:
                    // Tested beforehand because std::sqrt would give NaN, which Run could only
                    // report as not finite.
                    if (v[0] < 0.0)
                        return Fail("square root of a negative number");
                    return std::sqrt(v[0]);
                case Fn::Min: return std::min(v[0], v[1]);
                default: return std::max(v[0], v[1]);
            }
        }
        const Param* p = ArrayOf(*n.args[0]);
        if (p == nullptr)
            return std::nullopt;
        switch (n.fn) {
            case Fn::Rows: return static_cast<double>(p->dim1);
            case Fn::Cols: return static_cast<double>(p->dim2);
            case Fn::Get: {
                const auto row = Index(*n.args[1], p->dim1, "row", p->name);
                const auto col = row ? Index(*n.args[2], p->dim2, "column", p->name) : std::nullopt;
                if (!col)
                    return std::nullopt;
                // Cells are stored row by row. With 3 columns, row 2 and column 3 give (2 - 1) * 3
                // + (3 - 1) = 5, the sixth value.
                return p->numbers[static_cast<std::size_t>((*row - 1) * p->dim2 + (*col - 1))];
            }
            case Fn::Sum:
            case Fn::Count: {
                const auto col = Index(*n.args[1], p->dim2, "column", p->name);
                if (!col)
                    return std::nullopt;
                std::optional<double> value;
                // The test on fn comes first because sum has only two arguments and args[2] exists
                // for count alone.
                if (n.fn == Fn::Count && !(value = Eval(*n.args[2])))
                    return std::nullopt;
                double total = 0.0;
                for (Int32 r = 0; r < p->dim1; ++r) {
                    const double cell = p->numbers[static_cast<std::size_t>(r * p->dim2 + (*col - 1))];
                    // Sum adds the cell, count adds 1 for an exact match, without tolerance. An
                    // array without rows gives 0.
                    total += n.fn == Fn::Sum ? cell : (cell == *value ? 1.0 : 0.0);
                }
                return total;
            }
            default: return Fail("unknown function");
        }
    }

    double a_;
    double b_;
    const ParamList& params_;
    std::string error_;
};

}  // namespace

bool ParamScript::AddStatement(const std::string& target, const std::string& expression, const ParamList& declared,
                               Int32 line, std::string* error)
{
    const Param* t = declared.Find(target);
    if (t == nullptr || t->IsArray() || !IsNumericType(t->type)) {
        if (error != nullptr)
            *error = "expected a numeric single-value parameter of the part as the script's target, found \"" +
                     target + "\"";
        return false;
    }
    // The finished tree keeps names only, so declared need not outlive this call.
    ExpressionParser parser(expression, declared);
    NodePtr e = parser.Parse(error);
    if (e == nullptr)
        return false;
    // Reached only after a successful parse, which keeps the script unchanged on an error.
    statements_.push_back(Statement{target, std::move(e), line});
    return true;
}

// A parameter assigned by two statements appears twice here, unlike in the list Run gives back.
std::vector<std::string> ParamScript::Targets() const
{
    std::vector<std::string> targets;
    for (const Statement& s : statements_)
        targets.push_back(s.target);
    return targets;
}

bool ParamScript::Run(double a, double b, ParamList* params, std::vector<std::string>* changed,
                      std::string* error) const
{
    if (params == nullptr)
        return false;
    // Statements write to this copy, and params receives it only after the last one succeeds.
    ParamList result = *params;
    for (const Statement& s : statements_) {
        const auto fail = [&](const std::string& problem) {
            if (error != nullptr)
                *error = "script line " + std::to_string(s.line) + " (" + s.target + "): " + problem;
            return false;
        };
        // A new evaluator per statement starts with an empty error. It refers to result, so it
        // sees the values written by the statements before it.
        Evaluator eval(a, b, result);
        const std::optional<double> value = eval.Eval(*s.expression);
        if (!value)
            return fail(eval.Error());
        if (!std::isfinite(*value))
            return fail("the result is not a finite number");
        Param* target = result.Find(s.target);
        if (target == nullptr || target->IsArray() || !IsNumericType(target->type))
            return fail("the object's parameter \"" + s.target + "\" is missing or not a single number");
        double stored = *value;
        if (target->type == API_ParInteger) {
            // Tested before rounding: a magnitude of at most 2147483647 cannot round to anything
            // larger. Halves then go away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
            if (std::fabs(stored) > 2147483647.0)
                return fail("the result does not fit an integer");
            stored = std::round(stored);
        } else if (target->type == API_ParBoolean) {
            // Any non-zero result counts as true, so 0.5 is stored as 1.
            stored = stored != 0.0 ? 1.0 : 0.0;
        }
        target->number = stored;
    }
    // Changed: a target whose final value differs from the one it came in with.
    std::vector<std::string> names;
    // Compares with the incoming values, so this must come before params is overwritten. A target
    // set from 1 to 2 and back to 1 is not listed. The lookups succeed because the loop above
    // found every target and added or removed no parameter.
    for (const Statement& s : statements_) {
        bool listed = false;
        for (const std::string& n : names)
            listed = listed || n == s.target;
        if (!listed && result.Find(s.target)->number != params->Find(s.target)->number)
            names.push_back(s.target);
    }
    *params = std::move(result);
    if (changed != nullptr)
        *changed = std::move(names);
    return true;
}

}  // namespace host
