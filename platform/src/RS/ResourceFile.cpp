// Parsing of the platform's resource text.
#include "RS/ResourceFile.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "IO/Folder.hpp"

namespace RS {

namespace {

// Turns resource text into a ResourceSet of typed, numbered sections with key and value entries.
// ReadResourceFile loads the text and hands it to ParseResourceText, which runs a Parser line by
// line: a header opens a section, and the entries below it go into that section. A section is
// finished when the next header or the end of the text arrives, and only then are the files it
// names looked up. The first problem stops the parse, and results reach the caller only after
// complete success.
struct TypeWord {
    ResourceType type;
    const char* word;
};

// Read in both directions: headers are matched by word, and ResourceTypeName looks up by type.
constexpr TypeWord kTypeWords[] = {
    {ResourceType::StringList, "STR#"}, {ResourceType::Dialog, "DLG"}, {ResourceType::Icon, "ICON"},
    {ResourceType::File, "FILE"},       {ResourceType::Folder, "FLDR"},
};

// Strips blanks and tabs only; text made up of them gives an empty string.
std::string Trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// Accepts an optional sign and decimal digits, within the Int32 range; *value is written only on
// success.
bool ParseInt32(const std::string& text, Int32* value)
{
    if (text.empty())
        return false;
    // Checked first because strtoll would skip leading white space and stop quietly at trailing
    // text.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(text[i])) || (i == 0 && (text[i] == '-' || text[i] == '+'))))
            return false;
    // strtoll sets errno on overflow but never clears it, so an older error would look like a
    // failure here.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // A lone sign passes the character check, but strtoll then consumes nothing and end stays at
    // the start.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX || end == text.c_str())
        return false;
    *value = static_cast<Int32>(v);
    return true;
}

// Undoes the value escapes; false with *problem set on a bad sequence.
bool Unescape(const std::string& raw, std::string* out, std::string* problem)
{
    out->clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            *out += raw[i];
            continue;
        }
        // A backslash in last place has no letter to read; without this test the switch would look
        // past the text.
        if (i + 1 == raw.size()) {
            *problem = "expected an escape letter after the final backslash (\\n, \\t, \\s or \\\\)";
            return false;
        }
        // The increment consumes the escape letter, so in \\n the second backslash is taken as
        // text and the n stays an ordinary letter.
        switch (raw[++i]) {
            case 'n': *out += '\n'; break;
            case 't': *out += '\t'; break;
            case 's': *out += ' '; break;
            case '\\': *out += '\\'; break;
            default:
                *problem = std::string("expected \\n, \\t, \\s or \\\\, found \\") + raw[i];
                return false;
        }
    }
    return true;
}

// Holds the state of one parse. A step that fails calls Error, which stores the line and problem
// and returns false; the false travels up to Run, where Fail builds the message.
class Parser {
public:
    Parser(const std::string& sourceName, const IO::Location& baseFolder) : source_(sourceName), base_(baseFolder) {}

    // Fills a local set and moves it to *out at the end, so a failed parse leaves *out unchanged.
    bool Run(const std::string& text, ResourceSet* out, std::string* error)
    {
        ResourceSet set;
        std::size_t pos = 0;
        Int32 lineNo = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            // Accepts CRLF line ends; Trim does not remove the carriage return.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!Line(Trim(line), lineNo, &set))
                return Fail(error);
        }
        // The last section has no following header to finish it.
        if (!set.sections.empty() && !Finish(&set.sections.back()))
            return Fail(error);
        *out = std::move(set);
        return true;
    }

