// The host's libraries: the library folders loaded at run time and the parts they hold, the embedded
// library an add-on registers from its resources, the library-global settings table, the per-tool
// element defaults, the parameter session of the parameter requests, the parameter script runs, and
// what the host knows of the loaded add-on (its file and its resource module).
//
// Library indices are handed out from 1 in load order and never reused; 0 means "no part". Loading
// is all or nothing: a folder (or an embedded library) with one bad part file adds no part at all,
// and the message names the file, the line and what was expected.
//
// Host thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ParameterOwner.hpp"
#include "GS/Guid.hpp"
#include "GS/ResModule.hpp"
#include "GS/Types.hpp"
#include "IO/Location.hpp"
#include "core/ParamList.hpp"
#include "library/PartFile.hpp"
#include "library/ToolDefaults.hpp"

namespace host {

class Host;

struct LibraryPart {
    Int32 index = 0;             // from 1
    PartDefinition definition;
    // The part file; for an embedded part the resource file that carries it.
    IO::Location file;
    bool embedded = false;
    std::string source;          // how messages name it: the file's path, or "<resource file> FILE <id>"
};

// The outcome of a load: NoError with the parts added (none when everything was loaded already),
// or an error code with one message and nothing added.
struct LoadResult {
    GSErrCode code = NoError;
    std::string message;
    std::vector<Int32> added;    // library indices, in load order

    bool Ok() const { return code == NoError; }
};

// One entry of the library-global settings table: a library-global part and its settings.
struct GlobalSettingsEntry {
    GS::Guid objectGuid;         // the part's main guid
    Int32 libIndex = 0;
    ParamList params;            // starts as the part's defaults
};

// One run of a part's parameter script, as the host recorded it.
struct ScriptRun {
    GS::Guid element;
    Int32 libIndex = 0;
    UInt32 flags = 0;
    std::vector<std::string> changed;  // the parameters whose values the script changed
};

// An open parameter session: a snapshot of the owner's sizes and parameters when it was opened.
struct ParameterSession {
    API_ParameterOwnerRecord owner{};
    double a = 0.0;
    double b = 0.0;
    ParamList params;
};

class Libraries {
public:
    // The settings table holds at most this many entries (the interface record's capacity), so at
    // most this many library-global parts can be loaded.
    static constexpr std::size_t GlobalEntryCapacity = 32;

    explicit Libraries(Host& host);
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

    // --- Folders and parts ----------------------------------------------------------------------
    // Loads every "*.part" file in the folder and its subfolders (in name order; other files are
    // left alone). A folder that is loaded already, or lies inside one, adds nothing; a part file
    // loaded already is skipped. Fails (nothing added) with APIERR_BADPARS for an empty location or
    // one that is no folder, APIERR_BADDATABASE for a part file that does not read, or whose unique
    // id another loaded part has, and APIERR_PAROVERFLOW beyond GlobalEntryCapacity global parts.
    LoadResult AddFolder(const IO::Location& folder);
    // Loads one part from text, as if from a file named sourceName (tests, scenarios).
    LoadResult AddPartText(const std::string& text, const std::string& sourceName);
    const std::vector<IO::Location>& Folders() const { return folders_; }

    const std::vector<LibraryPart>& Parts() const { return parts_; }
    // By library index; null when there is no such part.
    const LibraryPart* Part(Int32 index) const;
    // By unique id text (the part's main and revision guid must both match); null when none does or
    // the text is no unique id.
    const LibraryPart* FindByUniqueId(const std::string& uniqueId) const;
    // By name (UTF-8, exact); the first loaded of that name.
    const LibraryPart* FindByName(const std::string& name) const;
    // By unique id, else by name.
    const LibraryPart* Find(const std::string& uniqueIdOrName) const;

    // --- The embedded library ------------------------------------------------------------------
    // Loads the parts that the resource module carries: the file names listed by its folder
    // resource FLDR 128, each carried by a FILE resource of that name. Registering the same module
    // again adds nothing. Fails with APIERR_BADPARS when the module is not open, APIERR_NOLIB when
    // FLDR 128 or a listed file is missing, else as AddFolder.
    LoadResult RegisterEmbeddedLibrary(GSResModule module);
    static constexpr Int32 EmbeddedFolderId = 128;

    // --- Library-global settings ----------------------------------------------------------------
    const std::vector<GlobalSettingsEntry>& GlobalSettings() const { return globals_; }
    const GlobalSettingsEntry* GlobalSettingsOf(const GS::Guid& objectGuid) const;
    // Replaces the settings of the named entries, all or none: APIERR_BADID when an entry names no
    // library-global part, APIERR_BADPARS when a list does not have the part's parameters (same
    // names and types, in order); *message says which.
    GSErrCode ChangeGlobalSettings(const std::vector<std::pair<GS::Guid, ParamList>>& entries, std::string* message);

