// Reading library part text.
#include "library/PartFile.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "ACAPI/AddParType.hpp"
#include "IO/Folder.hpp"

namespace host {

namespace {

// Reads the text of a library part into a PartDefinition and converts part ids and type words to
// and from text. ReadPartFile loads the file and ParsePartText runs a fresh PartParser on it. The
// parser numbers the lines, handles key and parameter lines in order, and holds script lines back
// until the parameters are known. It stops at the first problem, reported as source, line and
// message, and fills the caller's definition only when the whole text has been accepted.
constexpr Int64 kMaxArrayCells = 1000000;
constexpr std::size_t kMaxNameUnits = 127;  // the part's name, UTF-16 units

struct TypeWord {
    UInt32 type;
    const char* word;
};

// Searched in both directions, by ParamTypeWord and ParamTypeOfWord, so what one writes the other
// reads back.
constexpr TypeWord kTypeWords[] = {
    {API_ParReal, "number"},  {API_ParLength, "length"}, {API_ParAngle, "angle"},
    {API_ParBoolean, "boolean"}, {API_ParInteger, "integer"}, {API_ParString, "string"},
};

// Text made only of blanks gives an empty string. Since a carriage return counts as a blank, lines
// ending in CR LF come out the same as those ending in LF.
std::string Trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    // The cast matters for UTF-8 text: std::isspace is undefined for the negative values that
    // bytes above 127 have where char is signed.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Accepts a token only if strtod uses all of it, so "1.5x" fails. The value is left untouched on
// failure.
bool ParseDouble(const std::string& token, double* value)
{
    // On empty text strtod would stop at the terminator at once and pass the test below as 0.
    if (token.empty())
        return false;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would spoil a
    // good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || errno == ERANGE)
        return false;
    *value = v;
    return true;
}

// Takes decimal digits with an optional sign, within min and max inclusive; "3.0" and "1e3" are
// refused.
bool ParseInteger(const std::string& token, Int64 min, Int64 max, Int64* value)
{
    if (token.empty())
        return false;
    // Keeps out the leading blanks that strtoll would skip, and allows a sign in first place only.
    for (std::size_t i = 0; i < token.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(token[i])) && !(i == 0 && (token[i] == '-' || token[i] == '+')))
            return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(token.c_str(), &end, 10);
    // A lone "-" gets through the loop above, but strtoll converts nothing and leaves end at the
    // sign, so it is refused here.
    if (*end != '\0' || errno == ERANGE || v < min || v > max || end == token.c_str())
        return false;
    *value = v;
    return true;
}

// Follows the way the script parser scans names: a leading digit would be read there as a number,
// so such a parameter could not be used in an expression.
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// One value token: a bare word, or a double-quoted text (quotes kept) with its escapes.
struct Token {
    // Holds the characters after escapes are resolved and without the surrounding quotes.
    std::string text;
    // Tells "12" from 12: Value demands quotes for a string and refuses them for the other types.
    bool quoted = false;
};

// Splits a value list at blanks; a quoted token ends at its closing quote. false with *problem on
// an unclosed quote or a bad escape.
bool Tokenize(const std::string& s, std::vector<Token>* tokens, std::string* problem)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                // Working byte by byte is fine for UTF-8, because neither a quote nor a backslash
                // occurs inside a multi-byte character.
                const char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unclosed quote.
                if (i == s.size())
                    break;
                const char e = s[i++];
                if (e == 'n')
                    t.text += '\n';
                else if (e == '"' || e == '\\')
                    t.text += e;
                else {
                    *problem = std::string("expected \\\", \\\\ or \\n in a text, found \\") + e;
                    return false;
                }
            }
            if (!closed) {
                *problem = "expected a closing '\"'";
                return false;
            }
            // Without this rule "a""b" would silently count as two values.
            if (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
                *problem = "expected a blank after the closing '\"'";
                return false;
            }
        } else {
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
                t.text += s[i++];
        }
        // An empty quoted text is pushed too, as it is a value and must count as one.
        tokens->push_back(std::move(t));
    }
    return true;
}

class PartParser {
public:
    explicit PartParser(std::string sourceName) : source_(std::move(sourceName)) {}

