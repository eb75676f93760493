/*
 * Plays a scenario against a Host: Setup loads the library folders, sets the stories, adds the
 * starting elements and joins them with links, then Run carries out the steps in order. Setup and
 * the add steps fill two maps, ids_ from scenario id to guid and names_ from guid to scenario id;
 * Resolve reads the first to find elements, NameOf the second to word messages. A step that cannot
 * be carried out calls Fail, whose StepError ends the run with the step's place in front of the
 * message. An expectation that does not hold is only recorded, and the run goes on. Run calls
 * Setup itself unless it was called before.
 */
#include "scenario/ScenarioRunner.hpp"

#include <cmath>
#include <stdexcept>

#include "ACAPI/ErrorCodes.hpp"
#include "GS/Handle.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "core/Records.hpp"
#include "library/Libraries.hpp"
#include "scenario/ErrorCodeNames.hpp"
#include "scenario/ScenarioReader.hpp"
#include "svg/TileShapes.hpp"
#include "ui/PaletteUser.hpp"
#include "user/ScriptedUser.hpp"

namespace host::scenario {

// Counts only the expectations that were reached. A run that stopped at a failing step never
// checked the later ones, so zero here means success only together with `completed`.
std::size_t RunResult::FailedExpectations() const
{
    std::size_t n = 0;
    for (const ExpectationOutcome& e : expectations)
        n += e.passed ? 0 : 1;
    return n;
}

namespace {

// Call this only after FindRegisteredPalette gave nothing: the second text takes it for granted
// that the registered palette was looked for and is not open.
std::string NoPaletteText(const Host& host)
{
    return host.GetShell().Palettes().empty() ? "no palette is registered (is the add-on loaded?)"
                                              : "the registered palette is not open (open it from the menu first)";
}

// The host's own clicker: the registered palette's button, pressed as the user would.
bool ClickRegisteredPalette(Host& host, const PaletteStep& step, std::string* error)
{
    DG::Palette* palette = FindRegisteredPalette(host);
    if (palette == nullptr) {
        *error = NoPaletteText(host);
        return false;
    }
    return UserClickPaletteButton(host, *palette, step.caption, step.index, error);
}

// Finds the operation by comparing with the names the host itself gives, so the spelling must
// match exactly, case included. Without a match `op` is left as it was.
bool OperationOfName(const std::string& name, ACAPI::HostOperation* op)
{
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i)
        if (name == ACAPI::GetHostOperationName(ACAPI::OperationAt(i))) {
            *op = ACAPI::OperationAt(i);
            return true;
        }
    return false;
}

// Only exactly one takes the singular, so zero reads "0 tiles" and one reads "1 tile".
std::string Plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}


// Ten significant digits hide rounding noise: 0.1 + 0.2 prints as 0.3. Two numbers can therefore
// look the same in a message and still differ, since Matches compares the doubles and not these
// texts. The longest result, such as -1.234567891e-308, has 17 characters and fits the buffer.
std::string FormatDouble(double d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.10g", d);
    return buffer;
}

// Every type but API_ParString counts as numeric, so a scenario number may be given to a parameter
// of any of those types.
bool IsNumericType(UInt32 type) { return type != API_ParString; }

// Turns a scenario value into the form the settings dialog answer takes. The text stays as the
// scenario gives it, while ToParam and AssignParam convert it to UTF-16 for the element itself.
ParameterSetting ToSetting(const ParamValue& v)
{
    ParameterSetting s;
    s.name = v.name;
    switch (v.kind) {
    case ParamValue::Kind::Number: s.value = v.number; break;
    case ParamValue::Kind::Text: s.value = v.text; break;
    case ParamValue::Kind::Array: s.value = ParameterArray{v.rows, v.columns, v.values}; break;
    }
    return s;
}

}  // namespace

// Makes a parameter from the scenario value alone, for objects without a library part to declare
// its type. The type follows from the kind of value: numbers and arrays become API_ParReal, texts
// API_ParString. An array of 2 rows and 3 columns gets dim1 = 2 and dim2 = 3, with its six values
// in the order given.
Param ToParam(const ParamValue& value)
{
    Param p;
    p.name = value.name;
    switch (value.kind) {
    case ParamValue::Kind::Number:
        p.type = API_ParReal;
        p.number = value.number;
        break;
    case ParamValue::Kind::Text:
        p.type = API_ParString;
        p.text = GS::Utf8ToUtf16(value.text);
        break;
    case ParamValue::Kind::Array:
        p.type = API_ParReal;
        p.dim1 = value.rows;
        p.dim2 = value.columns;
        p.numbers = value.values;
        break;
    }
    return p;
}

