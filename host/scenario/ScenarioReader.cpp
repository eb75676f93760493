/*
 * Turns scenario text into a Scenario, or into one error that carries its place. LoadScenarioFile
 * reads the bytes and ParseScenario parses the JSON, then a Reader walks the tree top down,
 * wrapping each object in an Obj that remembers which members were asked for. The first problem
 * throws a Failure, which stops the walk and becomes the load's error, so nothing half read is
 * handed back. The Reader shares a table of element ids and the current step number across the
 * walk, so the project is read before the steps and the steps in order. ApplyChange later runs the
 * same field reader over an element's current values.
 */
#include "scenario/ScenarioReader.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/ElementEvent.hpp"
#include "ACAPI/HostTable.hpp"
#include "ACAPI/Palette.hpp"
#include "ACAPI/ProjectEvent.hpp"
#include "model/BodyMaker.hpp"
#include "model/Project.hpp"
#include "model/WallGeometry.hpp"
#include "scenario/ErrorCodeNames.hpp"

namespace host::scenario {

std::string Describe(const SourcePlace& place)
{
    std::string s = place.file.empty() ? "<scenario>" : place.file;
    if (place.text.Known())
        s += ":" + std::to_string(place.text.line) + ":" + std::to_string(place.text.column);
    std::string where;
    if (place.step > 0)
        where = "step " + std::to_string(place.step);
    // The space before the bracket is needed only when a step number stands in front of it.
    if (!place.path.empty())
        where += (where.empty() ? "(" : " (") + place.path + ")";
    if (!where.empty())
        s += ": " + where;
    return s + ": ";
}

std::string ScenarioError::Format() const { return Describe(place) + message; }

namespace {

constexpr double kPi = 3.14159265358979323846;

// The table is searched in both directions, name to type and type to name. A type added here also
// has to be added to the switches in Fields and DefaultOf, and to the messages that spell out the
// type names.
struct NamedType {
    const char* name;
    ElementType type;
};
constexpr NamedType kTypeNames[] = {
    {"wall", ElementType::Wall},     {"opening", ElementType::Opening}, {"slab", ElementType::Slab},
    {"object", ElementType::Object}, {"roof", ElementType::Roof},       {"column", ElementType::Column},
};

// Thrown inside the reader; becomes the load's error.
struct Failure {
    SourcePlace place;
    std::string message;
};

// Ten significant digits keep messages readable: 0.1 prints as 0.1 and not with its binary
// rounding tail. The longest result, with sign, point and a three-digit exponent, is 17
// characters, so the buffer has room to spare.
std::string FormatNumber(double d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", d);
    return buffer;
}

// Words the second half of an "expected ..., found ..." message. A long string is cut to its first
// 40 bytes and marked with dots so that one bad value cannot swamp the message. Arrays and objects
// are named by kind, without their content.
std::string Found(const JsonValue& v)
{
    switch (v.kind) {
    case JsonValue::Kind::Null: return "found null";
    case JsonValue::Kind::Bool: return v.boolean ? "found true" : "found false";
    case JsonValue::Kind::Number: return "found " + FormatNumber(v.number);
    case JsonValue::Kind::String: {
        std::string t = v.text.size() > 40 ? v.text.substr(0, 40) + "..." : v.text;
        return "found \"" + t + "\"";
    }
    case JsonValue::Kind::Array: return "found an array";
    case JsonValue::Kind::Object: return "found an object";
    }
    return "found ?";
}

std::string Join(const std::vector<std::string>& names)
{
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s += (i ? ", " : "") + names[i];
    return s;
}

// A constraint on a number: what a message calls it and the test.
struct Check {
    // A noun phrase, because Expected puts "expected " in front of it and the found value behind
    // it.
    const char* expected;
    // A plain function pointer, so the tests below are lambdas without captures and can use
    // constants such as kPi but no values of the run.
    bool (*ok)(double);
};
// Accepts any number as far as the test goes; Reader::Number still refuses infinities and NaN
// before a value gets through.
const Check kAny{"a number", [](double) { return true; }};
const Check kPositive{"a number > 0", [](double d) { return d > 0.0; }};
const Check kNonNegative{"a number >= 0", [](double d) { return d >= 0.0; }};
// Both ends are shut out: 0 and pi are refused, while pi/2 passes.
const Check kSlant{"an angle in radians between 0 and pi (exclusive)", [](double d) { return d > 0.0 && d < kPi; }};
const Check kArc{"an angle in radians between -2 pi and 2 pi (exclusive)",
                 [](double d) { return std::fabs(d) < 2.0 * kPi; }};
// A flat pitch of 0 is accepted and pi/2, about 1.57, is not. A pitch written in degrees, such as
// 45, is therefore refused with a message that asks for radians.
const Check kPitch{"an angle in radians from 0 up to pi/2 (exclusive)", [](double d) { return d >= 0.0 && d < kPi / 2.0; }};

// The two classes need each other: Obj holds a Reader for its checks and messages, and Reader's
// methods create Obj values. The Obj bodies that call the Reader therefore stand after the Reader
// class.
class Reader;

// One JSON object being read: every member must be asked for before Done(), which refuses the
// members nobody asked for and names the ones that are allowed.
class Obj {
public:
    // Refuses a value that is not a JSON object, so the other methods can look up members without
    // testing the kind again. The text in what is used in messages, such as "a link" in "missing
    // "flag" in a link".
    Obj(Reader& reader, const JsonValue& value, std::string path, const std::string& what);

    // Asking is what makes a member allowed, whether or not it is present. A branch that accepts a
    // member must ask for it before Done(), even if it ignores the value, as is done for
    // "comment".
    const JsonValue* Opt(const std::string& name);
    // Gives a reference that is good as long as the JSON tree lives; a missing member throws a
    // Failure placed at the whole object, since there is no value to point at.
    const JsonValue& Req(const std::string& name);
    bool Has(const std::string& name) const { return value_.Find(name) != nullptr; }
    std::string Path(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
    const std::string& PathOf() const { return path_; }
    const JsonValue& Value() const { return value_; }
    void Done();

    // Reads an optional member into `out` (unchanged when absent); true when present.
    bool Num(const std::string& name, double& out, const Check& check = kAny);
    // The method hides the type of the same name inside this class, which is why the parameter is
    // written with a leading "::".
    bool Int16(const std::string& name, ::Int16& out);
    bool Flag(const std::string& name, bool& out);
    bool Point(const std::string& name, Vec2& out);
    bool Text(const std::string& name, std::string& out);

private:
    // The reader and the JSON value are held by reference, so an Obj must not outlive either. Here
    // each one is a local of the method that reads that object.
    Reader& reader_;
    const JsonValue& value_;
    std::string path_;
    std::string what_;
    // Names in the order they were asked for. One name can stand here twice, for example when a
    // required member is first demanded and then read; Done() removes the repeats before it lists
    // them.
    std::vector<std::string> asked_;
};

// Holds what one walk of one file gathers: the declared ids and the step being read. The ids pile
// up as elements are read, so each file gets a new Reader; reusing one would report the second
// file's ids as duplicates.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Stamps the place with the step number at the moment of the call, so step_ has to be right
    // before anything in a step is read.
    SourcePlace Place(const JsonValue& v, const std::string& path) const { return {file_, v.place, path, step_}; }
    [[noreturn]] void Fail(const JsonValue& at, const std::string& path, const std::string& message) const
    {
        throw Failure{Place(at, path), message};
    }
    // Fail and Expected do not return. Methods such as Param and OperationName rely on that: they
    // end in a call to Expected and have no return value for the failing case.
    [[noreturn]] void Expected(const JsonValue& at, const std::string& path, const std::string& expected) const
    {
        Fail(at, path, "expected " + expected + ", " + Found(at));
    }

