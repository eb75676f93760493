/*
 * Turns the state left by a scenario run into a plain text report or a JSON document, and gathers
 * the tile shapes that a drawing needs. Both reports read the same host, runner and result and go
 * through the same subjects in nearly the same order: steps, elements, tiles, links, journal,
 * leaks, calls and expectations. The text is meant for reading, so it rounds numbers, shortens
 * long parameter arrays and lists just the failed expectations; the JSON keeps more digits and
 * writes arrays and expectations in full. Element names come from a table built once at the start
 * of each function, and links to tiles are collected by one helper that the reports and the
 * drawing share.
 */
#include "scenario/RunReport.hpp"

#include <cstdio>
#include <map>
#include <sstream>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "GS/UniString.hpp"
#include "library/Libraries.hpp"
#include "scenario/ErrorCodeNames.hpp"
#include "scenario/ScenarioReader.hpp"

namespace host::scenario {

namespace {

// Six significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3, while 1234567 prints
// as 1.23457e+06. The longest result, such as -1.23457e-308, fits the buffer with room to spare.
std::string N(double d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", d);
    return buffer;
}

std::string P(Vec2 p) { return "(" + N(p.x) + ", " + N(p.y) + ")"; }

// Arrays start with their dimensions, so a 2 by 3 array of numbers reads "2x3: (1, 2, 3) (4, 5,
// 6)". Text arrays carry the same prefix, but their items follow in one flat run without row
// brackets. maxValues limits arrays only; a single value is printed whole.
std::string ParamText(const Param& p, std::size_t maxValues)
{
    if (p.type == API_ParString && !p.IsArray())
        return "\"" + GS::Utf16ToUtf8(p.text) + "\"";
    if (!p.IsArray())
        return N(p.number);
    std::string s = std::to_string(p.dim1) + "x" + std::to_string(p.dim2) + ":";
    if (p.type == API_ParString) {
        for (std::size_t i = 0; i < p.texts.size() && i < maxValues; ++i)
            s += " \"" + GS::Utf16ToUtf8(p.texts[i]) + "\"";
        return s + (p.texts.size() > maxValues ? " ..." : "");
    }
    // A second dimension of 0 counts as one column. With 0 columns, r * columns would stay 0 and
    // the row loop would not end.
    const std::size_t columns = p.dim2 > 0 ? static_cast<std::size_t>(p.dim2) : 1;
    // The limit is tested where a row starts, so a row once begun is printed to its end: with 7
    // columns and a limit of 60 the last row starts at value 56 and 63 values appear.
    for (std::size_t r = 0; r * columns < p.numbers.size() && r * columns < maxValues; ++r) {
        s += " (";
        // The second condition stops inside a last row that the stored values do not fill.
        for (std::size_t c = 0; c < columns && r * columns + c < p.numbers.size(); ++c)
            s += (c ? ", " : "") + N(p.numbers[r * columns + c]);
        s += ")";
    }
    return s + (p.numbers.size() > maxValues ? " ..." : "");
}

// The elements that link to a tile with a flag other than the tile's own back links, as "A (flag 2)".
struct Source {
    GS::Guid element;
    UInt32 flags = 0;
};

// Walks the links backwards from the tile, then asks for the flag of each pair in the forward
// direction, element to tile. The order of LinksTo is kept, and TileShapesForDrawing depends on it
// because it takes the first entry as the tile's face.
std::vector<Source> SourcesOf(const Host& host, const GS::Guid& tile)
{
    std::vector<Source> out;
    for (const GS::Guid& from : host.GetLinks().LinksTo(tile)) {
        UInt32 flags = 0;
        host.GetLinks().Flags(from, tile, &flags);
        out.push_back({from, flags});
    }
    return out;
}

// Names of elements, found once per report (a name costs a pass over the project otherwise).
class NameBook {
public:
    // The table is a snapshot: an element missing from it, or named later, goes through the slower
    // NameOf lookup instead.
    explicit NameBook(const ScenarioRunner& runner) : runner_(runner), names_(runner.Names()) {}
    std::string operator()(const GS::Guid& g) const
    {
        const auto it = names_.find(g);
        return it != names_.end() ? it->second : runner_.NameOf(g);
    }

private:
    // Held by reference for that fallback, so the runner must outlive the book.
    const ScenarioRunner& runner_;
    std::map<GS::Guid, std::string> names_;
};

// Fills up with spaces on the right and never shortens: a string already at the width comes back
// unchanged, with no gap after it. The width counts bytes, so a name with multi-byte characters
// gets fewer spaces than its visible length suggests.
std::string Pad(const std::string& s, std::size_t width) { return s.size() >= width ? s : s + std::string(width - s.size(), ' '); }

// Tries the element types one after another and returns from the first that matches. A type
// without a branch gives an empty description, so its report line ends after the type name.
std::string Describe(const Host& host, const NameBook& nameOf, const Element& e)
{
    if (const Wall* w = e.As<Wall>()) {
        std::string s = P(w->begin) + " -> " + P(w->end) + ", thickness " + N(w->thickness) + ", height " + N(w->height);
        // This and the following tests print a wall's property only when it departs from the plain
        // case, which keeps ordinary walls short. A wall 0.3 thick with face distance 0.15 shows
        // no face distance; with 0.1 it does. Comparing exactly works here because halving a
        // double of ordinary size loses nothing.
        if (w->faceDistance != w->thickness / 2)
            s += ", face distance " + N(w->faceDistance);
        if (w->flipped)
            s += ", flipped";
        if (w->baseOffset != 0)
            s += ", base offset " + N(w->baseOffset);
        if (w->arcAngle != 0)
            s += ", arc " + N(w->arcAngle);
        // Both angles are printed as soon as one differs from a right angle, so the reader can
        // tell which is which by position.
        if (w->firstSlantAngle != kRightAngle || w->secondSlantAngle != kRightAngle)
            s += ", slants " + N(w->firstSlantAngle) + "/" + N(w->secondSlantAngle);
        return s + ", story " + std::to_string(w->story);
    }
    if (const Opening* o = e.As<Opening>())
        return std::string(o->kind == OpeningKind::Door ? "door" : "window") + " in " + nameOf(o->owner) +
               " at " + N(o->position) + ", width " + N(o->width) + ", height " + N(o->height) + ", sill " +
               N(o->sillHeight);
    if (const Slab* s = e.As<Slab>()) {
        const Int32 contours = s->polygon.ContourCount();
        // Contour ends and coordinates are used from index 1, and a contour repeats its first
        // point at its end. A square outline fills coordinates 1 to 5, so its end index is 5 and
        // the count is 5 - 1 = 4 corners. A polygon without contours must not reach
        // contourEnds[1], hence the test.
        const Int32 corners = contours > 0 ? s->polygon.contourEnds[1] - 1 : 0;
        // The first contour is the outer one and the rest count as holes. The top is given as the
        // sum of level and offset, whereas the JSON report writes the two separately.
        return std::to_string(corners) + " corners from " + (s->polygon.CoordCount() > 0 ? P(s->polygon.coords[1]) : "?") +
               ", " + std::to_string(contours > 0 ? contours - 1 : 0) + " holes, " + std::to_string(s->polygon.arcs.size()) +
               " arcs, top " + N(s->level + s->topOffset) + ", thickness " + N(s->thickness) + ", story " +
               std::to_string(s->story);
    }
    if (const ObjectElement* o = e.As<ObjectElement>()) {
        // The part may be null when the index has no library part; the index is still printed,
        // without a name.
        const LibraryPart* part = host.GetLibraries().Part(o->libIndex);
        return "part " + std::to_string(o->libIndex) + (part ? " \"" + part->definition.name + "\"" : std::string()) +
               " at " + P(o->position) + ", angle " + N(o->angle) + ", level " + N(o->level) + ", A " + N(o->a) +
               " x B " + N(o->b) + ", story " + std::to_string(o->story);
    }
    if (const Roof* r = e.As<Roof>())
        return std::to_string(r->outline.size()) + " corners, pivot " + P(r->pivotBegin) + " -> " + P(r->pivotEnd) +
               ", pitch " + N(r->pitch) + ", level " + N(r->level) + ", story " + std::to_string(r->story);
    if (const Column* c = e.As<Column>())
        return "at " + P(c->position) + ", " + N(c->width) + " x " + N(c->depth) + ", height " + N(c->height) +
               ", story " + std::to_string(c->story);
    return {};
}

}  // namespace

// Every section is written even when empty, with its count or a word such as "none", so two
// reports can be compared section by section. The sections that show a count in their heading need
// it before their first line.
std::string FormatRunText(const RunReportInput& in)
{
    const Host& host = in.host;
    const ScenarioRunner& runner = in.runner;
    const Project& project = host.GetProject();
    const NameBook names(runner);
    const NameBook& nameOf = names;
    std::ostringstream out;
    out << "scenario " << in.scenario.file << ": host interface " << host.Interface() << ", "
        << (in.addOn.empty() ? std::string("no add-on") : "add-on " + in.addOn) << "\n";

    out << "steps (" << in.scenario.steps.size() << "):\n";
    for (const StepRecord& s : in.result.steps)
        out << "  " << s.place.step << " " << s.kind << ": " << s.what << "\n";

    // The column takes the longest name plus one space, and at least 6. If the longest name has 7
    // characters the width is 8, which leaves the gap that Pad itself does not guarantee.
    std::size_t width = 6;
    for (const GS::Guid& g : project.Elements())
        width = std::max(width, nameOf(g).size() + 1);
    out << "elements (" << project.ElementCount() << "):\n";
    for (const GS::Guid& g : project.Elements()) {
        // The pointer is used unchecked, which relies on Elements() listing just those elements
        // that Find can return.
        const Element* e = project.Find(g);
        out << "  " << Pad(nameOf(g), width) << Pad(ScenarioTypeName(e->Type()), 8) << Describe(host, names, *e)
            << "\n";
    }

    const std::vector<GS::Guid> tiles = runner.Tiles();
    out << "tiles (" << tiles.size() << "):\n";
    for (const GS::Guid& t : tiles) {
        std::string sources;
        for (const Source& s : SourcesOf(host, t))
            sources += (sources.empty() ? "" : ", ") + nameOf(s.element) + " (flag " + std::to_string(s.flags) + ")";
        out << "  " << nameOf(t) << " linked from " << (sources.empty() ? std::string("nothing") : sources) << "\n";
        // Each tile must be an object element of the project, since the result of Get is
        // dereferenced at once. The list is kept in a local so that it lives through the loop
        // below; a temporary could be gone before the first parameter is read.
        const ParamList params = runner.ParamsOfObject(*project.Get<ObjectElement>(t));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "kt_width" passes and "my_kt_width" does not. Other parameters are left out
        // of the report.
        for (const Param& p : params.Params())
            if (p.name.rfind("kt_", 0) == 0)
                out << "    " << p.name << " = " << ParamText(p, 60) << "\n";
    }

    // The lines go to a stream of their own because the heading, which comes first, needs the
    // count that is known only after the walk. The walk starts from the project's elements, so a
    // link shows up only if its source is one of them.
    std::size_t linkCount = 0;
    std::ostringstream links;
    for (const GS::Guid& from : project.Elements())
        for (const GS::Guid& to : host.GetLinks().LinksFrom(from)) {
            UInt32 flags = 0;
            host.GetLinks().Flags(from, to, &flags);
            links << "  " << nameOf(from) << " -> " << nameOf(to) << " flag " << flags << "\n";
            ++linkCount;
        }
    out << "links (" << linkCount << "):\n" << links.str();

    std::string observed;
    for (const GS::Guid& g : project.Elements())
        if (host.GetEvents().IsObserved(g))
            observed += (observed.empty() ? "" : ", ") + nameOf(g);
    out << "observed: " << (observed.empty() ? std::string("none") : observed) << "\n";

    const Journal& j = host.GetJournal();
    out << "report (" << j.Reports().size() << "):\n";
    for (const std::string& r : j.Reports())
        out << "  " << r << "\n";
    out << "alerts (" << j.Alerts().size() << "):\n";
    for (const AlertEntry& a : j.Alerts())
        out << "  \"" << a.text << "\" answered " << a.answer << "\n";
    out << "rubber lines: " << j.RubberLines().size() << "\n";
    for (const API_RubberLineRecord& r : j.RubberLines())
        out << "  (" << N(r.begin.x) << ", " << N(r.begin.y) << ") - (" << N(r.end.x) << ", " << N(r.end.y) << ")"
            << (r.lineKind == API_RubberLineThick ? " thick" : "") << "\n";
    out << "zooms (" << j.ZoomBoxes().size() << "):\n";
    for (const API_Box& b : j.ZoomBoxes())
        out << "  (" << N(b.xMin) << ", " << N(b.yMin) << ") - (" << N(b.xMax) << ", " << N(b.yMax) << ")\n";
    out << "addresses opened (" << j.WebAddresses().size() << "):\n";
    for (const std::string& a : j.WebAddresses())
        out << "  " << a << "\n";
    const std::vector<std::string> errors = j.Texts(JournalKind::HostError);
    out << "host errors (" << errors.size() << "):\n";
    for (const std::string& e : errors)
        out << "  " << e << "\n";
    // No line break is added after a leak text, so LeakReportText has to end with one for the next
    // heading to start on its own line.
    const std::string leaks = host.LeakReportText();
    out << "leaked handles: " << (leaks.empty() ? std::string("none\n") : "\n" + leaks);

    const auto calls = runner.CallCounts();
    out << "host calls (" << calls.size() << " operations):\n";
    for (const auto& c : calls)
        out << "  " << c.first << " " << c.second << "\n";

    // The number passed is derived by subtraction: 12 expectations with 2 failed give "10 passed,
    // 2 failed". Just the failed ones are listed below.
    const std::size_t failed = in.result.FailedExpectations();
    out << "expectations: " << in.result.expectations.size() - failed << " passed, " << failed << " failed\n";
    // The qualified name selects the Describe for a place in the scenario, not the one for
    // elements in the unnamed namespace above.
    for (const ExpectationOutcome& e : in.result.expectations)
        if (!e.passed)
            out << "  FAILED " << scenario::Describe(e.place) << e.message << "\n";
    // The error text appears only for a run that did not complete; the JSON report writes its
    // error member in both cases.
    if (!in.result.completed)
        out << "run stopped: " << in.result.error << "\n";
    out << "result: " << (in.result.Passed() ? "passed" : "FAILED") << "\n";
    return out.str();
}

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Passing the length spares a scan for the terminator and keeps a string whole even if it holds a
// NUL character.
void Str(Writer& w, const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); }
void Key(Writer& w, const char* k) { w.Key(k); }
// A point becomes a two-item array, [x, y]. The coordinates must be finite, because with its
// default flags the writer produces no value for NaN or infinity.
void Point(Writer& w, Vec2 p)
{
    w.StartArray();
    w.Double(p.x);
    w.Double(p.y);
    w.EndArray();
}