// Puts a value into a parameter that exists already, keeping its name and declared type. A kind
// that does not fit is refused with a message in `error`, and `param` is then unchanged. This is
// what keeps a scenario from turning a library part's text parameter into a number.
bool AssignParam(const ParamValue& value, Param* param, std::string* error)
{
    const bool numeric = IsNumericType(param->type);
    switch (value.kind) {
    case ParamValue::Kind::Number:
        if (!numeric || param->IsArray()) {
            *error = "parameter \"" + param->name + "\" is " + (param->IsArray() ? "an array" : "a text") + ", not a number";
            return false;
        }
        param->number = value.number;
        return true;
    case ParamValue::Kind::Text:
        if (numeric || param->IsArray()) {
            *error = "parameter \"" + param->name + "\" is " + (param->IsArray() ? "an array" : "a number") + ", not a text";
            return false;
        }
        param->text = GS::Utf8ToUtf16(value.text);
        return true;
    case ParamValue::Kind::Array:
        if (!numeric) {
            *error = "parameter \"" + param->name + "\" holds texts, not numbers";
            return false;
        }
        // The dimensions come from the scenario and replace the declared ones, so a 2x3 value put
        // over a 4x1 parameter leaves it 2x3. All three fields are set together because Matches
        // compares both dimensions and the number of values.
        param->dim1 = value.rows;
        param->dim2 = value.columns;
        param->numbers = value.values;
        return true;
    }
    return false;
}

ScenarioRunner::ScenarioRunner(Host& host, const Scenario& scenario)
    : host_(host), scenario_(scenario), paletteClicker_(&ClickRegisteredPalette)
{
}

// Never returns, and the callers rely on that: they use pointers and iterators right after the
// check that calls it. Setup, Run and Check catch the StepError and put it into their results, so
// code that can reach Fail must run inside one of their try blocks.
void ScenarioRunner::Fail(const std::string& message) const { throw StepError{message}; }

std::string ScenarioRunner::LibraryPath(const std::string& path) const
{
    // Only a leading slash makes a path absolute. Others are joined to the scenario's folder
    // without being tidied: folder "tests/a" and path "../lib" give "tests/a/../lib", and with no
    // folder known the result is "./../lib".
    if (!path.empty() && path[0] == '/')
        return path;
    return (scenario_.folder.empty() ? std::string(".") : scenario_.folder) + "/" + path;
}

// ---- Names ------------------------------------------------------------------------------------------

std::string ScenarioRunner::IdOf(const GS::Guid& guid) const
{
    const auto it = names_.find(guid);
    return it == names_.end() ? std::string() : it->second;
}

std::string ScenarioRunner::NameOf(const GS::Guid& guid) const
{
    // The name is the scenario's own id if there is one, then a kind with a rank, and the bare
    // guid for an element that is not in the project. An element with an id keeps its name after
    // it is deleted, because names_ is not cleared.
    if (std::string id = IdOf(guid); !id.empty())
        return id;
    const Project& p = host_.GetProject();
    const Element* e = p.Find(guid);
    if (!e)
        return guid.ToString();
    // Tiles are numbered apart from the other objects. With the objects tile, plain, tile in this
    // order, the last one is "tile#2" and the plain one is the first of its own kind. Ranks start
    // at 1 and count the elements present now, so deleting an earlier one moves the later ones
    // down.
    const bool tile = IsTile(guid);
    std::size_t rank = 0;
    for (const GS::Guid& g : p.Elements(e->Type())) {
        if (IsTile(g) != tile)
            continue;
        ++rank;
        if (g == guid)
            break;
    }
    return std::string(tile ? "tile" : ScenarioTypeName(e->Type())) + "#" + std::to_string(rank);
}

std::map<GS::Guid, std::string> ScenarioRunner::Names() const
{
    // Names the whole project in one pass, with a running rank for each kind, where calling NameOf
    // for each element would walk the element lists again and again.
    std::map<GS::Guid, std::string> names;
    std::map<std::string, std::size_t> ranks;
    const Project& p = host_.GetProject();
    for (const GS::Guid& g : p.Elements()) {
        const bool tile = IsTile(g);
        const std::string kind = tile ? "tile" : ScenarioTypeName(p.Find(g)->Type());
        // The rank goes up before the id is looked at, so an element with an id uses up a number
        // as it does in NameOf. If the first wall has an id and the second has none, the second is
        // number 2.
        const std::size_t rank = ++ranks[kind];
        const std::string id = IdOf(g);
        names[g] = id.empty() ? kind + "#" + std::to_string(rank) : id;
    }
    return names;
}

// The list is returned by value, so ApplyObjectExtras can edit it freely; the object changes only
// when SetParams stores the result.
ParamList ScenarioRunner::ParamsOfObject(const ObjectElement& object) const
{
    return host_.GetLibraries().ActualParamsOf(object);
}

// A tile is no element type of its own but an object whose parameters svg::IsTileParams
// recognises. The object's own list decides if it has one, and only without it are the library
// part's defaults asked. A guid that names no object gives false.
bool ScenarioRunner::IsTile(const GS::Guid& guid) const
{
    const ObjectElement* o = host_.GetProject().Get<ObjectElement>(guid);
    if (!o)
        return false;
    // As ParamsOfObject decides, without copying the list.
    if (const ParamList* own = ParamsOf(*o))
        return svg::IsTileParams(own);
    const LibraryPart* part = host_.GetLibraries().Part(o->libIndex);
    return part != nullptr && svg::IsTileParams(&part->definition.params);
}

std::vector<GS::Guid> ScenarioRunner::Tiles() const
{
    std::vector<GS::Guid> out;
    for (const GS::Guid& g : host_.GetProject().Elements(ElementType::Object))
        if (IsTile(g))
            out.push_back(g);
    return out;
}

