// The host's interactive input: point input with its rubber-line callback, rubber lines, zooming
// the plan and the tool settings dialog. Whatever would wait for a person is answered by the
// scripted user (user/ScriptedUser.hpp); what it was shown is recorded there, and the rubber lines
// and zoom boxes in the journal.
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "ACAPI/Coord3D.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/PointInput.hpp"
#include "ACAPI/RubberLine.hpp"
#include "ACAPI/ToolboxItem.hpp"
#include "GS/Handle.hpp"
#include "GS/UniString.hpp"
#include "api/Registration.hpp"
#include "api/TableBuilder.hpp"
#include "core/Host.hpp"
#include "user/ScriptedUser.hpp"
#include "user/ToolSettings.hpp"

namespace host {
namespace {

// The plan area shown before the first zoom of a session, model units.
constexpr API_Box InitialView = {-10.0, -10.0, 10.0, 10.0};

// Point inputs running per host (a callback may ask for a nested one); rubber lines are drawn only
// while one runs.
std::map<const Host*, int> gPointInputs;

class PointInputScope {
public:
    explicit PointInputScope(const Host& host) : host_(host) { ++gPointInputs[&host_]; }
    ~PointInputScope()
    {
        if (--gPointInputs[&host_] == 0)
            gPointInputs.erase(&host_);
    }
    PointInputScope(const PointInputScope&) = delete;
    PointInputScope& operator=(const PointInputScope&) = delete;

private:
    const Host& host_;
};

bool InPointInput(const Host& host) { return gPointInputs.count(&host) != 0; }

bool IsFinite(const API_Coord3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool IsValidBox(const API_Box& box)
{
    return std::isfinite(box.xMin) && std::isfinite(box.yMin) && std::isfinite(box.xMax) && std::isfinite(box.yMax) &&
           box.xMin <= box.xMax && box.yMin <= box.yMax;
}

bool IsValidBox(const API_Box3D& box)
{
    return IsValidBox(API_Box{box.xMin, box.yMin, box.xMax, box.yMax}) && std::isfinite(box.zMin) &&
           std::isfinite(box.zMax) && box.zMin <= box.zMax;
}

// The prompt up to its terminator; false when the record holds none within its capacity.
bool PromptOf(const API_GetPointRecord& record, std::string* prompt)
{
    for (int n = 0; n < API_PromptCapacity; ++n) {
        if (record.prompt[n] == u'\0') {
            *prompt = GS::Utf16ToUtf8(std::u16string(record.prompt, static_cast<std::size_t>(n)));
            return true;
        }
    }
    return false;
}

// Calls the add-on's rubber-line callback: handles it makes are its own, and an exception it lets
// escape stops at the host (recorded) instead of unwinding through the host's input loop.
void CallRubberLineCallback(Host& host, API_RubberLineInputProc callback, const API_Coord3D& cursor)
{
    GS::HandleTagScope tag("add-on");
    try {
        callback(cursor);
    } catch (const std::exception& e) {
        host.GetJournal().HostError(std::string("rubber-line callback threw: ") + e.what());
    } catch (...) {
        host.GetJournal().HostError("rubber-line callback threw");
    }
}

// 'IPOI': par1 the point-input record, par2 points to the rubber-line callback (the callback may be
// null, par2 too). The scripted user moves the cursor along its path, the callback is called once
// for every cursor point, then the user clicks or cancels.
GSErrCode GetPoint(Host& host, void* par1, void* par2, void*, void*, void*)
{
    auto* record = static_cast<API_GetPointRecord*>(par1);
    if (record == nullptr)
        return APIERR_BADPARS;
    std::string prompt;
    if (!PromptOf(*record, &prompt)) {
        host.GetJournal().HostError("HostGetPoint: the prompt has no terminator within its capacity");
        return APIERR_BADPARS;
    }
    const API_RubberLineInputProc callback =
        par2 != nullptr ? *static_cast<const API_RubberLineInputProc*>(par2) : nullptr;

    const PointInputAnswer answer = host.GetUser().AskPoint(prompt);
    {
        PointInputScope running(host);
        for (const API_Coord3D& cursor : answer.cursorPath) {
            if (callback != nullptr)
                CallRubberLineCallback(host, callback, cursor);
        }
    }
    if (answer.cancel)
        return APIERR_CANCEL;
    record->pos = answer.click;
    record->neig = API_Neig{};
    return NoError;
}

// 'DRLI': par1 the rubber-line record. Only while a point input runs; recorded in the journal.
GSErrCode DrawRubberLine(Host& host, void* par1, void*, void*, void*, void*)
{
    const auto* line = static_cast<const API_RubberLineRecord*>(par1);
    if (line == nullptr || !IsFinite(line->begin) || !IsFinite(line->end))
        return APIERR_BADPARS;
    if (line->lineKind != API_RubberLineThin && line->lineKind != API_RubberLineThick)
        return APIERR_BADPARS;
    if (!InPointInput(host)) {
        host.GetJournal().HostError("HostDrawRubberLine: no point input is running");
        return APIERR_GENERAL;
    }
    host.GetJournal().RubberLine(*line);
    return NoError;
}

// 'ZOOM': par1 the plan box, par2 the 3D box (may be null), par3 receives the box shown before (may
// be null). The plan box is recorded in the journal.
GSErrCode ZoomToBox(Host& host, void* par1, void* par2, void* par3, void*, void*)
{
    const auto* box = static_cast<const API_Box*>(par1);
    const auto* box3D = static_cast<const API_Box3D*>(par2);
    if (box == nullptr || !IsValidBox(*box) || (box3D != nullptr && !IsValidBox(*box3D)))
        return APIERR_BADPARS;
    if (auto* shownBefore = static_cast<API_Box*>(par3)) {
        const std::vector<API_Box>& zooms = host.GetJournal().ZoomBoxes();
        *shownBefore = zooms.empty() ? InitialView : zooms.back();
    }
    host.GetJournal().ZoomBox(*box);
    return NoError;
}

// 'SETD': par1 the toolbox item. The scripted user accepts (perhaps after choosing another part or
// changing values, which become the tool's defaults) or cancels.
GSErrCode OpenToolSettingsDialog(Host& host, void* par1, void*, void*, void*, void*)
{
    const auto* tool = static_cast<const API_ToolboxItemRecord*>(par1);
    if (tool == nullptr)
        return APIERR_BADPARS;
    // A tool the host does not have opens no dialog.
    const GSErrCode known = CheckToolHasSettings(host, *tool);
    if (known != NoError)
        return known;
    const ToolSettingsAnswer answer = host.GetUser().AskToolSettings(*tool);
    if (!answer.accept)
        return APIERR_CANCEL;
    std::string message;
    const GSErrCode err = ApplyToolSettings(host, *tool, answer, &message);
    if (err != NoError)
        host.GetJournal().HostError("HostOpenToolSettingsDialog: " + message);
    return err;
}

}  // namespace

void RegisterInputOperations(TableBuilder& builder)
{
    builder.AddSelector<ACAPI::HostOperation::HostGetPoint>(&GetPoint);
    builder.AddSelector<ACAPI::HostOperation::HostDrawRubberLine>(&DrawRubberLine);
    builder.AddSelector<ACAPI::HostOperation::HostZoomToBox>(&ZoomToBox);
    builder.AddSelector<ACAPI::HostOperation::HostOpenToolSettingsDialog>(&OpenToolSettingsDialog);
}

}  // namespace host