    double Number(const JsonValue& v, const std::string& path, const Check& check = kAny) const
    {
        if (v.kind != JsonValue::Kind::Number)
            Expected(v, path, check.expected);
        // The finite test comes first because the checks do not all exclude infinity: kAny and
        // kPositive would both let it through.
        if (!std::isfinite(v.number) || !check.ok(v.number))
            Expected(v, path, check.expected);
        return v.number;
    }
    // Checks the range before the caller narrows the result, so the casts to Int16, Int32 and
    // UInt32 in this class do not cut off digits. Both ends are allowed: a range from 1 to 3 takes
    // 1, 2 and 3.
    Int64 Integer(const JsonValue& v, const std::string& path, Int64 min, Int64 max) const
    {
        const std::string expected = "an integer from " + std::to_string(min) + " to " + std::to_string(max);
        if (v.kind != JsonValue::Kind::Number || !v.integral || v.integer < min || v.integer > max)
            Expected(v, path, expected);
        return v.integer;
    }
    bool Bool(const JsonValue& v, const std::string& path) const
    {
        if (v.kind != JsonValue::Kind::Bool)
            Expected(v, path, "true or false");
        return v.boolean;
    }
    // An empty string is refused unless the caller passes false for nonEmpty, which only the text
    // of a report, alert or message expectation does.
    std::string String(const JsonValue& v, const std::string& path, bool nonEmpty = true) const
    {
        if (v.kind != JsonValue::Kind::String || (nonEmpty && v.text.empty()))
            Expected(v, path, nonEmpty ? "a non-empty string" : "a string");
        return v.text;
    }
    const std::vector<JsonValue>& Array(const JsonValue& v, const std::string& path, const std::string& of) const
    {
        if (v.kind != JsonValue::Kind::Array)
            Expected(v, path, "an array of " + of);
        return v.items;
    }
    // Takes two numbers, or three when allowZ is set. Without the third number z keeps the value
    // that a new Vec3 has. Each coordinate is read with its own path, so a bad y is reported at
    // "...[1]" and not at the point as a whole.
    Vec3 Point3(const JsonValue& v, const std::string& path, bool allowZ) const
    {
        const char* expected = allowZ ? "a point [x, y] or [x, y, z]" : "a point [x, y]";
        if (v.kind != JsonValue::Kind::Array || v.items.size() < 2 || v.items.size() > (allowZ ? 3u : 2u))
            Expected(v, path, expected);
        Vec3 p;
        p.x = Number(v.items[0], path + "[0]");
        p.y = Number(v.items[1], path + "[1]");
        if (v.items.size() == 3)
            p.z = Number(v.items[2], path + "[2]");
        return p;
    }
    Vec2 Point2(const JsonValue& v, const std::string& path) const
    {
        const Vec3 p = Point3(v, path, false);
        return {p.x, p.y};
    }

    // --- Ids ---------------------------------------------------------------------------------------
    void Declare(const JsonValue& at, const std::string& path, const std::string& id, ElementType type)
    {
        if (ids_.count(id))
            Fail(at, path, "duplicate element id \"" + id + "\"; expected an id not used before");
        ids_[id] = type;
        order_.push_back(id);
    }
    // When applying a change during a run the ids were checked already and are the runner's to resolve.
    void AllowAnyIds() { trustIds_ = true; }

    // Serves both to test that an id exists and to learn its type; callers that only need the test
    // ignore the result. Because ids are declared while reading, an element can be named only
    // after the place where it is defined.
    ElementType TypeOfId(const JsonValue& at, const std::string& path, const std::string& id) const
    {
        // The answer Wall is chosen because the one caller that looks at it in this mode is the
        // "owner" of an opening, which must be a wall. With another answer each change of an owner
        // during a run would be refused.
        if (trustIds_)
            return ElementType::Wall;
        const auto it = ids_.find(id);
        if (it == ids_.end()) {
            // Lists the first twelve ids in the order they were declared, then dots if there are
            // more: with 15 ids, the first 12 are named.
            std::string known = order_.empty() ? "no element has an id yet" : "expected one of: ";
            for (std::size_t i = 0; i < order_.size() && i < 12; ++i)
                known += (i ? ", " : "") + order_[i];
            if (order_.size() > 12)
                known += ", ...";
            Fail(at, path, "unknown element id \"" + id + "\"; " +
                               (order_.empty() ? known : known + " (ids of the project or of earlier add steps)"));
        }
        return it->second;
    }

    // A string gives a direct reference and an object a linked one. In both forms the id is
    // checked here, but whether the named element has a link at that index can only be told during
    // the run.
    ElementRef Ref(const JsonValue& v, const std::string& path)
    {
        ElementRef ref;
        ref.place = Place(v, path);
        if (v.kind == JsonValue::Kind::String) {
            ref.id = String(v, path);
            TypeOfId(v, path, ref.id);
            return ref;
        }
        if (v.kind != JsonValue::Kind::Object)
            Expected(v, path, "an element id or {\"linkedFrom\": id, \"index\": n}");
        Obj o(*this, v, path, "an element reference");
        const JsonValue& from = o.Req("linkedFrom");
        ref.linkedFrom = String(from, o.Path("linkedFrom"));
        TypeOfId(from, o.Path("linkedFrom"), ref.linkedFrom);
        // Left out, the index stays 0, which is the first linked element.
        if (const JsonValue* i = o.Opt("index"))
            ref.index = static_cast<Int32>(Integer(*i, o.Path("index"), 0, 1000000));
        o.Flag("tilesOnly", ref.tilesOnly);
        o.Done();
        return ref;
    }
    // A linked element is taken to be an object, because its real type is not known before the
    // run; ApplyChange compares the type again at that point. For a direct reference the lookup
    // cannot miss, as Ref has already refused unknown ids.
    ElementType TypeOfRef(const ElementRef& ref) const
    {
        return ref.IsLinked() ? ElementType::Object : ids_.at(ref.id);
    }