// Writes exactly one JSON value, as the writer expects after a key. A single parameter becomes a
// string or number; an array becomes an array of rows even when it has one column, so three values
// with dim2 of 1 give [[1], [2], [3]]. Unlike ParamText it has no limit on the number of values
// and groups texts in rows too.
void ParamJson(Writer& w, const Param& p)
{
    if (p.type == API_ParString && !p.IsArray()) {
        Str(w, GS::Utf16ToUtf8(p.text));
        return;
    }
    if (!p.IsArray()) {
        w.Double(p.number);
        return;
    }
    // As in ParamText, at least one column is needed for the row loop to advance.
    const std::size_t columns = p.dim2 > 0 ? static_cast<std::size_t>(p.dim2) : 1;
    w.StartArray();
    const std::size_t count = p.type == API_ParString ? p.texts.size() : p.numbers.size();
    // Values are stored row after row: with 3 columns, index 4 is row 1, column 1. The count comes
    // from the stored values and not from dim1, so 5 values in 3 columns give a full row and a
    // second row of two.
    for (std::size_t r = 0; r * columns < count; ++r) {
        w.StartArray();
        for (std::size_t c = 0; c < columns && r * columns + c < count; ++c) {
            if (p.type == API_ParString)
                Str(w, GS::Utf16ToUtf8(p.texts[r * columns + c]));
            else
                w.Double(p.numbers[r * columns + c]);
        }
        w.EndArray();
    }
    w.EndArray();
}

