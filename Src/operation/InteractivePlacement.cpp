// The interactive tile placement: tile part, settings dialog, wall checks, zoom and side pick.
#include "operation/InteractivePlacement.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ACAPI/ElementMask.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "geometry/Vector2D.hpp"
#include "operation/Messages.hpp"
#include "operation/SideGeometry.hpp"
#include "operation/TileElementSide.hpp"
#include "operation/TilePartIds.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

WallSideSegments gWallSideSegments = {};

constexpr const char* SidePickPrompt = "Click onto a side of the highlighted wall, where you want to place tiles.";

// The Object tool, whose defaults are the tiles' settings.
API_ToolboxItemRecord ObjectTool()
{
    API_ToolboxItemRecord item = {};
    item.type = API_ObjectID;
    item.variation = API_ObjectVariation;
    return item;
}

// Owns a parameter list handed over by the host; releases it when the run leaves, whichever way.
class OwnedParameterList {
public:
    OwnedParameterList() = default;
    ~OwnedParameterList() { Release(); }
    OwnedParameterList(const OwnedParameterList&) = delete;
    OwnedParameterList& operator=(const OwnedParameterList&) = delete;

    void Reset(GSHandle params)
    {
        Release();
        params_ = params;
    }
    GSHandle Get() const { return params_; }
    // Hands the list over to the caller, who releases it.
    GSHandle Take()
    {
        GSHandle params = params_;
        params_ = nullptr;
        return params;
    }
    void Release()
    {
        if (params_ != nullptr)
            HostDisposeParameterHandle(&params_);
        params_ = nullptr;
    }

private:
    GSHandle params_ = nullptr;
};

// Releases whatever besides the parameter list the host put into a defaults' extra data; the
// parameter list itself has already been taken or released.
void ReleaseOtherExtraHandles(API_ElementExtraData* extra)
{
    extra->params = nullptr;
    if (extra->coords != nullptr || extra->contourEnds != nullptr || extra->arcs != nullptr ||
        extra->vertexIds != nullptr || extra->contourIds != nullptr)
        HostDisposeElementExtraData(extra);
}

// The library index of the tile part, 0 when the libraries do not hold it.
Int32 SearchTilePart(const char* uniqueId)
{
    API_LibraryPartRecord part = {};
    std::strncpy(part.uniqueId, uniqueId, sizeof(part.uniqueId) - 1);
    const GSErrCode err = HostSearchLibraryPart(&part, false, false);
    // The location is of no use here; it is ours to delete, found or not.
    delete part.location;
    part.location = nullptr;
    return err == NoError ? part.index : 0;
}

// Opens the Object settings dialog until the user accepts an object of the part libIndex: then its
// defaults go to *tileTemplate and their parameter list to *params, and the result is true. False when
// the user cancelled or the accepted defaults could not be read.
bool AskForTileSettings(Int32 libIndex, TileTemplate* tileTemplate, OwnedParameterList* params)
{
    for (;;) {
        if (HostOpenToolSettingsDialog(ObjectTool()) != NoError)
            return false;

        API_ElementRecord defaults = {};
        defaults.header.type = API_ObjectID;
        defaults.header.variation = API_ObjectVariation;
        API_ElementExtraData extra = {};
        const GSErrCode err = HostGetElementDefaults(&defaults, &extra);
        OwnedParameterList accepted;
        accepted.Reset(extra.params);
        ReleaseOtherExtraHandles(&extra);
        // Without the accepted settings there is nothing to tile with; reopening the dialog would
        // only meet the same failure again.
        if (err != NoError)
            return false;
        if (defaults.object.libIndex == libIndex) {
            *tileTemplate = defaults;
            params->Reset(accepted.Take());
            return true;
        }
        ShowAlert(MsgNotATilePart);
        // The other part's list goes with accepted; the dialog opens again.
    }
}

// Both slant angles a right angle (to four decimals) and the wall straight; otherwise the message.
bool CheckWall(const API_WallType& wall)
{
    const double rightAngle = RoundTo4Decimals(kPi / 2.0);
    if (!(RoundTo4Decimals(wall.firstSlantAngle) == rightAngle) ||
        !(RoundTo4Decimals(wall.secondSlantAngle) == rightAngle)) {
        ShowAlert(MsgSlantedWall);
        return false;
    }
    if (std::fabs(wall.arcAngle) > 1e-5) {
        ShowAlert(MsgCurvedWall);
        return false;
    }
    return true;
}

