// PlacementFakeHost: an in-memory host for the tile command and the interactive placement. It answers
// the selection, element, wall-relation, library, tool-defaults, dialog, point-input, rubber-line,
// zoom, message, creation and link requests from plain data that a test fills in, records what the
// add-on asked for, and hands out real handles, so that a test can check that every one is released.
// Requests it does not serve (3D models, link queries, parameter scripts) answer "not supported".
//
// One instance at a time: the context-free entries (disposes, resource strings) reach it through a
// process-wide pointer set while it is installed.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ACAPI/AddParType.hpp"
#include "ACAPI/Coord.hpp"
#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/Guid.hpp"
#include "ACAPI/Neig.hpp"
#include "ACAPI/PointInput.hpp"
#include "ACAPI/RubberLine.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "GS/Handle.hpp"
#include "support/ScopedHostTable.hpp"

// One parameter of a fake list: name and numeric value (single values only).
struct PlacementParameter {
    std::string name;
    double number;
};

// A parameter list as it was when the add-on handed it back (released or passed to a creation).
using PlacementParameterValues = std::map<std::string, double>;

// How the user leaves one Object settings dialog: accept with the tool's defaults on the library part
// libIndex, or cancel.
struct PlacementDialogAnswer {
    bool accept;
    Int32 libIndex;
};

// One point input: the cursor passes through path (each point reaches the rubber-line callback), then
// the user clicks at click or cancels.
struct PlacementPointAnswer {
    std::vector<API_Coord3D> path;
    bool cancel;
    API_Coord3D click;
};

struct PlacementLink {
    API_Guid from;
    API_Guid to;
    UInt32 flag;
};

struct PlacementDefaultsChange {
    API_ElementRecord record;
    API_ElementRecord mask;
    PlacementParameterValues params;  // the list in the extra data, read while the call ran
    bool hadParams;
};

class PlacementFakeHost {
public:
    PlacementFakeHost();
    ~PlacementFakeHost();
    PlacementFakeHost(const PlacementFakeHost&) = delete;
    PlacementFakeHost& operator=(const PlacementFakeHost&) = delete;

    // ---- The project ---------------------------------------------------------------------------------
    // A straight vertical wall begin → end of the given thickness, centred on its reference line; its
    // outline (c1..c4 and the closing c1) as the host makes it: left side first. Returns its guid.
    API_Guid AddWall(API_Coord begin, API_Coord end, double thickness = 0.3);
    // A slab with the given outer ring (no closing repeat), level and top offset.
    API_Guid AddSlab(const std::vector<API_Coord>& ring, double level = 0.0, double topOffset = 0.0);
    // An element of another type (a column, a roof) with a plain record.
    API_Guid AddElement(UInt32 type);

    API_ElementRecord& Record(const API_Guid& guid) { return elements[guid]; }

    std::map<API_Guid, API_ElementRecord> elements;
    std::map<API_Guid, std::vector<API_Coord>> outlines;  // wall relation outlines: coordinates 1..n
    std::map<API_Guid, std::vector<Int32>> outlineEnds;   // contour ends 1..k (entry 0 added)
    std::map<API_Guid, std::vector<API_Coord>> slabRings; // closed rings 1..n
    std::vector<API_Guid> unreadable;                     // HostGetElement fails for these

    // ---- The selection -------------------------------------------------------------------------------
    // Selects elements (neig id from the element's type, or neigID when given).
    void Select(const API_Guid& guid, UInt32 neigID = 0);
    GSErrCode selectionError = NoError;
    bool selectionHasMarquee = false;  // the selection record carries a marquee handle
    std::vector<API_Neig> selection;
    int deselectCalls = 0;

    // ---- Libraries and the Object tool ---------------------------------------------------------------
    std::map<std::string, Int32> parts;  // unique id → library index
    std::vector<std::string> searched;   // unique ids asked for, in order
    // Each part's default sizes and parameter list, by library index.
    struct PartDefaults {
        double a;
        double b;
        std::vector<PlacementParameter> params;
    };
    std::map<Int32, PartDefaults> partDefaults;
    GSErrCode partParametersError = NoError;

    API_ElementRecord objectDefaults;       // the Object tool's defaults (type 6, 'SYMB')
    GSErrCode objectDefaultsError = NoError;
    std::vector<PlacementDefaultsChange> defaultsChanges;

    std::deque<PlacementDialogAnswer> dialogAnswers;  // none left: the user cancels
    std::vector<API_ToolboxItemRecord> dialogsOpened;

    // ---- Point input ---------------------------------------------------------------------------------
    std::deque<PlacementPointAnswer> pointAnswers;  // none left: the user cancels
    std::vector<API_GetPointRecord> pointRequests;
    bool pointInputHadCallback = false;
    std::vector<API_RubberLineRecord> rubberLines;
    std::vector<API_Box> zoomBoxes;
    int zoomExtraValues = 0;  // zoom requests that passed a 3D box or asked for the box shown before

    // ---- Messages ------------------------------------------------------------------------------------
    std::vector<Int32> alerts;  // message indexes of string list 32600 shown as alerts
    std::vector<std::string> otherReports;

    // ---- What the tiling left ------------------------------------------------------------------------
    std::vector<API_ElementRecord> created;       // tile records as passed to the creation
    std::vector<PlacementParameterValues> createdParams;
    std::vector<PlacementLink> links;
    std::vector<API_Guid> observed;
    // Every parameter list the add-on released, as it was when released.
    std::vector<PlacementParameterValues> releasedLists;

    // ---- Faults --------------------------------------------------------------------------------------
    // Throws std::runtime_error from the point input (after recording the request).
    bool throwFromPointInput = false;

    // Installs every served entry into table, with this object as the context.
    void Install(ScopedHostTable& table);

    // Handles live now that the add-on was handed by this fake and has not released.
    static UInt32 LiveHandles() { return GS::GetLiveHandleCount(); }

    // Builds a parameter list handle (array entries get an empty array handle).
    static GSHandle MakeParameterList(const std::vector<PlacementParameter>& params);
    static PlacementParameterValues ReadParameterList(GSHandle params);
    static void ReleaseParameterList(GSHandle* params);

    API_Guid NewGuid();

private:
    UInt32 nextGuid_ = 1;
};

// The message texts the fake's resource strings give: "message <index>".
std::string PlacementMessageText(Int32 index);
