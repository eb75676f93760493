// Modal dialogs of the dialog library run from a dialog resource (RS: [DLG id]) with a callback that
// the library calls while the dialog is open. Host thread only; a dialog blocks its caller until it
// is closed.
#pragma once

#include "GS/ResModule.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// Messages the dialog library sends to a modal dialog's callback.
constexpr Int16 DG_MSG_INIT = 1;   // the dialog is being opened; its items exist
constexpr Int16 DG_MSG_CLOSE = 2;  // the dialog is closing (after a callback returned non-zero, or a cancel)
constexpr Int16 DG_MSG_CLICK = 4;  // item was clicked; a non-zero result closes the dialog

// message, dialog id, item, user data, message data. Returns non-zero to close the dialog (for
// DG_MSG_CLICK); the result of other messages is ignored.
using DGDialCallBack = Int16 (*)(Int16 message, Int16 dialogId, Int16 item, Int64 userData, Int64 msgData);

// Opens dialog dialogId of resource module dialogModule (icons from iconModule), calls callback with
// DG_MSG_INIT, then with DG_MSG_CLICK for every item the user clicks until the callback returns
// non-zero or the user cancels, then with DG_MSG_CLOSE. Returns the item that closed the dialog, or
// 0 when it was cancelled, or -1 when the dialog resource cannot be read (nothing is shown then).
Int16 DGModalDialog(GSResModule dialogModule, Int16 dialogId, GSResModule iconModule, DGDialCallBack callback,
                    Int64 userData);

// Sets the text of item of the open dialog dialogId. Nothing when no such dialog or item is open.
void DGSetItemText(Int16 dialogId, Int16 item, const GS::UniString& text);
// The current text of item of the open dialog dialogId; empty when there is none.
GS::UniString DGGetItemText(Int16 dialogId, Int16 item);

// Forgets the remembered positions and sizes of dialogs, so that the next ones open at their
// resource's rectangles.
void DGResetDialogRectangles();
// Dialogs whose rectangles the library remembers (each dialog opened since the last reset).
UInt32 DGGetRememberedDialogRectangleCount();