    // --- Elements ----------------------------------------------------------------------------------
    std::vector<ParamValue> Parameters(const JsonValue& v, const std::string& path) const
    {
        if (v.kind != JsonValue::Kind::Object)
            Expected(v, path, "an object of parameter names and values");
        std::vector<ParamValue> out;
        for (const JsonMember& m : v.members) {
            const std::string p = path + "." + m.name;
            // The length is counted in bytes and must stay below the capacity. The Failure is
            // built by hand so that it points at the member's own place, where its name stands,
            // and not at its value.
            if (m.name.empty() || m.name.size() >= static_cast<std::size_t>(API_AddParNameCapacity))
                throw Failure{SourcePlace{file_, m.place, p, step_},
                              "expected a parameter name of 1 to " + std::to_string(API_AddParNameCapacity - 1) +
                                  " bytes"};
            out.push_back(Param(m.name, m.value, p));
        }
        return out;
    }
    // Turns one JSON value into a parameter by its kind. True becomes the number 1 and false 0, so
    // a switch parameter can be written either way. Null and objects are refused. The same method
    // reads the value that a parameter expectation compares with.
    ParamValue Param(const std::string& name, const JsonValue& v, const std::string& path) const
    {
        ParamValue pv;
        pv.name = name;
        switch (v.kind) {
        case JsonValue::Kind::Number:
            pv.number = Number(v, path);
            return pv;
        case JsonValue::Kind::Bool:
            pv.number = v.boolean ? 1.0 : 0.0;
            return pv;
        case JsonValue::Kind::String:
            if (v.text.size() >= static_cast<std::size_t>(API_AddParTextCapacity))
                Expected(v, path, "a text shorter than " + std::to_string(API_AddParTextCapacity) + " characters");
            pv.kind = ParamValue::Kind::Text;
            pv.text = v.text;
            return pv;
        case JsonValue::Kind::Array: {
            pv.kind = ParamValue::Kind::Array;
            // The first item decides the form for the whole array. [1, 2, 3] is one row of three
            // columns; [[1, 2], [3, 4]] is two rows of two with the values 1, 2, 3, 4. A mix is
            // refused: after a first row a plain number fails in Array, and after a first number a
            // row fails in Number.
            const bool rowsGiven = !v.items.empty() && v.items[0].kind == JsonValue::Kind::Array;
            if (!rowsGiven) {
                // An empty list becomes an array of 0 rows and 0 columns, not one row without
                // columns.
                pv.rows = v.items.empty() ? 0 : 1;
                for (std::size_t i = 0; i < v.items.size(); ++i)
                    pv.values.push_back(Number(v.items[i], path + "[" + std::to_string(i) + "]"));
                pv.columns = static_cast<Int32>(pv.values.size());
                return pv;
            }
            for (std::size_t r = 0; r < v.items.size(); ++r) {
                const std::string rp = path + "[" + std::to_string(r) + "]";
                const auto& row = Array(v.items[r], rp, "numbers (a row)");
                // From the second row on, columns holds the length of the first row, so rows of
                // unequal length are caught here. The first row has nothing to be compared with;
                // if it is empty, the next test refuses it.
                if (r > 0 && static_cast<Int32>(row.size()) != pv.columns)
                    Expected(v.items[r], rp, "a row of " + std::to_string(pv.columns) + " numbers like the first");
                if (row.empty())
                    Expected(v.items[r], rp, "a row of at least one number");
                pv.columns = static_cast<Int32>(row.size());
                for (std::size_t c = 0; c < row.size(); ++c)
                    pv.values.push_back(Number(row[c], rp + "[" + std::to_string(c) + "]"));
            }
            pv.rows = static_cast<Int32>(v.items.size());
            return pv;
        }
        default: Expected(v, path, "a number, true or false, a string, or an array of numbers");
        }
    }

    // Reads the outline and its holes into the input form of MakeHostPolygon and lets
    // ValidateHostPolygon judge the result. In the file each contour repeats its first point at
    // the end, while the input form does not hold the repeat. A contour is either a bare array of
    // points or an object that can add arcs.
    HostPolygon Contours(const JsonValue& v, const std::string& path)
    {
        const auto& items = Array(v, path, "contours (the outline, then its holes)");
        if (items.empty())
            Expected(v, path, "at least one contour");
        std::vector<ContourInput> contours;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const std::string cp = path + "[" + std::to_string(k) + "]";
            const JsonValue& c = items[k];
            // Both forms meet in this pointer and its path, so the checks of the points below are
            // written once and still name the right place.
            const JsonValue* points = &c;
            std::string pointsPath = cp;
            ContourInput input;
            if (c.kind == JsonValue::Kind::Object) {
                Obj o(*this, c, cp, "a contour");
                points = &o.Req("points");
                pointsPath = o.Path("points");
                if (const JsonValue* arcs = o.Opt("arcs")) {
                    const auto& list = Array(*arcs, o.Path("arcs"), "[edge, angle] pairs");
                    for (std::size_t i = 0; i < list.size(); ++i) {
                        const std::string ap = o.Path("arcs") + "[" + std::to_string(i) + "]";
                        if (list[i].kind != JsonValue::Kind::Array || list[i].items.size() != 2)
                            Expected(list[i], ap, "[edge, angle]: the 0-based index of the edge's first point and the signed angle");
                        const Int64 edge = Integer(list[i].items[0], ap + "[0]", 0, 1000000);
                        // The sign of the angle is kept. The edge index can only be compared with
                        // the number of points after the points are read, which happens further
                        // down.
                        const double angle = Number(list[i].items[1], ap + "[1]", kArc);
                        input.arcs.emplace_back(static_cast<Int32>(edge), angle);
                    }
                }
                o.Done();
            } else if (c.kind != JsonValue::Kind::Array) {
                Expected(c, cp, "a contour: an array of points or {\"points\": [...], \"arcs\": [...]}");
            }
            const auto& pts = Array(*points, pointsPath, "points [x, y]");
            for (std::size_t i = 0; i < pts.size(); ++i)
                input.points.push_back(Point2(pts[i], pointsPath + "[" + std::to_string(i) + "]"));
            // Four is the least for a triangle, because the repeated first point counts. A square
            // is written with five points.
            if (input.points.size() < 4)
                Expected(*points, pointsPath, "a closed contour of at least three points and the first repeated, " +
                                                  std::to_string(input.points.size()) + " points");
            const Vec2 first = input.points.front(), last = input.points.back();
            if (Distance(first, last) > 1e-9)
                Fail(pts.back(), pointsPath + "[" + std::to_string(pts.size() - 1) + "]",
                     "contour " + std::to_string(k + 1) + " is not closed: expected its last point to repeat its first (" +
                         FormatNumber(first.x) + ", " + FormatNumber(first.y) + "), found (" + FormatNumber(last.x) +
                         ", " + FormatNumber(last.y) + ")");
            // Drops the repeat before the arcs are checked, so the number of points equals the
            // number of edges. A square leaves 4 points and edges 0 to 3, where edge 3 runs back
            // to the first point; an arc on edge 4 is refused.
            input.points.pop_back();
            for (const auto& arc : input.arcs)
                if (arc.first >= static_cast<Int32>(input.points.size()))
                    Fail(*points, pointsPath, "an arc names edge " + std::to_string(arc.first) +
                                                  "; expected an edge index below " + std::to_string(input.points.size()));
            contours.push_back(std::move(input));
        }
        // Checks on the polygon as a whole come last, when all contours are read. A failure is
        // placed at the whole "contours" array, since the validator returns a text and no
        // position.
        HostPolygon polygon = MakeHostPolygon(contours);
        if (const std::string m = ValidateHostPolygon(polygon); !m.empty())
            Fail(v, path, "expected a valid slab polygon: " + m);
        return polygon;
    }

