// API_StorySettings: the project's stories, lowest first. The caller releases stories with BMKillHandle.
#pragma once

#include "GS/Handle.hpp"
#include "GS/Types.hpp"

struct API_StoryEntry {
    Int16 index;        // the story index that element headers carry
    Int16 reserved0;
    Int32 reserved1;
    double level;       // the story's elevation, model units
    char16_t name[64];  // zero-terminated UTF-16
};

struct API_StorySettings {
    // Index of the lowest story; never above 0, since story 0 always exists, so the entry of story i
    // is at position i − firstStory = i + |firstStory|.
    Int16 firstStory;
    Int16 lastStory;
    Int16 currentStory;  // the story shown in the plan window
    Int16 reserved;
    GSHandle stories;    // API_StoryEntry, lastStory − firstStory + 1 entries, firstStory first
};
