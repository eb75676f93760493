// Element events: the record the host hands to an element observer or a new-element handler, and its
// event codes.
#pragma once

#include "ACAPI/ElementHeader.hpp"
#include "GS/Types.hpp"

enum API_ElementEventCode : UInt32 {
    API_ElemEventNone = 0,
    API_ElemEventCreated = 1,        // made by the user with a tool
    API_ElemEventCopied = 2,         // made as a copy of another element
    API_ElemEventChanged = 3,        // its settings changed
    API_ElemEventEdited = 4,         // its geometry edited (moved, stretched, or its joints recomputed)
    API_ElemEventRemoved = 5,
    API_ElemEventUndone = 6,         // an earlier notification was undone
    API_ElemEventRedone = 7,
    API_ElemEventHidden = 8,         // its layer or story hidden
    API_ElemEventShown = 9,
    API_ElemEventSelected = 10,
    API_ElemEventDeselected = 11,
    API_ElemEventUpdateInPlace = 12, // the host asks the observer to bring what depends on it up to date
};

struct API_ElementEventRecord {
    UInt32 eventCode;           // API_ElementEventCode
    UInt32 reserved0;
    API_ElementHeader header;   // the element concerned: its type and guid
    UInt32 reserved[4];
};

// Installed as the element observer and as new-element handler; the result is the host's to ignore.
using API_ElementEventHandlerProc = GSErrCode (*)(const API_ElementEventRecord& event);
