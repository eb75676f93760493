// The block allocator: blocks of the platform's global allocator, each live one recorded with its
// owner, size and alignment; and the containers' out-of-line storage.
#include "GS/Memory.hpp"

#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Allocates blocks through the global operator new and records each with its owner, so that leaks
// can be counted per module. A module gets a number from BMRegisterOwner and passes it to
// BMAllocatePtr; BMFreePtr looks the block up to decide how to release it and whose counts to
// lower. All records and counts sit in one registry behind a mutex. AllocateStorage and
// FreeStorage bypass the registry and only share its choice between ordinary and aligned
// operators.
struct BlockRecord {
    std::size_t size;
    std::size_t alignment;  // 0: ordinary
    BMOwner owner;
};

// The live values fall when blocks are freed; allocated is a running total that never falls.
struct OwnerCounts {
    std::string name;
    UInt64 liveBlocks = 0;
    UInt64 liveBytes = 0;
    UInt64 allocated = 0;
};

// The mutex guards all the other members. Owners are only ever appended, so a number stays valid
// once given out.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, BlockRecord> live;
    std::vector<OwnerCounts> owners{OwnerCounts{}};  // index = owner; 0 is nobody
    UInt64 foreignFrees = 0;
};

// Never destroyed: blocks may be released by static destructors of modules unloaded at exit.
Registry& GetRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

// Both allocation and release ask this one test, because memory from an aligned operator new must
// go back through an aligned operator delete.
bool IsOverAligned(std::size_t alignment) { return alignment > alignof(std::max_align_t); }

// Returns null on failure instead of throwing.
void* GlobalNew(std::size_t size, std::size_t alignment) noexcept
{
    if (IsOverAligned(alignment))
        return ::operator new(size, std::align_val_t(alignment), std::nothrow);
    return ::operator new(size, std::nothrow);
}

void GlobalDelete(void* block, BMBlockForm form, std::size_t alignment) noexcept
{
    if (IsOverAligned(alignment)) {
        if (form == BMBlockForm::Array)
            ::operator delete[](block, std::align_val_t(alignment));
        else
            ::operator delete(block, std::align_val_t(alignment));
    } else if (form == BMBlockForm::Array) {
        ::operator delete[](block);
    } else {
        ::operator delete(block);
    }
}

}  // namespace

// Registering a name again returns its existing number, so several callers can share one owner. A
// null name counts as the empty name.
BMOwner BMRegisterOwner(const char* name)
{
    Registry& registry = GetRegistry();
    const std::string wanted = name != nullptr ? name : "";
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Starts at 1 because entry 0 is the placeholder for nobody.
    for (std::size_t i = 1; i < registry.owners.size(); ++i)
        if (registry.owners[i].name == wanted)
            return static_cast<BMOwner>(i);
    registry.owners.push_back(OwnerCounts{wanted});
    return static_cast<BMOwner>(registry.owners.size() - 1);
}

// Returns null for a bad alignment, for exhausted memory, or when the record cannot be stored.
void* BMAllocatePtr(std::size_t size, BMOwner owner, std::size_t alignment)
{
    // A power of two shares no bit with the number below it: 16 & 15 is 0 and passes, while 24 &
    // 23 is 16 and is refused. Zero asks for ordinary alignment.
    if (alignment != 0 && (alignment & (alignment - 1)) != 0)
        return nullptr;
    void* block = GlobalNew(size, alignment);
    if (block == nullptr)
        return nullptr;
    Registry& registry = GetRegistry();
    try {
        std::lock_guard<std::mutex> lock(registry.mutex);
        // Small alignments are stored as 0, since they take the ordinary operators anyway.
        const std::size_t stored = IsOverAligned(alignment) ? alignment : 0;
        registry.live[block] = BlockRecord{size, stored, owner};
        // A block with an unknown owner number is still recorded, but enters no counts.
        if (owner < registry.owners.size()) {
            OwnerCounts& counts = registry.owners[owner];
            ++counts.liveBlocks;
            counts.liveBytes += size;
            ++counts.allocated;
        }
    } catch (...) {
        // The record could not be made: the block is not handed out.
        GlobalDelete(block, BMBlockForm::Single, alignment);
        return nullptr;
    }
    return block;
}

// Releases managed blocks as well as blocks this allocator never made; null is ignored and not
// counted.
void BMFreePtr(void* block, BMBlockForm form, std::size_t alignment)
{
    if (block == nullptr)
        return;
    Registry& registry = GetRegistry();
    bool managed = false;
    std::size_t madeAlignment = 0;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        // The record is removed before the memory is released. In the other order, another thread
        // could receive the same address and have its fresh record erased here.
        const auto it = registry.live.find(block);
        if (it != registry.live.end()) {
            managed = true;
            madeAlignment = it->second.alignment;
            if (it->second.owner < registry.owners.size()) {
                OwnerCounts& counts = registry.owners[it->second.owner];
                --counts.liveBlocks;
                counts.liveBytes -= it->second.size;
            }
            registry.live.erase(it);
        } else {
            ++registry.foreignFrees;
        }
    }
    // For a managed block the record decides, whatever form and alignment the caller passed,
    // because BMAllocatePtr always uses the single-object operator new. For a foreign block the
    // caller's values are the only information there is, so they must match its allocation.
    if (managed)
        GlobalDelete(block, BMBlockForm::Single, madeAlignment);
    else
        GlobalDelete(block, form, alignment);
}

bool BMIsManagedPtr(const void* block)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.live.count(block) != 0;
}

// 0 means either an unknown block or a managed block of size 0; BMIsManagedPtr tells them apart.
std::size_t BMGetPtrSize(const void* block)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto it = registry.live.find(block);
    return it != registry.live.end() ? it->second.size : 0;
}

UInt64 BMGetLiveBlockCount(BMOwner owner)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Owner 0 and unregistered numbers both give 0.
    return owner != 0 && owner < registry.owners.size() ? registry.owners[owner].liveBlocks : 0;
}

// Looks the name up without registering it, so an unknown name gives 0 and leaves the owner list
// unchanged.
UInt64 BMGetLiveBlockCount(const char* ownerName)
{
    if (ownerName == nullptr)
        return 0;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (std::size_t i = 1; i < registry.owners.size(); ++i)
        if (registry.owners[i].name == ownerName)
            return registry.owners[i].liveBlocks;
    return 0;
}

UInt64 BMGetLiveBlockBytes(BMOwner owner)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return owner != 0 && owner < registry.owners.size() ? registry.owners[owner].liveBytes : 0;
}

// Counts freed blocks too, so the difference from the live count is the number already released.
UInt64 BMGetAllocatedBlockCount(BMOwner owner)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return owner != 0 && owner < registry.owners.size() ? registry.owners[owner].allocated : 0;
}

UInt64 BMGetForeignFreeCount()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.foreignFrees;
}

namespace GS {

// Throws std::bad_alloc on failure, unlike BMAllocatePtr, which returns null.
void* AllocateStorage(std::size_t bytes, std::size_t alignment)
{
    if (IsOverAligned(alignment))
        return ::operator new(bytes, std::align_val_t(alignment));
    return ::operator new(bytes);
}

// The alignment must be the one given to AllocateStorage, since nothing is recorded that could
// correct it.
void FreeStorage(void* storage, std::size_t bytes, std::size_t alignment) noexcept
{
    (void)bytes;
    if (IsOverAligned(alignment))
        ::operator delete(storage, std::align_val_t(alignment));
    else
        ::operator delete(storage);
}

}  // namespace GS