    // Reads the values of one element type from `o` into `data` and `extras`. With `full`, the
    // members that every element of the type needs are required.
    void Fields(Obj& o, ElementType type, ElementData& data, ElementSpec& extras, bool full)
    {
        // Only demands that the member exists; the value is read by the call that follows. In a
        // change nothing is demanded, so {"height": 3} alone is a full set of new values for a
        // wall.
        auto need = [&](const char* name) {
            if (full)
                o.Req(name);
        };
        switch (type) {
        case ElementType::Wall: {
            Wall& w = std::get<Wall>(data);
            need("begin");
            need("end");
            o.Point("begin", w.begin);
            o.Point("end", w.end);
            o.Num("thickness", w.thickness, kPositive);
            o.Num("faceDistance", w.faceDistance, kNonNegative);
            o.Flag("flipped", w.flipped);
            o.Num("height", w.height, kPositive);
            o.Num("baseOffset", w.baseOffset);
            o.Int16("story", w.story);
            o.Num("firstSlantAngle", w.firstSlantAngle, kSlant);
            o.Num("secondSlantAngle", w.secondSlantAngle, kSlant);
            o.Num("arcAngle", w.arcAngle, kArc);
            return;
        }
        case ElementType::Opening: {
            Opening& op = std::get<Opening>(data);
            need("owner");
            // The owner goes to extras as a scenario id, because the element it names has no guid
            // at reading time. TrialBuild shows the step that follows: the id is looked up and
            // written to the opening's owner.
            if (const JsonValue* owner = o.Opt("owner")) {
                extras.ownerId = String(*owner, o.Path("owner"));
                if (TypeOfId(*owner, o.Path("owner"), extras.ownerId) != ElementType::Wall)
                    Expected(*owner, o.Path("owner"), "the id of a wall");
            }
            if (const JsonValue* kind = o.Opt("kind")) {
                const std::string k = String(*kind, o.Path("kind"));
                if (k != "window" && k != "door")
                    Expected(*kind, o.Path("kind"), "\"window\" or \"door\"");
                op.kind = k == "door" ? OpeningKind::Door : OpeningKind::Window;
                // A new door stands on the floor unless "sillHeight" is given, so this has to come
                // before that member is read below. A change of kind to door leaves the sill
                // height as it is.
                if (full && op.kind == OpeningKind::Door)
                    op.sillHeight = 0.0;
            }
            need("position");
            o.Num("position", op.position);
            o.Num("width", op.width, kPositive);
            o.Num("height", op.height, kPositive);
            o.Num("sillHeight", op.sillHeight, kNonNegative);
            return;
        }
        case ElementType::Slab: {
            Slab& s = std::get<Slab>(data);
            need("contours");
            if (const JsonValue* c = o.Opt("contours"))
                s.polygon = Contours(*c, o.Path("contours"));
            o.Num("level", s.level);
            o.Num("topOffset", s.topOffset);
            o.Num("thickness", s.thickness, kPositive);
            o.Int16("story", s.story);
            return;
        }
        case ElementType::Object: {
            ObjectElement& ob = std::get<ObjectElement>(data);
            const JsonValue* part = o.Opt("part");
            const JsonValue* index = o.Opt("libIndex");
            // A new object must name its library part in exactly one way. A change may name none
            // and keep the part it has, but naming both is refused by the next test.
            if (full && (part == nullptr) == (index == nullptr))
                Fail(o.Value(), o.PathOf(),
                     "expected exactly one of \"part\" (a library part's name or unique id) and \"libIndex\"");
            if (part && index)
                Fail(*index, o.Path("libIndex"), "expected either \"part\" or \"libIndex\", not both");
            if (part) {
                extras.part = String(*part, o.Path("part"));
                // The two ways to name a part exclude each other, so setting one clears the other.
                // Otherwise a change from an index to a name would leave the old index standing
                // beside the new name.
                ob.libIndex = 0;
            }
            if (index) {
                ob.libIndex = static_cast<Int32>(Integer(*index, o.Path("libIndex"), 1, 1000000));
                extras.part.clear();
            }
            // The sizes are written twice: into the element, and into extras as a sign that the
            // file gave them. Without that sign nobody could tell a given size from the element's
            // default.
            double a = 0.0, b = 0.0;
            if (o.Num("a", a, kPositive))
                extras.a = ob.a = a;
            if (o.Num("b", b, kPositive))
                extras.b = ob.b = b;
            need("position");
            o.Point("position", ob.position);
            o.Num("angle", ob.angle);
            o.Num("level", ob.level);
            o.Int16("story", ob.story);
            if (const JsonValue* p = o.Opt("parameters"))
                extras.parameters = Parameters(*p, o.Path("parameters"));
            return;
        }
        case ElementType::Roof: {
            Roof& r = std::get<Roof>(data);
            need("outline");
            need("pivotBegin");
            need("pivotEnd");
            if (const JsonValue* outline = o.Opt("outline")) {
                const auto& pts = Array(*outline, o.Path("outline"), "points [x, y]");
                // In a change the outline already holds the current points; without the clear the
                // new ones would be added behind them.
                r.outline.clear();
                for (std::size_t i = 0; i < pts.size(); ++i)
                    r.outline.push_back(Point2(pts[i], o.Path("outline") + "[" + std::to_string(i) + "]"));
                // Unlike a slab contour, the repeat at the end is optional here. A triangle may be
                // given with three points or with four, and both end as three; two points plus a
                // repeat leave two and are refused.
                if (r.outline.size() > 1 && Distance(r.outline.front(), r.outline.back()) <= 1e-9)
                    r.outline.pop_back();  // a closing repeat is allowed, as for slabs
                if (r.outline.size() < 3)
                    Expected(*outline, o.Path("outline"), "at least three distinct points");
            }
            o.Point("pivotBegin", r.pivotBegin);
            o.Point("pivotEnd", r.pivotEnd);
            o.Num("pitch", r.pitch, kPitch);
            o.Num("thickness", r.thickness, kPositive);
            o.Num("level", r.level);
            o.Int16("story", r.story);
            return;
        }
        case ElementType::Column: {
            Column& c = std::get<Column>(data);
            need("position");
            o.Point("position", c.position);
            o.Num("width", c.width, kPositive);
            o.Num("depth", c.depth, kPositive);
            o.Num("angle", c.angle);
            o.Num("height", c.height, kPositive);
            o.Num("baseOffset", c.baseOffset);
            o.Int16("story", c.story);
            return;
        }
        }
    }

    // Gives a variant that holds the right type with its default values, which Fields needs before
    // it can write any member.
    static ElementData DefaultOf(ElementType type)
    {
        switch (type) {
        case ElementType::Wall: return Wall{};
        case ElementType::Opening: return Opening{};
        case ElementType::Slab: return Slab{};
        case ElementType::Object: return ObjectElement{};
        case ElementType::Roof: return Roof{};
        case ElementType::Column: return Column{};
        }
        return Wall{};
    }

    // The checks of the element as a whole that need no other element.
    static std::string Validate(const ElementData& data)
    {
        if (const Wall* w = std::get_if<Wall>(&data))
            return ValidateWall(*w);
        if (const Slab* s = std::get_if<Slab>(&data))
            return ValidateSlab(*s);
        if (const Roof* r = std::get_if<Roof>(&data))
            return ValidateRoof(*r);
        if (const Column* c = std::get_if<Column>(&data))
            return ValidateColumn(*c);
        return {};
    }

    ElementSpec Element(const JsonValue& v, const std::string& path)
    {
        Obj o(*this, v, path, "an element");
        ElementSpec spec;
        spec.place = Place(v, path);
        // Asked for and ignored, so that Done() accepts a remark in the file.
        o.Opt("comment");
        const JsonValue& idValue = o.Req("id");
        const std::string id = String(idValue, o.Path("id"));
        const JsonValue& typeValue = o.Req("type");
        const auto type = ElementTypeOfName(String(typeValue, o.Path("type")));
        if (!type)
            Expected(typeValue, o.Path("type"), "one of wall, opening, slab, object, roof, column");
        spec.id = id;
        spec.data = DefaultOf(*type);
        Fields(o, *type, spec.data, spec, true);
        o.Done();
        if (const std::string m = Validate(spec.data); !m.empty())
            Fail(v, path, "expected a valid " + std::string(ScenarioTypeName(*type)) + ": " + m);
        // Declared last, after the element's own fields are read. An opening therefore cannot name
        // itself as its owner, and an owner always stands before its openings, which TrialBuild
        // depends on.
        Declare(idValue, o.Path("id"), id, *type);
        return spec;
    }