    // Meant for one run per parser, since seen_ keeps the keys it has met.
    bool Run(const std::string& text, PartDefinition* out, std::string* error)
    {
        std::vector<std::pair<Int32, std::string>> lines;
        std::size_t pos = 0;
        Int32 lineNo = 0;
        // A newline at the very end adds no line, while empty lines in between are kept so that
        // the numbers stay right.
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            lines.emplace_back(++lineNo, Trim(text.substr(pos, end - pos)));
            pos = end + 1;
        }
        PartDefinition part;
        std::vector<std::pair<Int32, std::string>> scripts;
        for (const auto& [no, line] : lines) {
            // A # starts a comment only at the beginning of a line; further on it is part of the
            // value.
            if (line.empty() || line[0] == '#')
                continue;
            if (line.compare(0, 7, "script ") == 0 || line.compare(0, 7, "script\t") == 0) {
                // Held back because AddStatement checks names against the declared parameters, and
                // a script line may stand above the parameters it uses.
                scripts.emplace_back(no, Trim(line.substr(7)));
                continue;
            }
            if (!Statement(no, line, &part))
                return Fail(error);
        }
        const Int32 endLine = lineNo + 1;
        // "global" is not in this list and may be left out.
        for (const char* key : {"uniqueId", "name", "a", "b"})
            if (seen_.count(key) == 0) {
                Error(endLine, std::string("expected a \"") + key + "\" line before the end of the part");
                return Fail(error);
            }
        // Statements are added in text order, which is the order they run in. Their errors surface
        // only once all other lines have been accepted.
        for (const auto& [no, body] : scripts)
            if (!Script(no, body, &part))
                return Fail(error);
        *out = std::move(part);
        return true;
    }