// Writes one complete object: the members common to all elements, then those of the matching type,
// then the observed state. An element of a type without a branch still gets the common members.
// Keys and values must alternate strictly, so a new member needs both calls, and a branch must
// close each array it opens.
void ElementJson(Writer& w, const Host& host, const ScenarioRunner& runner, const NameBook& nameOf, const Element& e)
{
    w.StartObject();
    Key(w, "name");
    Str(w, nameOf(e.guid));
    Key(w, "id");
    // An element without an id gets null, which a reader can tell apart from an id that is text.
    if (const std::string id = runner.IdOf(e.guid); !id.empty())
        Str(w, id);
    else
        w.Null();
    Key(w, "guid");
    Str(w, e.guid.ToString());
    Key(w, "type");
    Str(w, ScenarioTypeName(e.Type()));
    if (const Wall* x = e.As<Wall>()) {
        Key(w, "begin"); Point(w, x->begin);
        Key(w, "end"); Point(w, x->end);
        Key(w, "thickness"); w.Double(x->thickness);
        Key(w, "faceDistance"); w.Double(x->faceDistance);
        Key(w, "flipped"); w.Bool(x->flipped);
        Key(w, "height"); w.Double(x->height);
        Key(w, "baseOffset"); w.Double(x->baseOffset);
        Key(w, "story"); w.Int(x->story);
        Key(w, "firstSlantAngle"); w.Double(x->firstSlantAngle);
        Key(w, "secondSlantAngle"); w.Double(x->secondSlantAngle);
        Key(w, "arcAngle"); w.Double(x->arcAngle);
    } else if (const Opening* o = e.As<Opening>()) {
        Key(w, "owner"); Str(w, nameOf(o->owner));
        Key(w, "kind"); Str(w, o->kind == OpeningKind::Door ? "door" : "window");
        Key(w, "position"); w.Double(o->position);
        Key(w, "width"); w.Double(o->width);
        Key(w, "height"); w.Double(o->height);
        Key(w, "sillHeight"); w.Double(o->sillHeight);
    } else if (const Slab* s = e.As<Slab>()) {
        Key(w, "contours");
        w.StartArray();
        // The points are those returned by FacetHostPolygon, whereas the text report counts
        // corners from the polygon's own contour ends, so the two corner counts need not agree for
        // a slab with arcs.
        for (const auto& ring : FacetHostPolygon(s->polygon)) {
            w.StartArray();
            for (Vec2 p : ring)
                Point(w, p);
            w.EndArray();
        }
        w.EndArray();
        Key(w, "arcs"); w.Uint(static_cast<unsigned>(s->polygon.arcs.size()));
        Key(w, "level"); w.Double(s->level);
        Key(w, "topOffset"); w.Double(s->topOffset);
        Key(w, "thickness"); w.Double(s->thickness);
        Key(w, "story"); w.Int(s->story);
    } else if (const ObjectElement* ob = e.As<ObjectElement>()) {
        Key(w, "libIndex"); w.Int(ob->libIndex);
        // The member is left out when the index has no library part, so a reader of the JSON must
        // treat it as optional.
        if (const LibraryPart* part = host.GetLibraries().Part(ob->libIndex)) {
            Key(w, "part");
            Str(w, part->definition.name);
        }
        Key(w, "a"); w.Double(ob->a);
        Key(w, "b"); w.Double(ob->b);
        Key(w, "position"); Point(w, ob->position);
        Key(w, "angle"); w.Double(ob->angle);
        Key(w, "level"); w.Double(ob->level);
        Key(w, "story"); w.Int(ob->story);
        Key(w, "tile"); w.Bool(runner.IsTile(e.guid));
    } else if (const Roof* r = e.As<Roof>()) {
        Key(w, "outline");
        w.StartArray();
        for (Vec2 p : r->outline)
            Point(w, p);
        w.EndArray();
        Key(w, "pivotBegin"); Point(w, r->pivotBegin);
        Key(w, "pivotEnd"); Point(w, r->pivotEnd);
        Key(w, "pitch"); w.Double(r->pitch);
        Key(w, "thickness"); w.Double(r->thickness);
        Key(w, "level"); w.Double(r->level);
        Key(w, "story"); w.Int(r->story);
    } else if (const Column* c = e.As<Column>()) {
        Key(w, "position"); Point(w, c->position);
        Key(w, "width"); w.Double(c->width);
        Key(w, "depth"); w.Double(c->depth);
        Key(w, "angle"); w.Double(c->angle);
        Key(w, "height"); w.Double(c->height);
        Key(w, "baseOffset"); w.Double(c->baseOffset);
        Key(w, "story"); w.Int(c->story);
    }
    Key(w, "observed");
    w.Bool(host.GetEvents().IsObserved(e.guid));
    w.EndObject();
}