    // --- Project -----------------------------------------------------------------------------------
    ScenarioProject ProjectOf(const JsonValue& v, const std::string& path)
    {
        Obj o(*this, v, path, "the project");
        ScenarioProject project;
        o.Opt("comment");
        if (const JsonValue* s = o.Opt("stories")) {
            Obj so(*this, *s, o.Path("stories"), "the story list");
            StoryList list;
            if (const JsonValue* first = so.Opt("first"))
                list.first = static_cast<::Int16>(Integer(*first, so.Path("first"), -100, 100));
            const JsonValue& levels = so.Req("levels");
            const auto& items = Array(levels, so.Path("levels"), "story levels (numbers, rising)");
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string lp = so.Path("levels") + "[" + std::to_string(i) + "]";
                const double level = Number(items[i], lp);
                // An equal level is refused as well: 0, 3, 3 fails at the third entry.
                if (i > 0 && !(level > list.levels.back()))
                    Expected(items[i], lp, "a level above the one before (" + FormatNumber(list.levels.back()) + ")");
                list.levels.push_back(level);
            }
            // The stories run from first to first + count - 1, and 0 must be among them. First -2
            // with 2 levels covers -2 and -1, the sum is 0 and it is refused; with 3 levels the
            // sum is 1 and it passes. An empty list fails too, since a first of 0 gives the sum 0.
            if (list.first > 0 || list.first + static_cast<Int64>(items.size()) <= 0)
                Fail(*s, o.Path("stories"), "expected stories that include story 0: first " + std::to_string(list.first) +
                                                " with " + std::to_string(items.size()) + " levels");
            so.Done();
            project.stories = list;
        }
        if (const JsonValue* libs = o.Opt("libraries")) {
            const auto& items = Array(*libs, o.Path("libraries"), "library folder paths");
            for (std::size_t i = 0; i < items.size(); ++i)
                project.libraries.push_back(String(items[i], o.Path("libraries") + "[" + std::to_string(i) + "]"));
        }
        if (const JsonValue* els = o.Opt("elements")) {
            const auto& items = Array(*els, o.Path("elements"), "elements");
            for (std::size_t i = 0; i < items.size(); ++i)
                project.elements.push_back(Element(items[i], o.Path("elements") + "[" + std::to_string(i) + "]"));
        }
        if (const JsonValue* links = o.Opt("links")) {
            const auto& items = Array(*links, o.Path("links"), "links {\"from\": id, \"to\": id, \"flag\": n}");
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string lp = o.Path("links") + "[" + std::to_string(i) + "]";
                Obj lo(*this, items[i], lp, "a link");
                LinkSpec link;
                link.place = Place(items[i], lp);
                const JsonValue& from = lo.Req("from");
                link.from = String(from, lo.Path("from"));
                TypeOfId(from, lo.Path("from"), link.from);
                const JsonValue& to = lo.Req("to");
                link.to = String(to, lo.Path("to"));
                TypeOfId(to, lo.Path("to"), link.to);
                if (link.from == link.to)
                    Expected(to, lo.Path("to"), "another element than \"from\"");
                link.flag = static_cast<UInt32>(Integer(lo.Req("flag"), lo.Path("flag"), 0, UINT32_MAX));
                // Two links with the same ends are refused even when their flags differ. The pair
                // the other way round, from B to A, counts as another link and is allowed.
                for (const LinkSpec& other : project.links)
                    if (other.from == link.from && other.to == link.to)
                        Fail(items[i], lp, "expected one link from \"" + link.from + "\" to \"" + link.to + "\", found two");
                lo.Done();
                project.links.push_back(link);
            }
        }
        if (const JsonValue* observed = o.Opt("observed")) {
            const auto& items = Array(*observed, o.Path("observed"), "element ids");
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string ip = o.Path("observed") + "[" + std::to_string(i) + "]";
                const std::string id = String(items[i], ip);
                TypeOfId(items[i], ip, id);
                project.observed.push_back(id);
            }
        }
        o.Done();
        // Runs after Done(), so a misspelled member is reported as such and not as a failure of
        // the model that it caused.
        TrialBuild(project);
        return project;
    }

    // Builds the project once in a scratch model, so that what only the whole project can tell (a
    // story that does not exist, an opening that does not fit its wall) is found before the run.
    void TrialBuild(const ScenarioProject& project) const
    {
        Project trial;
        if (project.stories) {
            const EditResult r = trial.SetStories(project.stories->first, project.stories->levels);
            // A bad story list is reported by path alone, as the scenario's own data does not keep
            // a text position for it.
            if (!r.Ok())
                throw Failure{SourcePlace{file_, {}, "project.stories", 0}, "expected a valid story list: " + r.message};
        }
        std::map<std::string, GS::Guid> guids;
        for (const ElementSpec& spec : project.elements) {
            // Works on a copy, because the owner is filled in with a guid of the scratch project,
            // which must not get into the scenario.
            ElementData data = spec.data;
            // The lookup succeeds because Element accepts an owner only if it was declared
            // earlier, and the elements were stored and are added in that same order.
            if (Opening* op = std::get_if<Opening>(&data))
                op->owner = guids.at(spec.ownerId);
            const EditResult r = trial.Add(std::move(data));
            if (!r.Ok())
                throw Failure{spec.place, "the host refuses this " + std::string(ScenarioTypeName(TypeOf(spec.data))) +
                                              ": " + r.message};
            guids[spec.id] = r.guid;
        }
    }

    // --- Steps -------------------------------------------------------------------------------------
    std::vector<ElementRef> Refs(const JsonValue& v, const std::string& path)
    {
        const auto& items = Array(v, path, "element ids");
        std::vector<ElementRef> refs;
        for (std::size_t i = 0; i < items.size(); ++i)
            refs.push_back(Ref(items[i], path + "[" + std::to_string(i) + "]"));
        return refs;
    }

    // The name in "step" picks the branch, and each branch asks for the members it knows. The
    // shared Done() at the end then refuses what belongs to another kind, such as "item" in a
    // select step.
    Step StepOf(const JsonValue& v, const std::string& path)
    {
        Obj o(*this, v, path, "a step");
        Step step;
        step.place = Place(v, path);
        o.Opt("comment");
        const JsonValue& kindValue = o.Req("step");
        step.kind = String(kindValue, o.Path("step"));
        const std::string& k = step.kind;
        if (k == "select") {
            step.action = SelectStep{Refs(o.Req("ids"), o.Path("ids"))};
        } else if (k == "menu") {
            MenuStep m;
            m.menu = static_cast<Int32>(Integer(o.Req("menu"), o.Path("menu"), INT32_MIN, INT32_MAX));
            m.item = static_cast<UInt32>(Integer(o.Req("item"), o.Path("item"), 1, 1000));
            step.action = m;
        } else if (k == "palette") {
            PaletteStep p;
            if (const JsonValue* size = o.Opt("size")) {
                // The button is asked for here only to refuse it beside a size. In the other
                // branch no size is present, so a button becomes required.
                if (o.Opt("button") != nullptr)
                    Expected(*size, o.Path("size"), "either a button or a size, not both");
                const std::string sp = o.Path("size");
                const auto& wh = Array(*size, sp, "[width, height] in pixels");
                if (wh.size() != 2)
                    Expected(*size, sp, "[width, height] in pixels");
                p.size = std::make_pair(static_cast<Int16>(Integer(wh[0], sp + "[0]", 1, 32767)),
                                        static_cast<Int16>(Integer(wh[1], sp + "[1]", 1, 32767)));
            } else {
                // A string is a caption and a number an index from 0. The one not given keeps its
                // mark of absence: an empty caption or index -1.
                const JsonValue& b = o.Req("button");
                if (b.kind == JsonValue::Kind::String)
                    p.caption = String(b, o.Path("button"));
                else if (b.kind == JsonValue::Kind::Number)
                    p.index = static_cast<Int32>(Integer(b, o.Path("button"), 0, 1000));
                else
                    Expected(b, o.Path("button"), "a button's caption or its 0-based index");
            }
            step.action = p;
        } else if (k == "settings") {
            // Whatever is left out stays unset, which means "not changed in the dialog". An empty
            // "part" is refused, so the tool's current part is kept by leaving the member out.
            SettingsAnswer s;
            o.Flag("accept", s.accept);
            o.Text("part", s.part);
            double a = 0.0, b = 0.0;
            if (o.Num("a", a, kPositive))
                s.a = a;
            if (o.Num("b", b, kPositive))
                s.b = b;
            if (const JsonValue* p = o.Opt("parameters"))
                s.parameters = Parameters(*p, o.Path("parameters"));
            step.action = s;
        } else if (k == "alert") {
            AlertAnswer a;
            if (const JsonValue* b = o.Opt("button"))
                a.button = static_cast<Int32>(Integer(*b, o.Path("button"), 1, 3));
            step.action = a;
        } else if (k == "folder") {
            FolderAnswer f;
            const JsonValue* p = o.Opt("path");
            const JsonValue* c = o.Opt("cancel");
            // The comparison is true when both are absent and when both are present, so one test
            // covers both mistakes. The dialog and point steps use the same form.
            if ((p == nullptr) == (c == nullptr))
                Fail(v, path, "expected exactly one of \"path\" (the folder chosen) and \"cancel\": true");
            if (p)
                f.folder = String(*p, o.Path("path"));
            // "cancel": false says neither what to choose nor to cancel, so it is refused. After
            // "cancel": true the folder stays unset, which is how a cancel is stored.
            if (c && !Bool(*c, o.Path("cancel")))
                Expected(*c, o.Path("cancel"), "true (or give \"path\")");
            step.action = f;
        } else if (k == "dialog") {
            ModalAnswer m;
            const JsonValue* item = o.Opt("item");
            const JsonValue* cancel = o.Opt("cancel");
            if ((item == nullptr) == (cancel == nullptr))
                Fail(v, path, "expected exactly one of \"item\" (the dialog item clicked) and \"cancel\": true");
            if (item)
                m.item = static_cast<::Int16>(Integer(*item, o.Path("item"), 1, 32767));
            if (cancel && !Bool(*cancel, o.Path("cancel")))
                Expected(*cancel, o.Path("cancel"), "true (or give \"item\")");
            step.action = m;
        } else if (k == "point") {
            PointAnswer pa;
            if (const JsonValue* p = o.Opt("path")) {
                const auto& items = Array(*p, o.Path("path"), "points");
                for (std::size_t i = 0; i < items.size(); ++i)
                    pa.path.push_back(Point3(items[i], o.Path("path") + "[" + std::to_string(i) + "]", true));
            }
            const JsonValue* click = o.Opt("click");
            const JsonValue* cancel = o.Opt("cancel");
            if ((click == nullptr) == (cancel == nullptr))
                Fail(v, path, "expected exactly one of \"click\": [x, y] and \"cancel\": true");
            if (click)
                pa.click = Point3(*click, o.Path("click"), true);
            if (cancel && !Bool(*cancel, o.Path("cancel")))
                Expected(*cancel, o.Path("cancel"), "true (or give \"click\")");
            step.action = pa;
        } else if (k == "change") {
            ChangeStep c;
            c.ref = Ref(o.Req("id"), o.Path("id"));
            c.type = TypeOfRef(c.ref);
            const JsonValue& set = o.Req("set");
            c.fieldsPlace = Place(set, o.Path("set"));
            {
                Obj fo(*this, set, o.Path("set"), std::string("the new values of ") + ScenarioTypeName(c.type));
                // A rehearsal against default values that are then thrown away: it finds wrong
                // names, types and ranges now, before the run. The element is not validated as a
                // whole, because its other values are known only when the step comes.
                ElementData scratch = DefaultOf(c.type);
                ElementSpec extras;
                Fields(fo, c.type, scratch, extras, false);
                fo.Done();
            }
            // Keeps the JSON itself and not the values read from it, so that ApplyChange can tell
            // which members were given. It is a copy, since the parsed tree is gone once
            // ParseScenario returns.
            c.fields = set;
            step.action = std::move(c);
        } else if (k == "add") {
            // Also declares the new element's id, so later steps can name it and earlier ones
            // cannot.
            step.action = AddStep{Element(o.Req("element"), o.Path("element"))};
        } else if (k == "delete") {
            step.action = DeleteStep{Refs(o.Req("ids"), o.Path("ids"))};
        } else if (k == "undo") {
            UndoStep u;
            if (const JsonValue* t = o.Opt("times"))
                u.times = static_cast<Int32>(Integer(*t, o.Path("times"), 1, 1000));
            step.action = u;
        } else if (k == "event") {
            step.action = EventOf(o);
        } else if (k == "fault") {
            step.action = FaultOf(o, v, path);
        } else if (k == "expect") {
            step.action = ExpectStep{ExpectationOf(o, v, path)};
        } else {
            Expected(kindValue, o.Path("step"),
                     "one of select, menu, palette, settings, alert, folder, dialog, point, change, add, delete, "
                     "undo, event, fault, expect");
        }
        o.Done();
        return step;
    }

    // Accepts a name from the table or any number that fits 32 bits. Numbers are not compared with
    // the table, so a scenario can send a code that has no name here; an unknown name is refused
    // with the list of known ones.
    UInt32 CodeOf(const JsonValue& v, const std::string& path, const std::vector<std::pair<const char*, UInt32>>& names,
                  const std::string& what)
    {
        std::vector<std::string> list;
        for (const auto& n : names)
            list.push_back(n.first);
        if (v.kind == JsonValue::Kind::String) {
            for (const auto& n : names)
                if (v.text == n.first)
                    return n.second;
            Expected(v, path, what + ": one of " + Join(list) + ", or its number");
        }
        return static_cast<UInt32>(Integer(v, path, 0, UINT32_MAX));
    }

    // Both "kind" and "code" are required for each event. "id" is asked for only with an element
    // event, so on the other kinds it is refused as an unknown field.
    EventStep EventOf(Obj& o)
    {
        EventStep e;
        const JsonValue& kind = o.Req("kind");
        const std::string k = String(kind, o.Path("kind"));
        const JsonValue& code = o.Req("code");
        if (k == "element") {
            e.kind = EventStep::Kind::Element;
            e.code = CodeOf(code, o.Path("code"),
                            {{"created", API_ElemEventCreated},
                             {"copied", API_ElemEventCopied},
                             {"changed", API_ElemEventChanged},
                             {"edited", API_ElemEventEdited},
                             {"removed", API_ElemEventRemoved},
                             {"undone", API_ElemEventUndone},
                             {"redone", API_ElemEventRedone},
                             {"updateInPlace", API_ElemEventUpdateInPlace}},
                            "an element event");
            e.ref = Ref(o.Req("id"), o.Path("id"));
        } else if (k == "project") {
            e.kind = EventStep::Kind::Project;
            e.code = CodeOf(code, o.Path("code"),
                            {{"new", API_ProjectNew},
                             {"opened", API_ProjectOpened},
                             {"saved", API_ProjectSaved},
                             {"closing", API_ProjectClosing},
                             {"closed", API_ProjectClosed},
                             {"quitting", API_ProjectQuitting}},
                            "a project event");
        } else if (k == "palette") {
            e.kind = EventStep::Kind::PaletteMessage;
            e.code = CodeOf(code, o.Path("code"),
                            {{"close", API_PaletteClose},
                             {"hide", API_PaletteHide},
                             {"show", API_PaletteShow},
                             {"disable", API_PaletteDisableItems},
                             {"enable", API_PaletteEnableItems},
                             {"open", API_PaletteOpen},
                             {"isVisible", API_PaletteIsVisible}},
                            "a palette message");
        } else if (k == "selection") {
            e.kind = EventStep::Kind::SelectionChanged;
            // This event has no codes of its own, so 0 is the one value accepted.
            e.code = static_cast<UInt32>(Integer(code, o.Path("code"), 0, 0));
        } else {
            Expected(kind, o.Path("kind"), "one of element, project, palette, selection");
        }
        return e;
    }

    // Compares with the names in the host's own operation table, so an operation added there is
    // accepted without a change here. A misspelling is refused at reading time; otherwise a fault
    // would never strike and a count of calls would stay 0.
    std::string OperationName(const JsonValue& v, const std::string& path) const
    {
        const std::string name = String(v, path);
        for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i)
            if (name == ACAPI::GetHostOperationName(ACAPI::OperationAt(i)))
                return name;
        Expected(v, path, "the name of a host operation (\"HostCreateElement\")");
    }

    FaultStep FaultOf(Obj& o, const JsonValue& v, const std::string& path)
    {
        FaultStep f;
        bool clear = false;
        // "clear": false is the same as leaving it out: the fault must then be described in full.
        o.Flag("clear", clear);
        f.clear = clear;
        // All four are asked for before the branch, so that beside "clear": true they get the
        // message below and not the one for unknown fields.
        const JsonValue* op = o.Opt("operation");
        const JsonValue* error = o.Opt("error");
        const JsonValue* at = o.Opt("at");
        const JsonValue* from = o.Opt("from");
        if (clear) {
            if (op || error || at || from)
                Fail(v, path, "expected nothing else with \"clear\": true (it removes every fault)");
            return f;
        }
        if (!op)
            Fail(v, path, "missing \"operation\" in a fault");
        f.operation = OperationName(*op, o.Path("operation"));
        if (!error)
            Fail(v, path, "expected \"error\": an APIERR_ name or a number");
        if (error->kind == JsonValue::Kind::String) {
            const auto code = ErrorCodeOfName(error->text);
            // A name that stands for 0 is refused along with unknown names, because a fault with
            // code 0 would be no error.
            if (!code || *code == 0)
                Expected(*error, o.Path("error"), "the name of a host error code (\"APIERR_GENERAL\")");
            f.error = *code;
        } else {
            // The range covers both ways of writing a 32-bit code, signed and unsigned. -1 and
            // 4294967295 pass through UInt32 to the same bits and so give the same error.
            const Int64 n = Integer(*error, o.Path("error"), INT32_MIN, UINT32_MAX);
            if (n == 0)
                Expected(*error, o.Path("error"), "a non-zero error code");
            f.error = static_cast<GSErrCode>(static_cast<UInt32>(n));
        }
        if ((at == nullptr) == (from == nullptr))
            Fail(v, path, "expected exactly one of \"at\" (fail that call only) and \"from\" (fail every call from then on)");
        const JsonValue& n = at ? *at : *from;
        // Both forms give the number of the call at which the fault begins; onward tells them
        // apart. "at": 3 fails the third call alone, "from": 3 the third and those after it.
        f.call = static_cast<UInt32>(Integer(n, o.Path(at ? "at" : "from"), 1, 100000000));
        f.onward = from != nullptr;
        return f;
    }

    // The member that names the kind also carries the main value: a count, a text, a parameter
    // name or a truth value. The members read afterwards depend on that kind, so "flag" beside
    // "tiles" is refused as unknown.
    Expectation ExpectationOf(Obj& o, const JsonValue& v, const std::string& path)
    {
        using K = Expectation::Kind;
        static const std::pair<const char*, K> kinds[] = {
            {"tiles", K::Tiles},       {"elements", K::Elements}, {"links", K::Links},
            {"report", K::Report},     {"alert", K::Alert},       {"message", K::Message},
            {"parameter", K::Parameter}, {"selected", K::Selected}, {"calls", K::Calls},
            {"observed", K::Observed}, {"leakedHandles", K::LeakedHandles},
        };
        Expectation e;
        const JsonValue* which = nullptr;
        std::string whichName;
        std::vector<std::string> names;
        for (const auto& kv : kinds) {
            names.push_back(kv.first);
            // Each kind is looked up, also after a match, so that a second one is noticed. With
            // "links" and "report" in one step the loop keeps "links" and fails at "report". Table
            // order decides which two are named, not the order in the file.
            if (const JsonValue* x = o.Opt(kv.first)) {
                if (which)
                    Fail(*x, o.Path(kv.first), "expected one expectation per step, found \"" + whichName + "\" and \"" +
                                                   kv.first + "\"");
                which = x;
                whichName = kv.first;
                e.kind = kv.second;
            }
        }
        if (!which)
            Fail(v, path, "expected one of " + Join(names));
        const std::string wp = o.Path(whichName);
        auto count = [&](const JsonValue& x, const std::string& p) { e.count = Integer(x, p, 0, INT64_MAX / 2); };
        // With required set, a missing "of" is an error; otherwise the expectation is left without
        // an element and covers the whole project.
        auto of = [&](bool required) {
            if (const JsonValue* x = required ? &o.Req("of") : o.Opt("of"))
                e.of = Ref(*x, o.Path("of"));
        };
        switch (e.kind) {
        case K::Tiles:
            count(*which, wp);
            of(false);
            break;
        case K::Elements:
            count(*which, wp);
            if (const JsonValue* t = o.Opt("type")) {
                e.type = ElementTypeOfName(String(*t, o.Path("type")));
                if (!e.type)
                    Expected(*t, o.Path("type"), "one of wall, opening, slab, object, roof, column");
            }
            break;
        case K::Links:
            count(*which, wp);
            of(true);
            if (const JsonValue* f = o.Opt("flag"))
                e.flag = static_cast<UInt32>(Integer(*f, o.Path("flag"), 0, UINT32_MAX));
            break;
        case K::Report:
        case K::Alert:
        case K::Message:
            // An empty text is allowed here. The count is optional and stays unset when absent, so
            // "at least one" and "exactly n" remain different cases.
            e.text = String(*which, wp, false);
            if (const JsonValue* c = o.Opt("count"))
                count(*c, o.Path("count"));
            break;
        case K::Parameter: {
            e.name = String(*which, wp);
            of(true);
            // The value is read in the same way as a parameter of an element, so true is compared
            // as 1 and a list as rows and columns.
            e.value = Param(e.name, o.Req("value"), o.Path("value"));
            o.Num("tolerance", e.tolerance, kNonNegative);
            break;
        }
        case K::Selected:
        case K::LeakedHandles:
            count(*which, wp);
            break;
        case K::Calls:
            count(*which, wp);
            e.operation = OperationName(o.Req("operation"), o.Path("operation"));
            break;
        case K::Observed:
            e.truth = Bool(*which, wp);
            of(true);
            break;
        }
        return e;
    }

    // --- The file ----------------------------------------------------------------------------------
    Scenario ScenarioOf(const JsonValue& root)
    {
        Scenario s;
        s.file = file_;
        Obj o(*this, root, "", "a scenario");
        o.Opt("comment");
        o.Text("name", s.name);
        if (const JsonValue* i = o.Opt("interface")) {
            const Int64 n = Integer(*i, "interface", 26, 28);
            // The range above still lets 27 through, which is not an interface that can be chosen.
            if (n != 26 && n != 28)
                Expected(*i, "interface", "26 or 28");
            s.hostInterface = static_cast<int>(n);
        }
        if (const JsonValue* p = o.Opt("project"))
            s.project = ProjectOf(*p, "project");
        const JsonValue& steps = o.Req("steps");
        const auto& items = Array(steps, "steps", "steps");
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Set before the step is read, because places take the number from here. Messages
            // count steps from 1 and paths from 0, so "steps[0]" belongs to step 1.
            step_ = static_cast<int>(i) + 1;
            s.steps.push_back(StepOf(items[i], "steps[" + std::to_string(i) + "]"));
        }
        // Back to 0 before Done(), or an unknown field of the scenario itself would be reported as
        // part of the last step.
        step_ = 0;
        o.Done();
        return s;
    }

    const std::string& File() const { return file_; }
    // Public because Obj::Done() reads it for its message and ApplyChange sets it to the step
    // whose change it applies. 0 means outside the steps.
    int step_ = 0;