// Keeps the order of the links, so an index into the result counts tiles only. With links to a
// wall, tile A and tile B, index 1 is tile B here but tile A among all the links.
std::vector<GS::Guid> ScenarioRunner::TilesLinkedFrom(const GS::Guid& from) const
{
    std::vector<GS::Guid> out;
    for (const GS::Guid& g : host_.GetLinks().LinksFrom(from))
        if (IsTile(g))
            out.push_back(g);
    return out;
}

// Operations that were not called are left out, and the rest come in the host's own order of
// operations, not in the order of the calls.
std::vector<std::pair<std::string, UInt32>> ScenarioRunner::CallCounts() const
{
    std::vector<std::pair<std::string, UInt32>> out;
    for (UInt32 i = 0; i < ACAPI::HostOperationCount; ++i) {
        const UInt32 n = host_.GetFaults().CallCount(ACAPI::OperationAt(i));
        if (n > 0)
            out.emplace_back(ACAPI::GetHostOperationName(ACAPI::OperationAt(i)), n);
    }
    return out;
}

// ---- Elements ---------------------------------------------------------------------------------------

GS::Guid ScenarioRunner::Resolve(const ElementRef& ref) const
{
    // References are looked up when a step runs, not when the file is read, so the answer depends
    // on what earlier steps and the add-on have made or deleted by then.
    const Project& p = host_.GetProject();
    if (!ref.IsLinked()) {
        // ids_ keeps the entry of a deleted element, which lets the two messages tell an element
        // that was never added from one that is gone. The second check is needed because a guid in
        // the map does not prove that the element still exists.
        const auto it = ids_.find(ref.id);
        if (it == ids_.end())
            Fail("element \"" + ref.id + "\" was never made (its add step failed or has not run)");
        if (!p.Find(it->second))
            Fail("element \"" + ref.id + "\" does not exist now (deleted)");
        return it->second;
    }
    const auto it = ids_.find(ref.linkedFrom);
    if (it == ids_.end() || !p.Find(it->second))
        Fail("element \"" + ref.linkedFrom + "\" does not exist now");
    const std::vector<GS::Guid> linked = ref.tilesOnly ? TilesLinkedFrom(it->second) : host_.GetLinks().LinksFrom(it->second);
    // Indexes start at 0: with two linked tiles 0 and 1 are valid, and 2 gives "links to 2 tiles;
    // expected one at index 2". The sign is tested before the cast, since a negative number would
    // become a huge unsigned one.
    if (ref.index < 0 || static_cast<std::size_t>(ref.index) >= linked.size())
        Fail("\"" + ref.linkedFrom + "\" links to " + Plural(linked.size(), ref.tilesOnly ? "tile" : "element",
                                                              ref.tilesOnly ? "tiles" : "elements") +
             "; expected one at index " + std::to_string(ref.index));
    return linked[static_cast<std::size_t>(ref.index)];
}

std::vector<GS::Guid> ScenarioRunner::ResolveAll(const std::vector<ElementRef>& refs) const
{
    // All references are resolved before the caller acts on any, so one missing element stops a
    // select or delete step with nothing selected or deleted.
    std::vector<GS::Guid> out;
    for (const ElementRef& r : refs)
        out.push_back(Resolve(r));
    return out;
}

// Applies part, sizes and parameters in this order, because a part brings its own sizes and
// defaults, which the scenario's values must then override. `full` is true for a new object, which
// starts from its part's definition even if no part is named. It is false for a change, where what
// is not mentioned stays. Naming a part in a change drops the object's earlier parameter values.
void ScenarioRunner::ApplyObjectExtras(const ElementSpec& extras, ObjectElement& object, bool full) const
{
    const Libraries& libs = host_.GetLibraries();
    const LibraryPart* part = nullptr;
    if (!extras.part.empty()) {
        part = libs.Find(extras.part);
        if (!part)
            Fail("no loaded library part \"" + extras.part + "\" (by unique id or name); " +
                 Plural(libs.Parts().size(), "part is", "parts are") + " loaded");
    } else if (full && object.libIndex != 0) {
        part = libs.Part(object.libIndex);
    }
    ParamList params;
    if (part) {
        // A new part: its sizes and defaults, then the values the scenario gives.
        object.libIndex = part->index;
        object.a = part->definition.a;
        object.b = part->definition.b;
        params = part->definition.params;
    } else {
        params = ParamsOfObject(object);
    }
    // With a part of 1 by 1 and only `a` given as 2, the object becomes 2 by 1.
    if (extras.a)
        object.a = *extras.a;
    if (extras.b)
        object.b = *extras.b;
    for (const ParamValue& v : extras.parameters) {
        // A part declares which parameters exist, so an unknown name is a mistake in the scenario
        // and ends the step. Only an object without a loaded part may gain a parameter this way.
        Param* existing = params.Find(v.name);
        if (!existing) {
            if (part || libs.Part(object.libIndex))
                Fail("library part of the object has no parameter \"" + v.name + "\"");
            params.Params().push_back(ToParam(v));
            continue;
        }
        std::string error;
        if (!AssignParam(v, existing, &error))
            Fail(error);
    }
    // A change that gives neither part nor parameters, such as one of sizes only, leaves the
    // object's own list alone. Storing it anyway could write the part's defaults into an object
    // that had no values of its own.
    if (part || !extras.parameters.empty() || full)
        SetParams(object, std::move(params));
}