private:
    // Puts the place recorded by Error in front of its message, as in "source:12: expected ...".
    bool Fail(std::string* error)
    {
        if (error != nullptr)
            *error = source_ + ":" + std::to_string(errorLine_) + ": " + problem_;
        return false;
    }

    // Returns false so that a check can record its problem and leave in one statement.
    bool Error(Int32 line, std::string problem)
    {
        errorLine_ = line;
        problem_ = std::move(problem);
        return false;
    }

    bool Statement(Int32 no, const std::string& line, PartDefinition* part)
    {
        if (line.compare(0, 6, "param ") == 0 || line.compare(0, 6, "param\t") == 0)
            return ParamLine(no, Trim(line.substr(6)), part);
        // Splits at the first '=', so the value may itself contain one: a name can be "x = y".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return Error(no, "expected \"<key> = <value>\", \"param ...\" or \"script ...\"");
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key != "uniqueId" && key != "name" && key != "a" && key != "b" && key != "global")
            return Error(no, "expected uniqueId, name, a, b, global, param or script, found \"" + key + "\"");
        if (const auto it = seen_.find(key); it != seen_.end())
            return Error(no, "expected \"" + key + "\" once; it was given on line " + std::to_string(it->second));
        // The line number is kept so that a repeated key can point to its first use.
        seen_[key] = no;
        if (key == "uniqueId") {
            const auto id = PartUniqueId::Parse(value);
            // Only the main guid must be non-null; a null revision is accepted.
            if (!id || id->main.IsNull())
                return Error(no, "expected a unique id \"{<main guid>}-{<revision guid>}\" with a non-null main guid, "
                                 "found \"" + value + "\"");
            part->uniqueId = *id;
        } else if (key == "name") {
            // The limit counts UTF-16 units, not the bytes of the UTF-8 value: an "é" takes two
            // bytes but one unit.
            const std::size_t units = GS::Utf8ToUtf16(value).size();
            if (units == 0 || units > kMaxNameUnits)
                return Error(no, "expected a name of 1 to " + std::to_string(kMaxNameUnits) + " characters");
            part->name = value;
        } else if (key == "a" || key == "b") {
            double v = 0.0;
            if (!ParseDouble(value, &v) || v < 0.0)
                return Error(no, "expected a size of zero or more for \"" + key + "\", found \"" + value + "\"");
            (key == "a" ? part->a : part->b) = v;
        } else {
            if (value != "true" && value != "false")
                return Error(no, "expected true or false for \"global\", found \"" + value + "\"");
            part->libraryGlobal = value == "true";
        }
        return true;
    }

    // Works from the left: name up to the first blank, then type, then optional dimensions, and
    // values after '='. "param t number[2][3] = ..." gives name "t", type "number" and dimensions
    // "[2][3]".
    bool ParamLine(Int32 no, const std::string& body, PartDefinition* part)
    {
        const std::size_t eq = body.find('=');
        if (eq == std::string::npos)
            return Error(no, "expected \"param <name> <type> = <value>\"");
        const std::string head = Trim(body.substr(0, eq));
        const std::size_t blank = head.find_first_of(" \t");
        if (blank == std::string::npos)
            return Error(no, "expected a parameter name and a type before '='");
        Param p;
        p.name = head.substr(0, blank);
        std::string typeText = Trim(head.substr(blank));
        // The name must be shorter than the capacity, so API_AddParNameCapacity - 1 characters is
        // the longest accepted.
        if (!IsIdentifier(p.name) || p.name.size() >= static_cast<std::size_t>(API_AddParNameCapacity))
            return Error(no, "expected a parameter name of 1 to " + std::to_string(API_AddParNameCapacity - 1) +
                                 " letters, digits or '_', found \"" + p.name + "\"");
        // The script parser takes A and B as the sizes before it looks at parameters, so a
        // parameter of that name could not be read there.
        if (p.name == "A" || p.name == "B")
            return Error(no, "expected a parameter name other than A and B, which name the part's sizes");
        if (part->params.Find(p.name) != nullptr)
            return Error(no, "expected each parameter once; \"" + p.name + "\" is declared twice");
        const std::size_t bracket = typeText.find('[');
        if (bracket != std::string::npos) {
            if (!Dimensions(no, typeText.substr(bracket), &p))
                return false;
            typeText = Trim(typeText.substr(0, bracket));
        }
        const auto type = ParamTypeOfWord(typeText);
        if (!type)
            return Error(no, "expected a type number, length, angle, boolean, integer or string, found \"" + typeText + "\"");
        p.type = *type;
        std::vector<Token> tokens;
        std::string problem;
        if (!Tokenize(body.substr(eq + 1), &tokens, &problem))
            return Error(no, problem);
        // The count must match exactly: [2][3] needs 6 values, neither fewer nor more. The product
        // is taken in Int64.
        const Int64 wanted = p.IsArray() ? Int64{p.dim1} * p.dim2 : 1;
        if (static_cast<Int64>(tokens.size()) != wanted)
            return Error(no, "expected " + std::to_string(wanted) + " value" + (wanted == 1 ? "" : "s") + " for \"" +
                                 p.name + "\", found " + std::to_string(tokens.size()));
        // Array values are stored in the order written, first row first, which is the layout the
        // script's get, sum and count index into.
        for (const Token& t : tokens)
            if (!Value(no, t, &p))
                return false;
        part->params.Params().push_back(std::move(p));
        return true;
    }

    bool Dimensions(Int32 no, const std::string& text, Param* p)
    {
        // "[<rows>][<columns>]"
        const std::string expected = "expected array dimensions \"[<rows>][<columns>]\", each 1 or more, found \"" + text + "\"";
        const std::size_t close1 = text.find(']');
        // The length is tested before text[close1 + 1] is read. The '[' there and the final ']'
        // also ensure that the length computed below cannot go negative.
        if (text.empty() || text[0] != '[' || close1 == std::string::npos || close1 + 1 >= text.size() ||
            text[close1 + 1] != '[' || text.back() != ']')
            return Error(no, expected);
        Int64 rows = 0;
        Int64 cols = 0;
        // For "[2][3]" close1 is 2, so the parts are substr(1, 1) = "2" and substr(4, 1) = "3". A
        // third bracket pair would leave "]" and "[" in the second part, which ParseInteger
        // refuses.
        if (!ParseInteger(Trim(text.substr(1, close1 - 1)), 1, INT32_MAX, &rows) ||
            !ParseInteger(Trim(text.substr(close1 + 2, text.size() - close1 - 3)), 1, INT32_MAX, &cols))
            return Error(no, expected);
        // Two Int32 values multiplied in Int64 cannot overflow, so the limit is tested on the true
        // product.
        if (rows * cols > kMaxArrayCells)
            return Error(no, "expected at most " + std::to_string(kMaxArrayCells) + " array values");
        p->dim1 = static_cast<Int32>(rows);
        p->dim2 = static_cast<Int32>(cols);
        return true;
    }

    // Converts one token by the parameter's type, then appends it to an array or sets the single
    // value.
    bool Value(Int32 no, const Token& t, Param* p)
    {
        const std::string typeWord = ParamTypeWord(p->type);
        const auto bad = [&]() {
            return Error(no, "expected " + std::string(p->type == API_ParInteger ? "an " : "a ") + typeWord +
                                 " value for \"" + p->name + "\", found " + (t.quoted ? "\"" + t.text + "\"" : t.text));
        };
        if (p->type == API_ParString) {
            if (!t.quoted)
                return Error(no, "expected a text in double quotes for \"" + p->name + "\", found " + t.text);
            std::u16string units = GS::Utf8ToUtf16(t.text);
            // Measured in UTF-16 units after escapes are resolved, so \n counts as one.
            if (units.size() >= static_cast<std::size_t>(API_AddParTextCapacity))
                return Error(no, "expected a text of at most " + std::to_string(API_AddParTextCapacity - 1) +
                                     " characters for \"" + p->name + "\"");
            if (p->IsArray())
                p->texts.push_back(std::move(units));
            else
                p->text = std::move(units);
            return true;
        }
        if (t.quoted)
            return bad();
        double v = 0.0;
        if (p->type == API_ParBoolean) {
            // For false or 0 nothing is assigned, as v already is 0.
            if (t.text == "true" || t.text == "1")
                v = 1.0;
            else if (t.text != "false" && t.text != "0")
                return bad();
        } else if (p->type == API_ParInteger) {
            Int64 i = 0;
            // The range is that of a 32-bit integer, which a double holds exactly, so the
            // conversion below loses nothing.
            if (!ParseInteger(t.text, INT32_MIN, INT32_MAX, &i))
                return bad();
            v = static_cast<double>(i);
        } else if (!ParseDouble(t.text, &v)) {
            return bad();
        }
        if (p->IsArray())
            p->numbers.push_back(v);
        else
            p->number = v;
        return true;
    }

    bool Script(Int32 no, const std::string& body, PartDefinition* part)
    {
        const std::size_t eq = body.find('=');
        if (eq == std::string::npos)
            return Error(no, "expected \"script <parameter> = <expression>\"");
        std::string problem;
        // AddStatement's message carries no place, so Error adds the line. The number is passed
        // along as well, because Run names it when the statement fails later.
        if (!part->script.AddStatement(Trim(body.substr(0, eq)), Trim(body.substr(eq + 1)), part->params, no, &problem))
            return Error(no, problem);
        return true;
    }

    std::string source_;
    std::map<std::string, Int32> seen_;
    Int32 errorLine_ = 0;
    std::string problem_;
};