void ZoomToWall(const API_WallType& wall)
{
    API_Box box = {};
    box.xMin = std::min(wall.begin.x, wall.end.x) - 3.0;
    box.yMin = std::min(wall.begin.y, wall.end.y) - 3.0;
    box.xMax = std::max(wall.begin.x, wall.end.x) + 3.0;
    box.yMax = std::max(wall.begin.y, wall.end.y) + 3.0;
    HostZoomToBox(box, nullptr, nullptr);
}

void ReadWallSideSegments(const API_Guid& guid, const API_WallType& wall)
{
    API_ElemTypeRecord walls = {};
    walls.type = API_WallID;
    API_WallRelationRecord relation = {};
    if (HostGetWallRelation(guid, walls, &relation, 0) == NoError)
        StoreWallSideSegmentsFromOutline(wall, relation);
    HostDisposeWallRelation(&relation);
}

// The user's click on a side; false when the user cancelled.
bool AskForSideClick(API_Coord* clicked)
{
    API_GetPointRecord pointInfo = {};
    const std::u16string prompt = GS::Utf8ToUtf16(SidePickPrompt);
    const std::size_t length = std::min<std::size_t>(prompt.size(), API_PromptCapacity - 1);
    std::copy_n(prompt.begin(), length, pointInfo.prompt);
    pointInfo.changeCursorForms = true;
    for (UInt32& form : pointInfo.cursorForms)
        form = API_CursorPick;
    if (HostGetPoint(&pointInfo, SideRubberLineCallback) != NoError)
        return false;
    *clicked = API_Coord{pointInfo.pos.x, pointInfo.pos.y};
    return true;
}

double DistanceFromSide(const API_Sector& side, double x, double y)
{
    return DistanceFromLine(side.c1.x, side.c1.y, side.c2.x, side.c2.y, x, y);
}

}  // namespace

WallSideSegments& CurrentWallSideSegments() { return gWallSideSegments; }

void StoreWallSideSegments(const API_Coord& referenceVector, const API_Coord (&corners)[4])
{
    const double a = AngleBetween(referenceVector, VectorBetween(corners[0], corners[1]));
    WallSideSegments& segments = CurrentWallSideSegments();
    if (a < 0.002 || std::fabs(a - kPi) < 0.002) {
        segments.sideA = API_Sector{corners[0], corners[1]};
        segments.sideB = API_Sector{corners[3], corners[2]};
    } else {
        segments.sideA = API_Sector{corners[0], corners[3]};
        segments.sideB = API_Sector{corners[1], corners[2]};
    }
}

bool StoreWallSideSegmentsFromOutline(const API_WallType& wall, const API_WallRelationRecord& relation)
{
    // Coordinates and contour ends are numbered from 1 (entry 0 unused): a four-corner ring is corners
    // 1 to 4 and the closing copy at 5.
    if (BMHandleCount<Int32>(relation.contourEnds) < 2 || BMHandleCount<API_Coord>(relation.coords) < 6)
        return false;
    if (BMHandleData<Int32>(relation.contourEnds)[1] != 5)
        return false;
    const API_Coord* coords = BMHandleData<API_Coord>(relation.coords);
    const API_Coord corners[4] = {coords[1], coords[2], coords[3], coords[4]};
    StoreWallSideSegments(VectorBetween(wall.begin, wall.end), corners);
    return true;
}

bool PickWallSide(const WallSideSegments& segments, const API_Coord& wallBegin, const API_Coord& wallEnd,
                  const API_Coord& p, API_Sector* segment)
{
    const double dA = DistanceFromSide(segments.sideA, p.x, p.y);
    const double dB = DistanceFromSide(segments.sideB, p.x, p.y);
    const double sA = PointSideOfLine(wallBegin, wallEnd, segments.sideA.c1);
    const double sB = PointSideOfLine(wallBegin, wallEnd, segments.sideB.c1);

    const bool sideIsA = dB > dA;
    const double picked = sideIsA ? sA : sB;
    const double opposite = sideIsA ? sB : sA;
    *segment = sideIsA ? ClipProjectionOntoSegment(segments.sideA, segments.sideB)
                       : ClipProjectionOntoSegment(segments.sideB, segments.sideA);
    const bool reverse = std::fabs(picked) >= 1e-4 ? picked < 0.0 : opposite > 0.0;
    if (reverse)
        *segment = ReverseSegment(*segment);
    return sideIsA;
}

