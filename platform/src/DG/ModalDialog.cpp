// Modal dialogs: made from their [DLG id] resource, shown to the driver's user with their current
// item texts, and closed by the callback's answer to a click or by the user's cancel.
//
// A dialog resource holds "title = <text>" and one "item = <kind> <x> <y> <width> <height> [text]"
// line per item, items numbered from 1 in that order.
#include "DG/ModalDialog.hpp"

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "DG/Driver.hpp"
#include "RS/ResourceModule.hpp"

namespace {

struct OpenDialog {
    DG::ModalDialogView view;
};

// The dialogs open now, innermost last (a callback may open another modal dialog).
std::vector<OpenDialog*>& OpenDialogs()
{
    static std::vector<OpenDialog*> open;
    return open;
}

// Dialogs whose place the library remembers from an earlier opening.
std::set<Int16>& RememberedRectangles()
{
    static std::set<Int16> remembered;
    return remembered;
}

bool ParseNumber(std::istringstream& in, Int16* value)
{
    long v = 0;
    if (!(in >> v) || v < -32768 || v > 32767)
        return false;
    *value = static_cast<Int16>(v);
    return true;
}

// False when a line of the description is not of the documented form.
bool ReadDialog(Int16 dialogId, GSResModule module, DG::ModalDialogView* view)
{
    std::vector<RS::ResourceEntry> entries;
    if (!RSGetDialogDescription(dialogId, module, &entries))
        return false;
    view->dialogId = dialogId;
    for (const RS::ResourceEntry& e : entries) {
        if (e.key == "title") {
            view->title = e.value;
        } else if (e.key == "item") {
            std::istringstream in(e.value.ToUtf8());
            DG::DialogItemView item;
            item.item = static_cast<Int16>(view->items.size() + 1);
            if (!(in >> item.kind) || !ParseNumber(in, &item.rect.x) || !ParseNumber(in, &item.rect.y) ||
                !ParseNumber(in, &item.rect.width) || !ParseNumber(in, &item.rect.height))
                return false;
            std::string text;
            std::getline(in >> std::ws, text);
            item.text = GS::UniString(text);
            view->items.push_back(std::move(item));
        } else {
            return false;
        }
    }
    return true;
}

DG::DialogItemView* FindItem(Int16 dialogId, Int16 item)
{
    const std::vector<OpenDialog*>& open = OpenDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if ((*it)->view.dialogId != dialogId)
            continue;
        if (item < 1 || static_cast<std::size_t>(item) > (*it)->view.items.size())
            return nullptr;
        return &(*it)->view.items[static_cast<std::size_t>(item - 1)];
    }
    return nullptr;
}

}  // namespace

Int16 DGModalDialog(GSResModule dialogModule, Int16 dialogId, GSResModule /*iconModule*/, DGDialCallBack callback,
                    Int64 userData)
{
    OpenDialog dialog;
    if (!ReadDialog(dialogId, dialogModule, &dialog.view))
        return -1;
    OpenDialogs().push_back(&dialog);
    struct Close {
        ~Close() { OpenDialogs().pop_back(); }
    } close;

    auto call = [&](Int16 message, Int16 item) -> Int16 {
        return callback != nullptr ? callback(message, dialogId, item, userData, 0) : Int16(0);
    };
    call(DG_MSG_INIT, 0);
    Int16 result = 0;
    DG::Driver* driver = DG::GetDriver();
    while (driver != nullptr) {
        const std::optional<Int16> clicked = driver->AnswerModalDialog(dialog.view);
        // A click outside every item cannot happen on a real screen: it counts as a cancel.
        if (!clicked || *clicked < 1 || static_cast<std::size_t>(*clicked) > dialog.view.items.size())
            break;
        if (call(DG_MSG_CLICK, *clicked) != 0) {
            result = *clicked;
            break;
        }
    }
    call(DG_MSG_CLOSE, result);
    RememberedRectangles().insert(dialogId);
    return result;
}

void DGSetItemText(Int16 dialogId, Int16 item, const GS::UniString& text)
{
    if (DG::DialogItemView* i = FindItem(dialogId, item))
        i->text = text;
}

GS::UniString DGGetItemText(Int16 dialogId, Int16 item)
{
    const DG::DialogItemView* i = FindItem(dialogId, item);
    return i != nullptr ? i->text : GS::UniString();
}

void DGResetDialogRectangles() { RememberedRectangles().clear(); }

UInt32 DGGetRememberedDialogRectangleCount() { return static_cast<UInt32>(RememberedRectangles().size()); }
