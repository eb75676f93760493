// The add-on's user messages: the texts of string list 32600 in the add-on's own resource module,
// shown as alerts in the host's report window. Host thread only.
#pragma once

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// The string list that holds every message the tile engine and the shell show.
constexpr Int32 OrnavoMessageListId = 32600;

// Indexes (1-based) of the messages within OrnavoMessageListId.
constexpr Int32 MsgNoElementSelected = 10;      // empty or unreadable selection
constexpr Int32 MsgUnsupportedSelection = 13;   // a selected element of a type that is never tiled
constexpr Int32 MsgLibraryNotFound = 14;        // the tile library part is not loaded
constexpr Int32 MsgNotATilePart = 16;           // the accepted object is not the chosen tile part
constexpr Int32 MsgUnsupportedElementType = 17; // an element reached the tiling of one side with a wrong type
constexpr Int32 MsgSlantedWall = 19;
constexpr Int32 MsgCurvedWall = 20;

// The text of message index of OrnavoMessageListId, from the add-on's own resource module. False, and
// text left empty, when the module or the string cannot be read.
bool GetMessageText(Int32 index, GS::UniString* text);

// Shows message index of OrnavoMessageListId as an alert (HostWriteReport with alert true). A message
// that cannot be read is not shown: an empty alert would tell the user nothing. The report's own result
// is not examined.
void ShowAlert(Int32 index);
