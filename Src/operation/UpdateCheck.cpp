#include "operation/UpdateCheck.hpp"

#include <cctype>
#include <cstdio>

#include <curl/curl.h>

#include "operation/UpdateReply.hpp"

void UpdateChecker::Setup(const std::string& address, UInt32 newMajor, UInt32 newMinor, UInt32 newPatch)
{
    url = address;
    major = newMajor;
    minor = newMinor;
    patch = newPatch;
    enabled = true;
}

UpdateCheckResult UpdateChecker::Check()
{
    UpdateCheckResult result;
    if (!enabled)
        return result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return result;
    response.clear();

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendResponseChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(&response));
    // Seconds for the whole transfer, name resolution and connection included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 1L);
    // The operating system's certificate store; peer and host name verification stay on.
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
    else
        result = ReadUpdateReply(response, major, minor, patch);

    curl_easy_cleanup(curl);
    return result;
}

UpdateChecker& GetUpdateChecker()
{
    // Initialisation of a function-local static is thread-safe; it is destroyed with the add-on's
    // static objects when the add-on is unloaded.
    static UpdateChecker checker;
    return checker;
}

std::size_t AppendResponseChunk(char* data, std::size_t size, std::size_t count, void* target)
{
    const std::size_t bytes = size * count;
    static_cast<std::string*>(target)->append(data, bytes);
    return bytes;
}

std::string UpdateEndpointUrl(const char* hostName)
{
    return std::string("https://") + hostName + "/kavrin_update/kavrin_update.php?id=ornavo";
}

bool IsWebAddress(const std::string& location)
{
    std::size_t schemeEnd = 0;
    auto lower = [&location](std::size_t i) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(location[i])));
    };
    if (location.size() >= 4 && lower(0) == 'h' && lower(1) == 't' && lower(2) == 't' && lower(3) == 'p')
        schemeEnd = 4;
    else
        return false;
    if (location.size() > schemeEnd && lower(schemeEnd) == 's')
        ++schemeEnd;
    return location.compare(schemeEnd, 3, "://") == 0;
}

bool IsNewerVersion(UInt32 remoteMajor, UInt32 remoteMinor, UInt32 remotePatch, UInt32 localMajor,
                    UInt32 localMinor, UInt32 localPatch)
{
    if (remoteMajor != localMajor)
        return remoteMajor > localMajor;
    if (remoteMinor != localMinor)
        return remoteMinor > localMinor;
    return remotePatch > localPatch;
}

bool IsNestingWithin(const std::string& text, std::size_t maxNesting)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote included, never ends the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxNesting)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;  // unbalanced closers are the parser's to refuse
        }
    }
    return true;
}

bool GetJsonString(const JsonValue& value, const char* name, std::string* out)
{
    if (!value.IsObject())
        return false;
    const JsonValue::ConstMemberIterator member = value.FindMember(name);
    if (member == value.MemberEnd() || !member->value.IsString())
        return false;
    *out = member->value.GetString();  // as a C string: up to the first zero character
    return true;
}

bool GetJsonInt(const JsonValue& value, const char* name, UInt32* out)
{
    if (!value.IsObject() || !value.HasMember(name))
        return false;
    const JsonValue& member = value.FindMember(name)->value;
    if (!member.IsUint())
        return false;
    *out = member.GetUint();
    return true;
}

UpdateCheckResult ReadUpdateReply(const std::string& reply, UInt32 localMajor, UInt32 localMinor, UInt32 localPatch)
{
    UpdateCheckResult result;
    // RapidJSON's parser recurses once per nesting level, so a hostile reply nested some hundred
    // thousand deep would overflow the stack. No real reply nests more than
    // a few levels; deeper ones are refused before any document is built. A zero byte can never be
    // part of a JSON text, but the parser takes it for the end of the text, so a reply with one (and
    // anything after it) is refused here too rather than read as the object before it.
    if (!IsNestingWithin(reply, MaxReplyNesting) || reply.find('\0') != std::string::npos)
        return result;

    JsonHeapAllocator heap;
    JsonPoolAllocator pool(JsonPoolChunkSize, &heap);
    JsonDocument document(&pool, 1024, &heap);
    document.Parse(reply.c_str(), reply.size());
    if (document.HasParseError() || !document.IsObject())
        return result;

    const JsonValue::ConstMemberIterator version = document.FindMember("version");
    const JsonValue none;
    const JsonValue& v = version != document.MemberEnd() ? version->value : none;
    UInt32 remoteMajor = 0;
    UInt32 remoteMinor = 0;
    UInt32 remotePatch = 0;
    GetJsonInt(v, "major", &remoteMajor);
    GetJsonInt(v, "minor", &remoteMinor);
    GetJsonInt(v, "patch", &remotePatch);
    GetJsonString(document, "update_location", &result.updateLocation);
    (void)document.HasMember("changelog");  // the change log is not shown

    result.updateAvailable = IsNewerVersion(remoteMajor, remoteMinor, remotePatch, localMajor, localMinor, localPatch);
    return result;
}
