// Project events: what the host tells the add-on about the project as a whole, as bits of a mask.
#pragma once

#include "GS/Types.hpp"

enum API_ProjectEventID : UInt32 {
    API_ProjectNew = 0x0001,
    API_ProjectOpened = 0x0002,
    API_ProjectSaved = 0x0004,
    API_ProjectClosing = 0x0008,
    API_ProjectClosed = 0x0010,
    API_ProjectQuitting = 0x0020,
};

constexpr UInt32 API_AllProjectEvents = 0xFFFFFFFFu;

// event: one API_ProjectEventID bit; param: zero.
using API_ProjectEventHandlerProc = GSErrCode (*)(UInt32 event, Int32 param);