// One braced guid; the first separator may be a blank when allowBlank.
std::optional<GS::Guid> ParseBracedGuid(std::string text, bool allowBlank)
{
    // 38 is the 36 characters of a guid plus two braces. That puts the first separator at index 9,
    // after the brace and eight digits.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    if (allowBlank && text[9] == ' ')
        text[9] = '-';
    const GS::Guid g(text);
    // GS::Guid gives the null guid for text it cannot read; the null guid's own text is fine.
    if (g.IsNull() && text != "{00000000-0000-0000-0000-000000000000}")
        return std::nullopt;
    return g;
}

}  // namespace

std::optional<PartUniqueId> PartUniqueId::Parse(const std::string& text)
{
    // 77 is 38 for the main guid, 1 for the dash between them and 38 for the revision.
    if (text.size() != 77 || text[38] != '-')
        return std::nullopt;
    const auto main = ParseBracedGuid(text.substr(0, 38), false);
    // Only the revision may have a blank as its first separator, the form ToString writes.
    const auto revision = ParseBracedGuid(text.substr(39), true);
    if (!main || !revision)
        return std::nullopt;
    return PartUniqueId{*main, *revision};
}

std::string PartUniqueId::ToString() const
{
    std::string rev = revision.ToString();
    // Index 8 here is index 9 in ParseBracedGuid, which counts the opening brace; Parse turns the
    // blank back into a dash.
    rev[8] = ' ';
    return "{" + main.ToString() + "}-{" + rev + "}";
}

// An unknown type gives "?" and not null, so the result can go straight into a message.
const char* ParamTypeWord(UInt32 type)
{
    for (const TypeWord& t : kTypeWords)
        if (t.type == type)
            return t.word;
    return "?";
}

// The match is exact, so "Number" or a word with blanks around it is not found; ParamLine trims
// beforehand.
std::optional<UInt32> ParamTypeOfWord(const std::string& word)
{
    for (const TypeWord& t : kTypeWords)
        if (word == t.word)
            return t.type;
    return std::nullopt;
}

bool ParsePartText(const std::string& text, const std::string& sourceName, PartDefinition* out, std::string* error)
{
    // Refused without a message, even when error is given.
    if (out == nullptr)
        return false;
    PartParser parser(sourceName);
    return parser.Run(text, out, error);
}

bool ReadPartFile(const IO::Location& file, PartDefinition* out, std::string* error)
{
    std::string text;
    // A file that cannot be read has no line to name, so the message carries only the path.
    if (IO::ReadFile(file, &text) != NoError) {
        if (error != nullptr)
            *error = file.ToUtf8() + ": cannot read the part file";
        return false;
    }
    return ParsePartText(text, file.ToUtf8(), out, error);
}

}  // namespace host