// Works on a copy, so the scenario's spec stays as read. An opening's owner must be in the project
// already, which means that it has to stand before the opening in the scenario.
ElementData ScenarioRunner::Build(const ElementSpec& spec) const
{
    ElementData data = spec.data;
    if (Opening* o = std::get_if<Opening>(&data)) {
        ElementRef owner;
        owner.id = spec.ownerId;
        o->owner = Resolve(owner);
    }
    if (ObjectElement* o = std::get_if<ObjectElement>(&data))
        ApplyObjectExtras(spec, *o, true);
    return data;
}

// The order matters: elements look up their parts in the loaded libraries, and links and observed
// elements need the guids that adding the elements gives. The first failure ends it, and what was
// done up to then stays in the host.
bool ScenarioRunner::Setup(std::string* error)
{
    if (setUp_) {
        *error = "the scenario was set up already";
        return false;
    }
    // Set before anything can fail, so Setup cannot be repeated on a half-filled project. Run
    // tests only this flag, so a caller that calls Setup itself must look at its answer before it
    // calls Run.
    setUp_ = true;
    const ScenarioProject& project = scenario_.project;
    for (std::size_t i = 0; i < project.libraries.size(); ++i) {
        const std::string path = LibraryPath(project.libraries[i]);
        const LoadResult r = host_.GetLibraries().AddFolder(IO::Location(path));
        if (!r.Ok()) {
            *error = Describe(SourcePlace{scenario_.file, {}, "project.libraries[" + std::to_string(i) + "]", 0}) +
                     "library folder " + path + ": " + r.message;
            return false;
        }
    }
    if (project.stories) {
        const EditResult r = host_.GetProject().SetStories(project.stories->first, project.stories->levels);
        if (!r.Ok()) {
            *error = Describe(SourcePlace{scenario_.file, {}, "project.stories", 0}) + r.message;
            return false;
        }
    }
    for (const ElementSpec& spec : project.elements) {
        try {
            // Build fails by throwing and the host refuses by its result; turning the refusal into
            // a Fail gives both the same handling, with the element's place in front of the
            // message.
            const EditResult r = host_.GetProject().Add(Build(spec));
            if (!r.Ok())
                Fail("the host refuses this " + std::string(ScenarioTypeName(TypeOf(spec.data))) + ": " + r.message);
            // Recorded only once the host has accepted the element, so an id in the map always
            // stands for an element that was really added.
            ids_[spec.id] = r.guid;
            names_[r.guid] = spec.id;
        } catch (const StepError& e) {
            *error = Describe(spec.place) + e.message;
            return false;
        }
    }
    // at() throws std::out_of_range for an unknown id, so links and observed entries may name only
    // elements listed in the same project.
    for (const LinkSpec& link : project.links)
        host_.GetLinks().Link(ids_.at(link.from), ids_.at(link.to), link.flag);
    for (const std::string& id : project.observed)
        host_.GetEvents().Observe(ids_.at(id));
    return true;
}

// ---- Steps ------------------------------------------------------------------------------------------

RunResult ScenarioRunner::Run()
{
    // When the run ends early, the result still holds the steps and expectations gathered up to
    // then, next to the error.
    RunResult result;
    if (!setUp_) {
        std::string error;
        if (!Setup(&error)) {
            result.error = error;
            return result;
        }
    }
    for (const Step& step : scenario_.steps) {
        current_ = &step;
        // Expectations are handled here and not in DoStep because a failed one must not end the
        // run; Check reports its failure in the outcome and does not throw a StepError.
        if (const ExpectStep* e = std::get_if<ExpectStep>(&step.action)) {
            ExpectationOutcome outcome = Check(e->expectation, step.place);
            // This line reads the outcome before the next one moves it away, so the two must keep
            // this order.
            result.steps.push_back({step.place, step.kind, (outcome.passed ? "passed: " : "FAILED: ") + outcome.message});
            result.expectations.push_back(std::move(outcome));
            continue;
        }
        try {
            // DoStep runs before anything is appended, so a step that throws leaves no line in
            // `steps` and appears only in `error`.
            result.steps.push_back({step.place, step.kind, DoStep(step)});
        } catch (const StepError& e) {
            result.error = Describe(step.place) + e.message;
            current_ = nullptr;
            return result;
        }
    }
    current_ = nullptr;
    result.completed = true;
    return result;
}