// key: an array of one object per item, its members written by fields(item).
template <typename Items, typename Fields>
void ObjectArray(Writer& w, const char* key, const Items& items, Fields fields)
{
    // The callback receives the item alone and writes through the writer it captured, which must
    // be this same one. It should write whole key and value pairs and leave closed whatever it
    // opens, because the object is closed right after it returns. No items give an empty array.
    Key(w, key);
    w.StartArray();
    for (const auto& item : items) {
        w.StartObject();
        fields(item);
        w.EndObject();
    }
    w.EndArray();
}

void Strings(Writer& w, const char* key, const std::vector<std::string>& items)
{
    Key(w, key);
    w.StartArray();
    for (const std::string& s : items)
        Str(w, s);
    w.EndArray();
}

}  // namespace

// Builds the whole document in memory and returns it as one string. The outer object stays open
// from here to the end, so the order of the blocks below is the order of its members.
std::string FormatRunJson(const RunReportInput& in)
{
    const Host& host = in.host;
    const ScenarioRunner& runner = in.runner;
    const Project& project = host.GetProject();
    const NameBook names(runner);
    const NameBook& nameOf = names;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    // The writer cuts off further decimals instead of rounding them: 0.1234567899 becomes
    // 0.123456789.
    w.SetMaxDecimalPlaces(9);
    w.StartObject();
    Key(w, "scenario"); Str(w, in.scenario.file);
    Key(w, "interface"); w.Int(host.Interface());
    Key(w, "addOn");
    if (in.addOn.empty())
        w.Null();
    else
        Str(w, in.addOn);
    Key(w, "completed"); w.Bool(in.result.completed);
    Key(w, "error"); Str(w, in.result.error);
    Key(w, "passed"); w.Bool(in.result.Passed());

    ObjectArray(w, "steps", in.result.steps, [&](const StepRecord& s) {
        Key(w, "step"); w.Int(s.place.step);
        Key(w, "kind"); Str(w, s.kind);
        Key(w, "what"); Str(w, s.what);
    });

    Key(w, "elements");
    w.StartArray();
    for (const GS::Guid& g : project.Elements())
        ElementJson(w, host, runner, names, *project.Find(g));
    w.EndArray();

    Key(w, "tiles");
    w.StartArray();
    for (const GS::Guid& t : runner.Tiles()) {
        w.StartObject();
        Key(w, "name"); Str(w, nameOf(t));
        Key(w, "guid"); Str(w, t.ToString());
        ObjectArray(w, "linkedFrom", SourcesOf(host, t), [&](const Source& s) {
            Key(w, "element"); Str(w, nameOf(s.element));
            Key(w, "flag"); w.Uint(s.flags);
        });
        Key(w, "parameters");
        // Parameters become members named after themselves, so their names must differ within a
        // tile for the object to have no duplicates, which ReadJson would refuse.
        w.StartObject();
        const ParamList params = runner.ParamsOfObject(*project.Get<ObjectElement>(t));
        for (const Param& p : params.Params())
            if (p.name.rfind("kt_", 0) == 0) {
                Key(w, p.name.c_str());
                ParamJson(w, p);
            }
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();

    Key(w, "links");
    w.StartArray();
    for (const GS::Guid& from : project.Elements())
        for (const GS::Guid& to : host.GetLinks().LinksFrom(from)) {
            UInt32 flags = 0;
            host.GetLinks().Flags(from, to, &flags);
            w.StartObject();
            Key(w, "from"); Str(w, nameOf(from));
            Key(w, "to"); Str(w, nameOf(to));
            Key(w, "flag"); w.Uint(flags);
            w.EndObject();
        }
    w.EndArray();

    const Journal& j = host.GetJournal();
    Strings(w, "reports", j.Reports());
    ObjectArray(w, "alerts", j.Alerts(), [&](const AlertEntry& a) {
        Key(w, "text"); Str(w, a.text);
        Key(w, "answer"); w.Int(a.answer);
    });
    ObjectArray(w, "rubberLines", j.RubberLines(), [&](const API_RubberLineRecord& r) {
        Key(w, "kind"); w.Int(r.lineKind);
        // Rubber lines keep their z coordinate here, while the text report shows x and y only.
        Key(w, "begin"); w.StartArray(); w.Double(r.begin.x); w.Double(r.begin.y); w.Double(r.begin.z); w.EndArray();
        Key(w, "end"); w.StartArray(); w.Double(r.end.x); w.Double(r.end.y); w.Double(r.end.z); w.EndArray();
    });
    Key(w, "zooms");
    w.StartArray();
    for (const API_Box& b : j.ZoomBoxes()) {
        // Each box is a flat array in the order xMin, yMin, xMax, yMax.
        w.StartArray(); w.Double(b.xMin); w.Double(b.yMin); w.Double(b.xMax); w.Double(b.yMax); w.EndArray();
    }
    w.EndArray();
    Strings(w, "addressesOpened", j.WebAddresses());
    Strings(w, "hostErrors", j.Texts(JournalKind::HostError));
    ObjectArray(w, "leakedHandles", host.LeakReport(), [&](const LeakedHandle& l) {
        Key(w, "operation"); Str(w, l.operation);
        Key(w, "bytes"); w.Int(l.size);
    });
    Key(w, "calls");
    // The counts form one object keyed by operation name, not an array, so a test can look up an
    // operation directly; this needs each name to occur once.
    w.StartObject();
    for (const auto& c : runner.CallCounts()) {
        Key(w, c.first.c_str());
        w.Uint(c.second);
    }
    w.EndObject();
    // Passed expectations are included as well, each with its step and the line in the scenario
    // text where it stands.
    ObjectArray(w, "expectations", in.result.expectations, [&](const ExpectationOutcome& e) {
        Key(w, "step"); w.Int(e.place.step);
        Key(w, "line"); w.Int(e.place.text.line);
        Key(w, "passed"); w.Bool(e.passed);
        Key(w, "message"); Str(w, e.message);
    });
    w.EndObject();
    // The size is taken from the buffer, and the added line break lets the document end as a
    // complete text line.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// Returns the shapes in the order of Tiles(), but the result can be shorter than that list because
// tiles without a shape are skipped; indices in the two must not be matched. As in the reports,
// each tile has to be an object element of the project.
std::vector<svg::TileShape> TileShapesForDrawing(const Host& host, const ScenarioRunner& runner)
{
    std::vector<svg::TileShape> shapes;
    const Project& project = host.GetProject();
    const NameBook nameOf(runner);
    for (const GS::Guid& t : runner.Tiles()) {
        const Element* e = project.Find(t);
        const ParamList params = runner.ParamsOfObject(*e->As<ObjectElement>());
        auto shape = svg::TileShapeOf(*e, &params);
        if (!shape)
            continue;
        // The first element linking to the tile names its face; the tile's own back link runs the
        // other way and is not among these.
        const std::vector<Source> sources = SourcesOf(host, t);
        // A tile that nothing links to is still drawn; its face and label stay as TileShapeOf set
        // them.
        if (!sources.empty()) {
            const Source& s = sources.front();
            // Element and flag together form the key, so tiles linked from one element with the
            // same flag share a face, while flags 2 and 3 of that element give two different
            // faces.
            shape->face = s.element.ToString() + "/" + std::to_string(s.flags);
            // The linking element may be absent from the project; the label then says "element" in
            // place of its type.
            const Element* src = project.Find(s.element);
            shape->faceLabel = std::string(src ? ScenarioTypeName(src->Type()) : "element") + " " +
                               nameOf(s.element) + ", link flag " + std::to_string(s.flags);
        }
        // The shape is moved out as the last use, after its face has been filled in.
        shapes.push_back(std::move(*shape));
    }
    return shapes;
}

}  // namespace host::scenario
