/*
 * Looks up message texts in the add-on's own resource module and shows them; a failed lookup ends
 * without an alert.
 */
#include "operation/Messages.hpp"

#include "GS/ResModule.hpp"
#include "Ornavo/HostOperations.hpp"

bool GetMessageText(Int32 index, GS::UniString* text)
{
    text->Clear();
    GSResModule module = InvalidResModule;
    if (HostGetOwnResModule(&module) != NoError)
        return false;
    // Read into a separate string so that a failed lookup cannot leave partial text with the
    // caller.
    GS::UniString found;
    if (HostGetResourceString(OrnavoMessageListId, index, module, &found) != NoError)
        return false;
    *text = found;
    return true;
}

void ShowAlert(Int32 index)
{
    GS::UniString text;
    if (!GetMessageText(index, &text))
        return;
    HostWriteReport(text, true);
}