private:
    std::string file_;
    std::map<std::string, ElementType> ids_;
    // The ids again in order of declaration, since the map sorts them by name and the message
    // about an unknown id lists them as the file does.
    std::vector<std::string> order_;
    // Once set, TypeOfId accepts each id without a lookup and ids_ can stay empty. The file's
    // first reading leaves it off.
    bool trustIds_ = false;
};

Obj::Obj(Reader& reader, const JsonValue& value, std::string path, const std::string& what)
    : reader_(reader), value_(value), path_(std::move(path)), what_(what)
{
    if (value.kind != JsonValue::Kind::Object)
        reader_.Expected(value, path_, what + " (a JSON object)");
}

const JsonValue* Obj::Opt(const std::string& name)
{
    asked_.push_back(name);
    return value_.Find(name);
}

const JsonValue& Obj::Req(const std::string& name)
{
    if (const JsonValue* v = Opt(name))
        return *v;
    reader_.Fail(value_, path_, "missing \"" + name + "\" in " + what_);
}

// Compares the object's members with the names that were asked for and throws at the first one
// left over. It must come after the last Opt or Req, since a member asked for later would be
// refused here. The list of allowed names depends on the branch taken, so it fits the kind of step
// or element at hand.
void Obj::Done()
{
    for (const JsonMember& m : value_.members) {
        bool known = false;
        for (const std::string& a : asked_)
            known = known || a == m.name;
        if (known)
            continue;
        std::vector<std::string> allowed;
        for (const std::string& a : asked_) {
            bool seen = false;
            for (const std::string& b : allowed)
                seen = seen || a == b;
            // "comment" is accepted where it was asked for but is not offered as a suggestion.
            if (!seen && a != "comment")
                allowed.push_back(a);
        }
        throw Failure{SourcePlace{reader_.File(), m.place, Path(m.name), reader_.step_},
                      "unknown field \"" + m.name + "\" in " + what_ + "; expected one of: " + Join(allowed)};
    }
}

