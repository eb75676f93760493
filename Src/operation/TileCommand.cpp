// The tile command: screening the selection and handing walls and slabs to the interactive placement.
#include "operation/TileCommand.hpp"

#include <exception>

#include "GS/Array.hpp"
#include "GS/DebugPrint.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/InteractivePlacement.hpp"
#include "operation/Messages.hpp"

namespace {

// The selected elements, or false (after the message) when there is nothing to tile.
bool ReadSelection(GS::Array<API_Neig>* selected)
{
    API_SelectionInfo info = {};
    const GSErrCode err = HostGetSelection(&info, selected, true, true, 0);
    // The marquee polygon is of no use here; ours to release, also after a failure.
    BMKillHandle(&info.marquee);
    if (err != NoError || selected->IsEmpty()) {
        ShowAlert(MsgNoElementSelected);
        return false;
    }
    return true;
}

void RunPlacement(const GS::Array<API_Guid>& elements)
{
    try {
        TileElementsInteractively(elements);
    } catch (const std::exception& e) {
        DBPrintf("Ornavo: the tile placement stopped: %s\n", e.what());
    } catch (...) {
        DBPrintf("Ornavo: the tile placement stopped on an unknown exception\n");
    }
}

void RunTileCommand()
{
    GS::Array<API_Neig> selected;
    if (!ReadSelection(&selected))
        return;

    GS::Array<API_Guid> elements;
    for (const API_Neig& neig : selected) {
        UInt32 type = 0;
        if (HostNeigToElementType(neig.neigID, &type) != NoError)
            type = 0;
        const API_Guid guid = FilterTileableElement(neig, type);
        if (guid == APINULLGuid)
            return;
        elements.Push(guid);
    }

    RunPlacement(elements);
    HostDeselectAll();
}

}  // namespace

void TileCommand()
{
    // The host calls this inside its undoable command: nothing may escape to it.
    try {
        RunTileCommand();
    } catch (...) {
        DBPrintf("Ornavo: the tile command stopped on an exception\n");
    }
}

API_Guid FilterTileableElement(const API_Neig& neig, UInt32 type)
{
    if (type != API_WallID && type != API_SlabID && type != API_RoofID) {
        ShowAlert(MsgUnsupportedSelection);
        return APINULLGuid;
    }
    API_ElementRecord element = {};
    element.header.guid = neig.guid;
    if (HostGetElement(&element, 0) != NoError)
        return APINULLGuid;
    if (element.header.type == API_WallID || element.header.type == API_SlabID)
        return neig.guid;
    return APINULLGuid;
}