void TileElementsInteractively(const GS::Array<API_Guid>& elements)
{
    if (elements.IsEmpty())
        return;

    API_ElementRecord first = {};
    first.header.guid = elements[0];
    if (HostGetElement(&first, 0) != NoError)
        return;
    const char* partId = nullptr;
    if (first.header.type == API_WallID)
        partId = WallTilePartId;
    else if (first.header.type == API_SlabID)
        partId = SlabTilePartId;
    else
        return;

    const Int32 libIndex = SearchTilePart(partId);
    if (libIndex == 0) {
        ShowAlert(MsgLibraryNotFound);
        return;
    }
    SetObjectDefaultsToTilePart(libIndex);

    TileTemplate tileTemplate = {};
    OwnedParameterList params;
    if (!AskForTileSettings(libIndex, &tileTemplate, &params))
        return;

    struct PickedSide {
        SideReference side;
        bool sideIsA;
    };
    GS::Array<PickedSide> picked;
    for (const API_Guid& guid : elements) {
        SideReference side = {};
        side.element = guid;
        bool isA = false;

        API_ElementRecord element = {};
        element.header.guid = guid;
        if (HostGetElement(&element, 0) == NoError && element.header.type == API_WallID) {
            const API_WallType& wall = element.wall;
            if (!CheckWall(wall))
                return;
            ZoomToWall(wall);
            // A wall whose outline is not a plain four-corner ring keeps the previous segments.
            ReadWallSideSegments(guid, wall);
            API_Coord clicked = {};
            if (!AskForSideClick(&clicked))
                return;
            isA = PickWallSide(CurrentWallSideSegments(), wall.begin, wall.end, clicked, &side.segment);
        }
        picked.Push(PickedSide{side, isA});
    }

    for (const PickedSide& p : picked)
        TileElementSide(p.side, tileTemplate, params.Get(), p.sideIsA);
}

void SetObjectDefaultsToTilePart(Int32 libIndex)
{
    API_ElementRecord defaults = {};
    defaults.header.type = API_ObjectID;
    defaults.header.variation = API_ObjectVariation;
    if (HostGetElementDefaults(&defaults, nullptr) != NoError)
        return;

    double a = 0.0;
    double b = 0.0;
    GSHandle params = nullptr;
    if (HostGetLibraryPartParameters(libIndex, &a, &b, &params) != NoError) {
        // Zero sizes and no list would spoil the tool's settings; leave them as they are.
        if (params != nullptr)
            HostDisposeParameterHandle(&params);
        return;
    }

    defaults.object.a = a;
    defaults.object.b = b;
    defaults.object.libIndex = libIndex;
    API_ElementRecord mask = {};
    ACAPI::MarkMaskField(mask.object.a);
    ACAPI::MarkMaskField(mask.object.b);
    ACAPI::MarkMaskField(mask.object.libIndex);
    API_ElementExtraData extra = {};
    extra.params = params;
    HostChangeElementDefaults(&defaults, &extra, mask);
    // The host copied the list; it is still ours.
    HostDisposeParameterHandle(&params);
}

void SideRubberLineCallback(const API_Coord3D& cursor)
{
    const WallSideSegments& segments = CurrentWallSideSegments();
    const double dA = DistanceFromSide(segments.sideA, cursor.x, cursor.y);
    const double dB = DistanceFromSide(segments.sideB, cursor.x, cursor.y);
    const API_Sector& side = dB > dA ? segments.sideA : segments.sideB;

    API_RubberLineRecord line = {};
    line.lineKind = API_RubberLineThick;
    line.begin = API_Coord3D{side.c1.x, side.c1.y, cursor.z};
    line.end = API_Coord3D{side.c2.x, side.c2.y, cursor.z};
    HostDrawRubberLine(line);
}

double RoundTo4Decimals(double x)
{
    if (std::isnan(x))
        return x;
    const double scaled = x * 10000.0;
    Int32 truncated = 0;
    if (scaled >= 2147483647.0)
        truncated = std::numeric_limits<Int32>::max();
    else if (scaled <= -2147483648.0)
        truncated = std::numeric_limits<Int32>::min();
    else
        truncated = static_cast<Int32>(scaled);
    return truncated / 10000.0;
}