bool Obj::Num(const std::string& name, double& out, const Check& check)
{
    const JsonValue* v = Opt(name);
    if (v)
        out = reader_.Number(*v, Path(name), check);
    return v != nullptr;
}

bool Obj::Int16(const std::string& name, ::Int16& out)
{
    const JsonValue* v = Opt(name);
    // The range is symmetric, so -32768 is refused although the type could hold it.
    if (v)
        out = static_cast<::Int16>(reader_.Integer(*v, Path(name), -32767, 32767));
    return v != nullptr;
}

bool Obj::Flag(const std::string& name, bool& out)
{
    const JsonValue* v = Opt(name);
    if (v)
        out = reader_.Bool(*v, Path(name));
    return v != nullptr;
}

bool Obj::Point(const std::string& name, Vec2& out)
{
    const JsonValue* v = Opt(name);
    if (v)
        out = reader_.Point2(*v, Path(name));
    return v != nullptr;
}

bool Obj::Text(const std::string& name, std::string& out)
{
    const JsonValue* v = Opt(name);
    if (v)
        out = reader_.String(*v, Path(name));
    return v != nullptr;
}

// Cuts at the last slash: "runs/a.json" gives "runs", "a.json" gives "." and "/a.json" gives "/".
// The last case is kept apart because cutting there would leave an empty text.
std::string FolderOf(const std::string& file)
{
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
}

}  // namespace