// Carries out one step and returns its line for the log. Error codes that the add-on answers are
// written into that line and do not fail the step; a scenario that cares about them needs an
// expectation. Only a step that the host cannot carry out ends in Fail.
std::string ScenarioRunner::DoStep(const Step& step)
{
    ScriptedUser& user = host_.GetUser();
    Project& project = host_.GetProject();
    return std::visit(
        [&](const auto& a) -> std::string {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, SelectStep>) {
                const std::vector<GS::Guid> guids = ResolveAll(a.refs);
                host_.UserSelect(guids);
                std::string names;
                for (const GS::Guid& g : guids)
                    names += (names.empty() ? "" : ", ") + NameOf(g);
                return guids.empty() ? "selection cleared" : "selected " + names;
            } else if constexpr (std::is_same_v<T, MenuStep>) {
                // Checked first so that a menu nobody handles ends the step with a clear message,
                // and is not taken for an answer from the add-on.
                const RegisteredMenu* menu = host_.GetShell().Menu(a.menu);
                if (!menu || !menu->handler)
                    Fail("no menu of string list " + std::to_string(a.menu) +
                         " has a handler (is the add-on loaded, and is that its menu?)");
                const GSErrCode code = host_.UserMenuCommand(a.menu, a.item);
                return "menu " + std::to_string(a.menu) + " item " + std::to_string(a.item) + ": answered " +
                       ErrorCodeName(code);
            } else if constexpr (std::is_same_v<T, PaletteStep>) {
                // A palette step with a size only resizes, and its caption and index are not used.
                // The line returned reads the size back from the palette, so it shows what was
                // reached rather than what was asked for.
                if (a.size) {
                    const std::string size = std::to_string(a.size->first) + " x " + std::to_string(a.size->second);
                    DG::Palette* palette = FindRegisteredPalette(host_);
                    if (palette == nullptr)
                        Fail("palette size " + size + ": " + NoPaletteText(host_));
                    std::string error;
                    if (!UserResizePalette(host_, *palette, a.size->first, a.size->second, &error))
                        Fail("palette size " + size + ": " + error);
                    return "palette client area " + std::to_string(palette->GetClientWidth()) + " x " +
                           std::to_string(palette->GetClientHeight());
                }
                const std::string button = a.caption.empty() ? "#" + std::to_string(a.index) : "\"" + a.caption + "\"";
                // The clicker is a replaceable function and may be empty; calling an empty one
                // would throw something that Run does not catch as a StepError.
                if (!paletteClicker_)
                    Fail("palette button " + button +
                         ": this host cannot click palette buttons (the platform has no dialog library palettes)");
                std::string error;
                if (!paletteClicker_(host_, a, &error))
                    Fail("palette button " + button + ": " + error);
                return "clicked palette button " + button;
            } else if constexpr (std::is_same_v<T, SettingsAnswer>) {
                // This and the other answer steps only queue what the user will say. They must
                // therefore stand before the step that makes the add-on open the dialog or ask for
                // the input.
                ToolSettingsAnswer answer;
                answer.accept = a.accept;
                answer.part = a.part;
                answer.a = a.a;
                answer.b = a.b;
                for (const ParamValue& v : a.parameters)
                    answer.parameters.push_back(ToSetting(v));
                user.AddToolSettingsAnswer(std::move(answer));
                return std::string("queued settings dialog answer: ") + (a.accept ? "accept" : "cancel");
            } else if constexpr (std::is_same_v<T, AlertAnswer>) {
                user.AddAlertAnswer(a.button);
                return "queued alert answer: button " + std::to_string(a.button);
            } else if constexpr (std::is_same_v<T, FolderAnswer>) {
                // An empty optional stands for cancelling the dialog. A folder that is given is
                // anchored at the scenario's folder, like the library paths.
                std::optional<std::string> folder;
                if (a.folder)
                    folder = LibraryPath(*a.folder);
                user.AddFolderAnswer(folder);
                return "queued folder dialog answer: " + (folder ? *folder : std::string("cancel"));
            } else if constexpr (std::is_same_v<T, ModalAnswer>) {
                user.AddModalDialogAnswer(a.item);
                return "queued dialog answer: " + (a.item ? "item " + std::to_string(*a.item) : std::string("cancel"));
            } else if constexpr (std::is_same_v<T, PointAnswer>) {
                std::vector<API_Coord3D> path;
                for (const Vec3& p : a.path)
                    path.push_back({p.x, p.y, p.z});
                if (a.click) {
                    user.AddPointInput(PointInputAnswer::Click({a.click->x, a.click->y, a.click->z}, path));
                    return "queued point input: click (" + FormatDouble(a.click->x) + ", " + FormatDouble(a.click->y) +
                           ") after " + Plural(path.size(), "cursor point", "cursor points");
                }
                user.AddPointInput(PointInputAnswer::Cancel(path));
                return "queued point input: cancel after " + Plural(path.size(), "cursor point", "cursor points");
            } else if constexpr (std::is_same_v<T, ChangeStep>) {
                const GS::Guid guid = Resolve(a.ref);
                // A copy is changed and then handed to the host, so a change that fails halfway
                // leaves the element as it was.
                ElementData data = project.Find(guid)->data;
                ElementSpec extras;
                try {
                    ApplyChange(a, data, extras);
                } catch (const std::runtime_error& e) {
                    Fail(e.what());
                }
                // Without a new owner in the change the opening keeps its present one, which is
                // already in the copied data.
                if (Opening* o = std::get_if<Opening>(&data); o && !extras.ownerId.empty()) {
                    ElementRef owner;
                    owner.id = extras.ownerId;
                    o->owner = Resolve(owner);
                }
                if (ObjectElement* o = std::get_if<ObjectElement>(&data))
                    ApplyObjectExtras(extras, *o, false);
                const EditResult r = host_.UserChange(guid, std::move(data));
                if (!r.Ok())
                    Fail("the host refuses the change of " + NameOf(guid) + ": " + r.message);
                return "changed " + NameOf(guid);
            } else if constexpr (std::is_same_v<T, AddStep>) {
                const EditResult r = host_.UserAdd(Build(a.element));
                if (!r.Ok())
                    Fail("the host refuses this " + std::string(ScenarioTypeName(TypeOf(a.element.data))) + ": " +
                         r.message);
                // From here on later steps can refer to the new element by its id. A refused add
                // never gets this far, so Resolve then reports the element as never made.
                ids_[a.element.id] = r.guid;
                names_[r.guid] = a.element.id;
                return "added " + a.element.id;
            } else if constexpr (std::is_same_v<T, DeleteStep>) {
                const std::vector<GS::Guid> guids = ResolveAll(a.refs);
                // The names are gathered before the deletion, because afterwards NameOf could give
                // only a bare guid for an element without a scenario id.
                std::string names;
                for (const GS::Guid& g : guids)
                    names += (names.empty() ? "" : ", ") + NameOf(g);
                const EditResult r = host_.UserDelete(guids);
                if (!r.Ok())
                    Fail("the host refuses to delete " + names + ": " + r.message);
                return "deleted " + names + " (" + Plural(r.removed.size(), "element", "elements") + " removed)";
            } else if constexpr (std::is_same_v<T, UndoStep>) {
                // `i` is the number of undos that worked. Asked for 3 with one command to undo,
                // the second try fails with i = 1 and the message says "after 1 undo"; that one
                // undo stays done.
                for (Int32 i = 0; i < a.times; ++i)
                    if (!host_.Undo())
                        Fail("nothing left to undo after " + Plural(static_cast<std::size_t>(i), "undo", "undos"));
                return "undid " + Plural(static_cast<std::size_t>(a.times), "command", "commands");
            } else if constexpr (std::is_same_v<T, EventStep>) {
                return DoEvent(a);
            } else if constexpr (std::is_same_v<T, FaultStep>) {
                return DoFault(a);
            } else {
                // A step type added to the variant without a branch of its own stops the build
                // here. Run takes expectation steps itself, so this branch only completes the
                // visitor.
                static_assert(std::is_same_v<T, ExpectStep>);
                return {};
            }
        },
        step.action);
}

