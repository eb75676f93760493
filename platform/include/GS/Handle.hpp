// Handles and the platform's memory manager: a handle is a pointer to a block pointer, so a block can
// move when it is resized while holders keep the handle. Every live handle is counted with the tag of
// the place that made it, so that the host can name the operation behind a handle nobody released.
#pragma once

#include <string>
#include <vector>

#include "GS/Types.hpp"

using GSHandle = char**;

// A new zero-filled block of size bytes (0 allowed). tag names the allocation site; without one the
// innermost GS::HandleTagScope of the thread names it, else "untagged". Null when size is negative or
// memory is exhausted.
GSHandle BMAllocateHandle(Int32 size, const char* tag = nullptr);

// Releases the handle and sets *handle to null. A null pointer or null handle does nothing. A handle
// that this manager does not know (released twice, or never made here) is left alone and counted as
// a bad release (GS::GetBadHandleReleaseCount).
void BMKillHandle(GSHandle* handle);

// The block's size in bytes; 0 for a null or unknown handle.
Int32 BMGetHandleSize(GSHandle handle);

// Resizes the block, keeping its first min(old, new) bytes and zero-filling what it gains; the block
// may move, the handle stays. false (and nothing changed) for a null or unknown handle, a negative
// size or exhausted memory.
bool BMReallocHandle(GSHandle handle, Int32 newSize);

// The block as an array of T; null for a null handle. The caller keeps within BMGetHandleSize.
template <typename T>
inline T* BMHandleData(GSHandle handle)
{
    return handle != nullptr ? reinterpret_cast<T*>(*handle) : nullptr;
}

// Number of whole T entries the block holds.
template <typename T>
inline Int32 BMHandleCount(GSHandle handle)
{
    return BMGetHandleSize(handle) / static_cast<Int32>(sizeof(T));
}

namespace GS {

struct LiveHandleInfo {
    GSHandle handle;
    Int32 size;       // bytes
    std::string tag;  // the allocation site or operation that made it
    UInt64 serial;    // allocation order, from 1
};

// Handles made and not yet released, in the process.
UInt32 GetLiveHandleCount();

// The live handles in allocation order.
std::vector<LiveHandleInfo> GetLiveHandles();

// The tag of a live handle; empty for a null or unknown handle.
std::string GetHandleTag(GSHandle handle);

// Releases of handles this manager did not know, since the process started.
UInt32 GetBadHandleReleaseCount();

// While it lives, handles made on this thread without an explicit tag carry this tag; scopes nest and
// the innermost wins. The host opens one around each operation it serves.
class HandleTagScope {
public:
    explicit HandleTagScope(const char* tag);
    ~HandleTagScope();
    HandleTagScope(const HandleTagScope&) = delete;
    HandleTagScope& operator=(const HandleTagScope&) = delete;

    const std::string& Tag() const { return tag_; }

private:
    std::string tag_;
    HandleTagScope* outer_;
};

}  // namespace GS