private:
    bool Fail(std::string* error)
    {
        // Gives messages such as "menu.txt:12: expected a key before '='"; error may be null.
        if (error != nullptr)
            *error = source_ + ":" + std::to_string(errorLine_) + ": " + problem_;
        return false;
    }

    // Returns false so that callers can report and leave in one statement.
    bool Error(Int32 line, std::string problem)
    {
        errorLine_ = line;
        problem_ = std::move(problem);
        return false;
    }

    // Gets a trimmed line. '#' starts a comment only as its first character; further on it belongs
    // to the key or value.
    bool Line(const std::string& line, Int32 lineNo, ResourceSet* set)
    {
        if (line.empty() || line[0] == '#')
            return true;
        if (line[0] == '[')
            return Header(line, lineNo, set);
        if (set->sections.empty())
            return Error(lineNo, "expected a section header \"[<type> <id>]\" before the first entry");
        // Splits at the first '=', so "a = b = c" has the key "a" and the value "b = c".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            return Error(lineNo, "expected \"<key> = <value>\"");
        ResourceEntry entry;
        entry.key = Trim(line.substr(0, eq));
        entry.line = lineNo;
        if (entry.key.empty())
            return Error(lineNo, "expected a key before '='");
        std::string value;
        std::string problem;
        // Trimmed before the escapes are undone, so a value can keep outer blanks by writing them
        // as \s: "\sab" becomes " ab".
        if (!Unescape(Trim(line.substr(eq + 1)), &value, &problem))
            return Error(lineNo, problem);
        entry.value = GS::UniString(value);
        return Entry(std::move(entry), &set->sections.back());
    }

    // "[STR# 100]" is split into the word "STR#" and the id text "100". The new section is added
    // only after the previous one has been finished.
    bool Header(const std::string& line, Int32 lineNo, ResourceSet* set)
    {
        // A line holding just "[" fails here, so the substr below has at least two characters to
        // strip.
        if (line.back() != ']')
            return Error(lineNo, "expected ']' at the end of the section header");
        const std::string inner = Trim(line.substr(1, line.size() - 2));
        const std::size_t blank = inner.find_first_of(" \t");
        if (blank == std::string::npos)
            return Error(lineNo, "expected \"[<type> <id>]\"");
        const std::string word = inner.substr(0, blank);
        const std::string idText = Trim(inner.substr(blank));
        const TypeWord* type = nullptr;
        for (const TypeWord& t : kTypeWords)
            if (word == t.word)
                type = &t;
        if (type == nullptr)
            return Error(lineNo, "expected a resource type STR#, DLG, ICON, FILE or FLDR, found \"" + word + "\"");
        Int32 id = 0;
        if (!ParseInt32(idText, &id))
            return Error(lineNo, "expected a 32-bit integer resource id, found \"" + idText + "\"");
        // Type and id together identify a resource; the same id may appear under different types.
        if (const ResourceSection* earlier = set->Find(type->type, id))
            return Error(lineNo, std::string("expected each resource once; ") + type->word + " " + std::to_string(id) +
                                     " was already given on line " + std::to_string(earlier->line));
        // Runs before the push_back below, while the previous section is still the last one.
        if (!set->sections.empty() && !Finish(&set->sections.back()))
            return false;
        ResourceSection section;
        section.type = type->type;
        section.id = id;
        section.line = lineNo;
        set->sections.push_back(std::move(section));
        return true;
    }

    // Checks an entry by the rules of its section's type, then appends it to entries. String lists
    // and folders also store it under its number.
    bool Entry(ResourceEntry entry, ResourceSection* section)
    {
        switch (section->type) {
            case ResourceType::StringList:
            case ResourceType::Folder: {
                Int32 index = 0;
                if (!ParseInt32(entry.key, &index) || index < 1)
                    return Error(entry.line, "expected an index from 1, found \"" + entry.key + "\"");
                // Compares numbers, not spelling: "1" and "01" clash. Gaps between indices are
                // accepted.
                if (section->indexed.count(index) != 0)
                    return Error(entry.line, "expected each index once; " + entry.key + " is given twice");
                // A string list may contain empty strings, but a folder entry has to name a file.
                if (section->type == ResourceType::Folder && entry.value.IsEmpty())
                    return Error(entry.line, "expected a file name");
                section->indexed[index] = entry.value;
                break;
            }
            // Dialog entries take any key, repeated ones included.
            case ResourceType::Dialog: break;
            case ResourceType::Icon:
            case ResourceType::File: {
                const bool isFile = section->type == ResourceType::File;
                // An icon takes only "file"; a FILE section takes "name" as well.
                if (entry.key != "file" && !(isFile && entry.key == "name"))
                    return Error(entry.line, std::string("expected ") + (isFile ? "\"name\" or \"file\"" : "\"file\"") +
                                                 ", found \"" + entry.key + "\"");
                for (const ResourceEntry& e : section->entries)
                    if (e.key == entry.key)
                        return Error(entry.line, "expected \"" + entry.key + "\" once; it was given on line " +
                                                     std::to_string(e.line));
                // Finish relies on this when it reads the first character of the path.
                if (entry.value.IsEmpty())
                    return Error(entry.line, "expected a value for \"" + entry.key + "\"");
                break;
            }
        }
        section->entries.push_back(std::move(entry));
        return true;
    }

    // Checks a finished section and reads the files it refers to.
    bool Finish(ResourceSection* section)
    {
        if (section->type != ResourceType::Icon && section->type != ResourceType::File)
            return true;
        const ResourceEntry* file = nullptr;
        const ResourceEntry* name = nullptr;
        // Entry let in only "file" and "name", each at most once, so whatever is not "file" is the
        // name.
        for (const ResourceEntry& e : section->entries)
            (e.key == "file" ? file : name) = &e;
        const char* word = ResourceTypeName(section->type);
        if (file == nullptr)
            return Error(section->line, std::string("expected a \"file\" line in ") + word + " " + std::to_string(section->id));
        if (section->type == ResourceType::File && name == nullptr)
            return Error(section->line, "expected a \"name\" line in FILE " + std::to_string(section->id));
        const std::string path = file->value.ToUtf8();
        // An absolute path, or any path when there is no base folder, is used as written.
        const bool relative = path[0] != '/' && !base_.IsEmpty();
        // Location normalises the joined text: base "/res/ui" with "../a.png" gives "/res/a.png".
        const IO::Location location(relative ? base_.ToUtf8() + "/" + path : path);
        if (!IO::IsFile(location))
            return Error(file->line, "expected an existing file, \"" + location.ToUtf8() + "\" is not one");
        section->file = location;
        // An icon keeps only its location, while a FILE section also loads the content and takes
        // its name.
        if (section->type == ResourceType::File) {
            if (IO::ReadFile(location, &section->content) != NoError)
                return Error(file->line, "expected a readable file, cannot read \"" + location.ToUtf8() + "\"");
            section->fileName = name->value;
        }
        return true;
    }

    std::string source_;
    IO::Location base_;
    // Line and text of the latest problem, written by Error and read by Fail.
    Int32 errorLine_ = 0;
    std::string problem_;
};

}  // namespace