std::string ScenarioRunner::DoEvent(const EventStep& event)
{
    // Calls the add-on's handlers directly, as if the event had just happened. A handler that is
    // not installed is a normal answer for the log and fails nothing; only a palette message
    // without a registered palette ends the step.
    Events& events = host_.GetEvents();
    switch (event.kind) {
    case EventStep::Kind::Element: {
        const GS::Guid guid = Resolve(*event.ref);
        const API_ElementEventHandlerProc observer = events.Observer();
        if (!observer)
            return "element event " + std::to_string(event.code) + " for " + NameOf(guid) + ": no observer installed";
        const Project& project = host_.GetProject();
        // `before` gets a copy of the whole project, so it keeps the old state even when the
        // observer changes elements during the call.
        RunningNotification n{};
        n.element = guid;
        // No change is being notified: the element's record before it is the current one.
        n.before = std::make_shared<const Project>(project);
        n.event.eventCode = event.code;
        n.event.header = HeaderOf(project, *project.Find(guid));
        // What the add-on changes while it handles the event is one undoable step.
        GSErrCode code = NoError;
        // The answer is also kept in `code` outside the lambda, because the line returned below
        // needs it after the undoable step has ended.
        host_.RunUndoable("Element event", [&]() {
            // The observer has to run between Begin and End, as that is the time in which the host
            // knows which notification is under way.
            events.Begin(n);
            const API_ElementEventRecord record = n.event;
            code = CallAddOn(host_, "element event handler", [&]() { return observer(record); });
            events.End();
            return code;
        });
        return "element event " + std::to_string(event.code) + " for " + NameOf(guid) + ": answered " + ErrorCodeName(code);
    }
    case EventStep::Kind::Project: {
        const API_ProjectEventHandlerProc handler = events.ProjectEventHandler();
        // The handler receives only events whose bit is in its mask. With mask 6, event 4 gets
        // through (6 & 4 = 4) and event 8 does not (6 & 8 = 0).
        if (!handler || (events.ProjectEventMask() & event.code) == 0)
            return "project event " + std::to_string(event.code) + ": nobody catches it";
        const GSErrCode code = CallAddOn(host_, "project event handler", [&]() { return handler(event.code, 0); });
        return "project event " + std::to_string(event.code) + ": answered " + ErrorCodeName(code);
    }
    case EventStep::Kind::PaletteMessage: {
        const auto& palettes = host_.GetShell().Palettes();
        if (palettes.empty())
            Fail("palette message " + std::to_string(event.code) + ": no palette is registered");
        // The scenario names no palette, so the message goes to the first registered one.
        const UInt32 reference = palettes.begin()->first;
        bool visible = false;
        // Only the visibility question has an answer to write back, and it gets the address of
        // `visible`; the other messages get null. `visible` starts as false, so a palette that
        // writes nothing is logged as not visible.
        void* param = event.code == API_PaletteIsVisible ? &visible : nullptr;
        const GSErrCode code = host_.SendPaletteMessage(reference, static_cast<Int32>(event.code), param);
        std::string what = "palette message " + std::to_string(event.code) + ": answered " + ErrorCodeName(code);
        if (param)
            what += visible ? ", visible" : ", not visible";
        return what;
    }
    case EventStep::Kind::SelectionChanged: {
        const API_SelectionChangeHandlerProc handler = events.SelectionChangeHandler();
        if (!handler)
            return "selection change: no handler installed";
        const Project& project = host_.GetProject();
        // The handler gets the last element selected. With an empty selection, or if that element
        // is no longer in the project, it gets a null pointer instead of an empty record.
        API_Neig last{};
        const API_Neig* lastPtr = nullptr;
        const auto& selected = host_.GetSelection().Elements();
        if (!selected.empty())
            if (const Element* e = project.Find(selected.back())) {
                last.neigID = NeigOf(e->Type());
                last.guid = e->guid.ToApiGuid();
                lastPtr = &last;
            }
        const GSErrCode code = CallAddOn(host_, "selection-change handler", [&]() { return handler(lastPtr); });
        return "selection change: answered " + ErrorCodeName(code);
    }
    }
    return {};
}

