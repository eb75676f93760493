// API_ProjectInfo: what the host tells about the open project. The four objects it points to are
// made by the host for the caller, who deletes each (delete) when done; a request is given a
// zero-filled record, so any of them may stay null.
#pragma once

#include "GS/Types.hpp"

namespace GS {
class UniString;
}
namespace IO {
class Location;
}

struct API_ProjectInfo {
    bool untitled;                 // never saved
    bool shared;                   // a project shared over a server
    UChar reserved[6];
    GS::UniString* projectName;
    GS::UniString* projectPath;    // the project file's path, empty when untitled
    IO::Location* location;        // the project file
    GS::UniString* serverName;     // the server of a shared project, empty otherwise
};
