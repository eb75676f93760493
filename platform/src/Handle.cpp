// The memory manager behind GSHandle: blocks from the C heap, every live handle recorded with its tag.
#include "GS/Handle.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Gives out handles, each a small heap cell that points to a separately allocated block, and keeps
// a record for each until it is killed. Callers hold the cell's address, so resizing can move the
// block without changing the handle. Allocation, release, resizing and the queries all go through
// one registry under its mutex. A record's tag comes from the caller or from the innermost
// HandleTagScope of the allocating thread.
struct HandleRecord {
    Int32 size;
    std::string tag;
    UInt64 serial;
};

// The mutex guards all the other members; serials rise with each recorded allocation and are not
// reused after a release.
struct Registry {
    std::mutex mutex;
    std::unordered_map<GSHandle, HandleRecord> live;
    UInt64 nextSerial = 1;
    UInt32 badReleases = 0;
};

// Never destroyed: handles may be released by static destructors of other libraries.
Registry& GetRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

// Head of this thread's chain of open scopes, linked through outer_; other threads' scopes do not
// affect it.
thread_local GS::HandleTagScope* tInnermostScope = nullptr;

}  // namespace

// Returns a zero-filled block, or null for a negative size or when either allocation fails. A size
// of 0 is recorded as 0 although one byte is allocated.
GSHandle BMAllocateHandle(Int32 size, const char* tag)
{
    if (size < 0)
        return nullptr;
    // One byte at least, so that every live block has its own address.
    char* block = static_cast<char*>(std::calloc(static_cast<std::size_t>(std::max(size, 1)), 1));
    if (block == nullptr)
        return nullptr;
    GSHandle handle = static_cast<GSHandle>(std::malloc(sizeof(char*)));
    if (handle == nullptr) {
        std::free(block);
        return nullptr;
    }
    *handle = block;

    // An explicit tag wins over the scope, and the scope over the default.
    std::string name = tag != nullptr ? tag : tInnermostScope != nullptr ? tInnermostScope->Tag() : "untagged";
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.emplace(handle, HandleRecord{size, std::move(name), r.nextSerial++});
    return handle;
}

// Releases a handle and nulls the caller's variable. A handle without a record is counted as a bad
// release, and neither its memory nor the variable is touched.
void BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    Registry& r = GetRegistry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.live.find(*handle);
        if (it == r.live.end()) {
            ++r.badReleases;
            return;
        }
        // The record goes before the memory: once freed, the address could be handed to another
        // thread, whose new record would then be erased here.
        r.live.erase(it);
    }
    // The block is reached through the cell, so the cell must be freed second.
    std::free(**handle);
    std::free(*handle);
    *handle = nullptr;
}

Int32 BMGetHandleSize(GSHandle handle)
{
    if (handle == nullptr)
        return 0;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.live.find(handle);
    return it != r.live.end() ? it->second.size : 0;
}

// On failure the old block, its contents and the recorded size stay as they were.
bool BMReallocHandle(GSHandle handle, Int32 newSize)
{
    if (handle == nullptr || newSize < 0)
        return false;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.live.find(handle);
    if (it == r.live.end())
        return false;
    const Int32 oldSize = it->second.size;
    // A minimum of one byte avoids realloc with size 0, which may free the block.
    char* block = static_cast<char*>(std::realloc(*handle, static_cast<std::size_t>(std::max(newSize, 1))));
    if (block == nullptr)
        return false;
    // Keeps the zero-fill promise for added bytes: growing from 4 to 10 clears bytes 4 to 9.
    if (newSize > oldSize)
        std::memset(block + oldSize, 0, static_cast<std::size_t>(newSize - oldSize));
    *handle = block;
    it->second.size = newSize;
    return true;
}

namespace GS {

UInt32 GetLiveHandleCount()
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return static_cast<UInt32>(r.live.size());
}

// Returns copies, so the list stays usable after the handles are killed.
std::vector<LiveHandleInfo> GetLiveHandles()
{
    std::vector<LiveHandleInfo> result;
    {
        Registry& r = GetRegistry();
        std::lock_guard<std::mutex> lock(r.mutex);
        result.reserve(r.live.size());
        for (const auto& [handle, record] : r.live)
            result.push_back(LiveHandleInfo{handle, record.size, record.tag, record.serial});
    }
    // The map has no useful order; sorting by serial gives allocation order, and the copies need
    // no lock.
    std::sort(result.begin(), result.end(),
              [](const LiveHandleInfo& a, const LiveHandleInfo& b) { return a.serial < b.serial; });
    return result;
}

// Empty for an unknown handle.
std::string GetHandleTag(GSHandle handle)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.live.find(handle);
    return it != r.live.end() ? it->second.tag : std::string();
}

UInt32 GetBadHandleReleaseCount()
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.badReleases;
}

// A null tag still opens a scope and hides the outer tag with "untagged".
HandleTagScope::HandleTagScope(const char* tag) : tag_(tag != nullptr ? tag : "untagged"), outer_(tInnermostScope)
{
    tInnermostScope = this;
}

// Restores the outer scope, so scopes must end in reverse order of their creation and on the
// thread that opened them.
HandleTagScope::~HandleTagScope() { tInnermostScope = outer_; }

}  // namespace GS