std::string ScenarioRunner::DoFault(const FaultStep& fault)
{
    Faults& faults = host_.GetFaults();
    // Clearing comes first and ends the step, so an operation given together with it is ignored.
    if (fault.clear) {
        faults.ClearRules();
        return "faults cleared";
    }
    ACAPI::HostOperation op{};
    if (!OperationOfName(fault.operation, &op))
        Fail("no host operation \"" + fault.operation + "\"");
    // The scenario counts calls from this step on; the faults count from the session's start.
    const UInt32 nth = faults.CallCount(op) + fault.call;
    // The sum above turns the scenario's count into the session's: after 7 calls, call 1 means the
    // 8th, which is the very next one. With `onward` the calls from there on fail, otherwise only
    // that single one.
    if (fault.onward)
        faults.FailFrom(op, nth, fault.error);
    else
        faults.FailAt(op, nth, fault.error);
    return fault.operation + " fails with " + ErrorCodeName(fault.error) + (fault.onward ? " from" : " at") +
           " its call " + std::to_string(fault.call) + " from here";
}

// ---- Expectations -----------------------------------------------------------------------------------

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Shows at most five lines so that a long journal does not flood the message. Seven lines give the
// first five and ", ... (7 in all)"; exactly five are shown without the ending.
std::string ListLines(const std::vector<std::string>& lines)
{
    if (lines.empty())
        return "none";
    std::string s;
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        s += (i ? ", " : "") + Quote(lines[i]);
    if (lines.size() > 5)
        s += ", ... (" + std::to_string(lines.size()) + " in all)";
    return s;
}

std::string ParamValueText(const Param& p)
{
    if (p.type == API_ParString && !p.IsArray())
        return Quote(GS::Utf16ToUtf8(p.text));
    if (!p.IsArray())
        return FormatDouble(p.number);
    // Written in the same layout as ExpectedValueText, so the expected and found halves of a
    // message can be compared by eye. At most 12 values are shown: with 13, the last is replaced
    // by "...".
    std::string s = std::to_string(p.dim1) + "x" + std::to_string(p.dim2) + " [";
    for (std::size_t i = 0; i < p.numbers.size() && i < 12; ++i)
        s += (i ? ", " : "") + FormatDouble(p.numbers[i]);
    return s + (p.numbers.size() > 12 ? ", ...]" : "]");
}

std::string ExpectedValueText(const ParamValue& v)
{
    switch (v.kind) {
    case ParamValue::Kind::Number: return FormatDouble(v.number);
    case ParamValue::Kind::Text: return Quote(v.text);
    // The 12-value limit must stay the same as in ParamValueText. Two long arrays that differ only
    // after the twelfth value look alike in the message although the expectation failed.
    case ParamValue::Kind::Array: {
        std::string s = std::to_string(v.rows) + "x" + std::to_string(v.columns) + " [";
        for (std::size_t i = 0; i < v.values.size() && i < 12; ++i)
            s += (i ? ", " : "") + FormatDouble(v.values[i]);
        return s + (v.values.size() > 12 ? ", ...]" : "]");
    }
    }
    return {};
}

// The kind has to fit before values are compared, so the text "1" does not match the number 1. The
// tolerance is inclusive: with 0.01 the numbers 2.5 and 2.505 match. Texts must be equal to the
// letter.
bool Matches(const Param& p, const ParamValue& v, double tolerance)
{
    switch (v.kind) {
    case ParamValue::Kind::Number:
        return !p.IsArray() && p.type != API_ParString && std::fabs(p.number - v.number) <= tolerance;
    case ParamValue::Kind::Text: return !p.IsArray() && p.type == API_ParString && GS::Utf16ToUtf8(p.text) == v.text;
    case ParamValue::Kind::Array:
        // The shape counts as well as the values: 2x3 does not match 3x2 although both hold six
        // numbers. Comparing the two lengths also keeps the loop below inside both arrays.
        if (!p.IsArray() || p.type == API_ParString || p.dim1 != v.rows || p.dim2 != v.columns ||
            p.numbers.size() != v.values.size())
            return false;
        // Written as "not within tolerance" so that a NaN, for which every comparison is false,
        // counts as a mismatch.
        for (std::size_t i = 0; i < v.values.size(); ++i)
            if (!(std::fabs(p.numbers[i] - v.values[i]) <= tolerance))
                return false;
        return true;
    }
    return false;
}

}  // namespace