    // --- Tool defaults --------------------------------------------------------------------------
    ToolDefaultsTable& Defaults() { return defaults_; }
    const ToolDefaultsTable& Defaults() const { return defaults_; }
    // The defaults of the tool that type and variation name: APIERR_BADELEMENTTYPE for a type
    // without a tool, APIERR_BADPARS for a variation that type's tool does not have.
    GSErrCode FindToolDefaults(UInt32 type, UInt32 variation, const ToolDefaults** defaults) const;
    // Changes the defaults of the tool that values.header names, all or nothing: the fields that
    // mask marks take values' values; params, when given, become the Object tool's default list.
    // A marked library index must name a loaded part (APIERR_BADINDEX) or be 0; when it changes and
    // no params are given, the new part's defaults become the list. *message says why on failure.
    GSErrCode ChangeElementDefaults(const API_ElementRecord& values, const API_ElementRecord& mask,
                                    const ParamList* params, std::string* message);
    // Presets the Object tool to a part: its index, its A and B and its default parameters.
    // APIERR_BADINDEX when there is no such part.
    GSErrCode SetObjectToolPart(Int32 libIndex);

    // --- Parameter sessions ---------------------------------------------------------------------
    // Opens a session on a part's defaults (owner.libIndex) or on an object's actual parameters
    // (owner.guid with owner.typeID 6). One at a time: APIERR_NESTING while one is open;
    // APIERR_BADINDEX for an unknown part, APIERR_BADID for an unknown element,
    // APIERR_BADELEMENTTYPE when the element is no object or typeID does not say so.
    GSErrCode OpenParameters(const API_ParameterOwnerRecord& owner);
    // The open session; null when none is open.
    const ParameterSession* Session() const { return session_ ? &*session_ : nullptr; }
    // APIERR_NOTINIT when no session is open.
    GSErrCode CloseParameters();

    // The parameters an object carries: its own list, or its part's defaults when it has none
    // (an empty list when it has neither).
    ParamList ActualParamsOf(const ObjectElement& object) const;

    // --- Parameter script -----------------------------------------------------------------------
    // Runs the script of the object's part on the object's parameters and stores the results in
    // the project. flags: 0 or API_ScriptRunAfterCreation (else APIERR_BADPARS). APIERR_BADID for
    // an unknown element, APIERR_BADELEMENTTYPE for one that is no object, APIERR_BADINDEX when
    // its part is not loaded, APIERR_BADVALUE when the script fails (nothing changed),
    // APIERR_NEEDSUNDOSCOPE when it would change the object outside an undoable command or a
    // notification. *message
    // says why on failure.
    GSErrCode RunParameterScript(const GS::Guid& element, UInt32 flags, std::string* message);
    const std::vector<ScriptRun>& ScriptRuns() const { return scriptRuns_; }
    // Re-derives the scripted parameters of an object whose parameters were just changed, as the
    // host does for every parameter change, so that derived values never lag behind the values they
    // come from. Not a script run the add-on asked for (not in ScriptRuns). A script that fails, or
    // an object whose part is not loaded, leaves the object as it is.
    void DeriveScriptedParameters(ObjectElement* object) const;

    // --- The loaded add-on ----------------------------------------------------------------------
    // The add-on file's location, as the loader (or a test) sets it; empty until then.
    void SetOwnLocation(const IO::Location& file) { ownLocation_ = file; }
    const IO::Location& OwnLocation() const { return ownLocation_; }
    // The add-on's own resource module: the one set here, else the open module of the add-on
    // file's resources (RSFindModuleOf), else InvalidResModule.
    void SetOwnResModule(GSResModule module) { ownResModule_ = module; }
    GSResModule OwnResModule() const;

private:
    struct Candidate {
        PartDefinition definition;
        IO::Location file;
        bool embedded = false;
        std::string source;
    };
    // Adds the candidates, all or none, after checking them against the loaded parts and each other.
    LoadResult Commit(std::vector<Candidate> candidates);
    bool IsLoadedSource(const std::string& source) const;
    bool CollectFolder(const IO::Location& folder, std::vector<Candidate>* out, LoadResult* result) const;

    Host& host_;
    std::vector<IO::Location> folders_;
    std::vector<LibraryPart> parts_;
    std::vector<GlobalSettingsEntry> globals_;
    ToolDefaultsTable defaults_;
    std::optional<ParameterSession> session_;
    std::vector<ScriptRun> scriptRuns_;
    IO::Location ownLocation_;
    GSResModule ownResModule_ = InvalidResModule;
    Int32 nextIndex_ = 1;
};

}  // namespace host
