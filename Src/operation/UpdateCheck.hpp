// The update check: one HTTPS request to the maker's update server asking for the newest version of
// the add-on, and the alert that offers it when it is newer than this one. Runs synchronously on the
// host's thread while the object library is loaded; its outcome never changes what the loading does.
#pragma once

#include <cstddef>
#include <string>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

// What one check found: whether the server named a newer version, and where to get it (as the server
// wrote it; it may be empty or no web address at all).
struct UpdateCheckResult {
    bool updateAvailable = false;
    std::string updateLocation;
};

class UpdateChecker {
public:
    // Stores the endpoint and this add-on's version, replacing earlier values, and enables Check.
    void Setup(const std::string& url, UInt32 major, UInt32 minor, UInt32 patch);

    // One GET of url; the reply's version compared with ours. Every failure (no transfer handle, a
    // failed or timed-out transfer, an unusable reply) gives no update; a failed transfer writes one
    // line to standard error. Nothing happens while the checker is not set up.
    UpdateCheckResult Check();

    bool enabled = false;
    UInt32 major = 0;
    UInt32 minor = 0;
    UInt32 patch = 0;
    std::string url;
    std::string response;  // body of the last reply, collected while its transfer ran
};

// The process-wide checker, made on the first call (safe against concurrent first calls) and gone
// when the add-on is unloaded.
UpdateChecker& GetUpdateChecker();

// The transfer's write callback: appends size·count bytes at data to *target (a std::string) and
// returns size·count, so the transfer never stops here.
std::size_t AppendResponseChunk(char* data, std::size_t size, std::size_t count, void* target);

// Sets up the process-wide checker with the update endpoint and this add-on's version, checks, and
// when a newer version exists offers it in an alert; "Update" opens the server's update location
// when it is a web address (http or https). Shows nothing otherwise.
void CheckForUpdateCommand();

// Opens address in the user's default browser, in front of the host's main window (no owner when
// the host gives none). A failure to open is not reported.
void OpenUrl(const GS::UniString& address);

// The update endpoint on the given server: https, the host name, the fixed path and query.
std::string UpdateEndpointUrl(const char* hostName);

// Whether location begins with "http://" or "https://", the scheme's letters in any case.
bool IsWebAddress(const std::string& location);

// Whether the remote version is greater than the local one, compared part by part (major first).
bool IsNewerVersion(UInt32 remoteMajor, UInt32 remoteMinor, UInt32 remotePatch, UInt32 localMajor,
                    UInt32 localMinor, UInt32 localPatch);