ExpectationOutcome ScenarioRunner::Check(const Expectation& e, const SourcePlace& place) const
{
    using K = Expectation::Kind;
    ExpectationOutcome out;
    out.place = place;
    // Demands the exact number, and a missing count means 0. The found number is cast so that the
    // comparison is signed; otherwise a negative count would be turned into a huge one.
    auto counted = [&](std::size_t found, const std::string& what) {
        const Int64 want = e.count.value_or(0);
        out.passed = static_cast<Int64>(found) == want;
        out.message = "expected " + std::to_string(want) + " " + what + ", found " + std::to_string(found);
    };
    try {
        const Project& project = host_.GetProject();
        switch (e.kind) {
        case K::Tiles:
            if (e.of) {
                const GS::Guid from = Resolve(*e.of);
                counted(TilesLinkedFrom(from).size(), "tiles linked from " + NameOf(from));
            } else {
                counted(Tiles().size(), "tiles");
            }
            break;
        case K::Elements:
            // Without a type the whole project is counted. Tiles are objects and so are included
            // among the Object elements, although NameOf numbers them apart.
            counted(e.type ? project.Elements(*e.type).size() : project.ElementCount(),
                    e.type ? std::string(ScenarioTypeName(*e.type)) + " elements" : std::string("elements"));
            break;
        case K::Links: {
            const GS::Guid from = Resolve(*e.of);
            std::size_t n = 0;
            for (const GS::Guid& to : host_.GetLinks().LinksFrom(from)) {
                UInt32 flags = 0;
                host_.GetLinks().Flags(from, to, &flags);
                // Without a flag each link counts. With one, the link's flags must be equal to it,
                // not merely contain it: flag 1 does not match stored flags 3.
                n += !e.flag || flags == *e.flag ? 1 : 0;
            }
            counted(n, "links from " + NameOf(from) + (e.flag ? " with flag " + std::to_string(*e.flag) : ""));
            break;
        }
        case K::Report:
        case K::Alert:
        case K::Message: {
            std::vector<std::string> lines;
            // A report expectation searches the reports, an alert expectation the alerts, and a
            // message expectation both, which is why each test excludes only the other kind.
            if (e.kind != K::Alert)
                lines = host_.GetJournal().Reports();
            if (e.kind != K::Report)
                for (const AlertEntry& a : host_.GetJournal().Alerts())
                    lines.push_back(a.text);
            std::size_t n = 0;
            // Each line counts at most once, even if it contains the text twice.
            for (const std::string& l : lines)
                n += l.find(e.text) != std::string::npos ? 1 : 0;
            const char* what = e.kind == K::Report ? "report lines" : e.kind == K::Alert ? "alerts" : "messages";
            // Here a missing count asks for at least one line, unlike in `counted`, where it means
            // none. To demand that a text does not appear, the scenario must give the count 0.
            if (e.count) {
                counted(n, std::string(what) + " containing " + Quote(e.text));
            } else {
                out.passed = n > 0;
                out.message = std::string("expected ") + what + " containing " + Quote(e.text) + ", found " +
                              std::to_string(n);
            }
            // On failure the lines that were there are added, so a slightly different wording can
            // be seen without running again.
            if (!out.passed)
                out.message += "; there are " + ListLines(lines);
            break;
        }
        case K::Parameter: {
            const GS::Guid guid = Resolve(*e.of);
            const ObjectElement* object = project.Get<ObjectElement>(guid);
            if (!object) {
                out.message = "expected parameter " + Quote(e.name) + " of " + NameOf(guid) + ", which is no object";
                break;
            }
            // The list is kept in a local because `p` points into it and is used until the message
            // is built.
            const ParamList params = ParamsOfObject(*object);
            const Param* p = params.Find(e.name);
            if (!p) {
                out.message = "expected parameter " + Quote(e.name) + " of " + NameOf(guid) + ", which has none";
                break;
            }
            out.passed = Matches(*p, e.value, e.tolerance);
            out.message = "expected " + e.name + " of " + NameOf(guid) + " = " + ExpectedValueText(e.value) + ", found " +
                          ParamValueText(*p);
            break;
        }
        case K::Selected: counted(host_.GetSelection().Elements().size(), "selected elements"); break;
        case K::Calls: {
            ACAPI::HostOperation op{};
            OperationOfName(e.operation, &op);
            // The count runs from the session's start and includes calls made before this step,
            // unlike a fault step, which counts from where it stands.
            counted(host_.GetFaults().CallCount(op), "calls of " + e.operation);
            break;
        }
        case K::Observed: {
            const GS::Guid guid = Resolve(*e.of);
            const bool observed = host_.GetEvents().IsObserved(guid);
            out.passed = observed == e.truth;
            out.message = "expected " + NameOf(guid) + (e.truth ? " observed" : " not observed") + ", it is" +
                          (observed ? "" : " not");
            break;
        }
        case K::LeakedHandles: counted(host_.LeakReport().size(), "leaked handles"); break;
        }
    } catch (const StepError& err) {
        // An element that is missing makes this expectation fail with Resolve's message and does
        // not stop the run, so the later steps are still carried out.
        out.passed = false;
        out.message = err.message;
    }
    return out;
}

}  // namespace host::scenario