std::optional<ElementType> ElementTypeOfName(const std::string& name)
{
    for (const NamedType& t : kTypeNames)
        if (name == t.name)
            return t.type;
    return std::nullopt;
}

// The text points into the constant table, so it stays good for the whole run and must not be
// freed.
const char* ScenarioTypeName(ElementType type)
{
    for (const NamedType& t : kTypeNames)
        if (t.type == type)
            return t.name;
    return "?";
}

// Failures of the Reader end here and become the load's error, so a caller tests the result and
// need not catch them. On an error the scenario is left unset. The file name is used for messages
// and for the folder; this function does not open it.
ScenarioLoad ParseScenario(const std::string& text, const std::string& file)
{
    ScenarioLoad load;
    const JsonReadResult json = ReadJson(text);
    if (!json.ok) {
        load.error = {SourcePlace{file, json.errorPlace, "", 0}, json.error};
        return load;
    }
    Reader reader(file);
    try {
        Scenario s = reader.ScenarioOf(json.root);
        s.folder = FolderOf(file);
        load.scenario = std::move(s);
    } catch (const Failure& f) {
        load.error = {f.place, f.message};
    }
    return load;
}

ScenarioLoad LoadScenarioFile(const std::string& path)
{
    // Binary mode hands over the bytes as they are, without changing line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScenarioLoad load;
        load.error = {SourcePlace{path, {}, "", 0}, "cannot open the scenario file"};
        return load;
    }
    std::string text;
    char buffer[65536];
    // The last block is usually short: read() then reports failure although bytes arrived, so the
    // count is tested too. A file of 100000 bytes gives 65536, then 34464 with a failed read, then
    // 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops at most one block past the limit, so a huge file is not taken into memory whole.
        // The text read so far still goes to ParseScenario.
        if (text.size() > kMaxJsonBytes)
            break;
    }
    // Reaching the end also puts the stream in a failed state, so only bad(), which stands for a
    // real read error, is tested.
    if (in.bad()) {
        ScenarioLoad load;
        load.error = {SourcePlace{path, {}, "", 0}, "cannot read the scenario file"};
        return load;
    }
    return ParseScenario(text, path);
}

// Reads the stored JSON again, this time over the element's current values, so members not given
// stay as they are. An owner, a part name, given sizes and parameters come back in extras for the
// caller to resolve. Problems are thrown as runtime_error with the place in the text. Members are
// written one by one, so after such an error data may hold part of the change.
void ApplyChange(const ChangeStep& change, ElementData& data, ElementSpec& extras)
{
    // Needed for linked elements, which were taken to be objects when the file was read. It also
    // protects the std::get calls in Fields, which would throw an error without a place.
    if (TypeOf(data) != change.type)
        throw std::runtime_error(Describe(change.fieldsPlace) + "the element is a " + ElementTypeName(TypeOf(data)) +
                                 ", not a " + ScenarioTypeName(change.type));
    Reader reader(change.fieldsPlace.file);
    // A new Reader starts outside the steps; taking over the number gives messages the same prefix
    // as when the file was read.
    reader.step_ = change.fieldsPlace.step;
    try {
        // Ids were checked when the file was read; the runner resolves them.
        Obj o(reader, change.fields, change.fieldsPlace.path, "the new values");
        reader.AllowAnyIds();
        reader.Fields(o, change.type, data, extras, false);
        o.Done();
    } catch (const Failure& f) {
        throw std::runtime_error(Describe(f.place) + f.message);
    }
}

}  // namespace host::scenario