const char* ResourceTypeName(ResourceType type)
{
    for (const TypeWord& t : kTypeWords)
        if (t.type == type)
            return t.word;
    return "?";
}

// The pointer leads into sections, so adding or removing sections can invalidate it.
const ResourceSection* ResourceSet::Find(ResourceType type, Int32 id) const
{
    for (const ResourceSection& s : sections)
        if (s.type == type && s.id == id)
            return &s;
    return nullptr;
}

// Relative file names are resolved against baseFolder; sourceName serves only to start error
// messages. A null out fails without a message.
bool ParseResourceText(const std::string& text, const std::string& sourceName, const IO::Location& baseFolder,
                       ResourceSet* out, std::string* error)
{
    if (out == nullptr)
        return false;
    Parser parser(sourceName, baseFolder);
    return parser.Run(text, out, error);
}

// On failure *out keeps its earlier content.
bool ReadResourceFile(const IO::Location& file, ResourceSet* out, std::string* error)
{
    if (out == nullptr)
        return false;
    std::string text;
    if (IO::ReadFile(file, &text) != NoError) {
        if (error != nullptr)
            *error = file.ToUtf8() + ": cannot read the resource file";
        return false;
    }
    IO::Location folder = file;
    // Leaves the folder that holds the resource file, so the paths in it are relative to the file
    // and not to the working folder.
    folder.DeleteLastLocalName();
    ResourceSet set;
    if (!ParseResourceText(text, file.ToUtf8(), folder, &set, error))
        return false;
    // Set here because ParseResourceText knows the source only as a display name.
    set.sourceFile = file;
    *out = std::move(set);
    return true;
}

}  // namespace RS
