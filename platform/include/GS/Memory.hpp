// The platform's block allocator: pointer blocks counted per owner, so that the host (or a test) can
// tell how many blocks a code module still holds, e.g. none after an add-on was unloaded; and the
// out-of-line storage calls behind the platform's containers (GS/PlatformAllocator.hpp).
//
// A block is memory of the process's global allocator (the platform's own operator new), so that a
// block that reaches code which releases it with the global operator delete is still released
// correctly; it then merely stays counted. BMFreePtr accepts any pointer of the global allocator:
// a block this manager did not make is handed back to the global operator delete of the form and
// alignment given. Thread-safe.
#pragma once

#include <cstddef>

#include "GS/Types.hpp"

// Names who made a block; 0 names nobody.
using BMOwner = UInt32;

// How the global allocator made a block that BMFreePtr may meet without having made it.
enum class BMBlockForm : UInt32 {
    Single,  // operator new / delete
    Array,   // operator new[] / delete[]
};

// The owner of that name (UTF-8, not null), registered at its first use; the same name gives the
// same owner for the life of the process, so counts can be read after the owner's code is unloaded.
BMOwner BMRegisterOwner(const char* name);

// A new block of size bytes (0 allowed: a unique block) counted for owner. alignment 0 or at most
// alignof(std::max_align_t): ordinary alignment; else a power of two. Null when memory is exhausted
// or the alignment is not a power of two. Never throws.
void* BMAllocatePtr(std::size_t size, BMOwner owner, std::size_t alignment = 0);

// Releases a block; null does nothing. A block of this manager is released as it was made and
// uncounted, whatever form and alignment are given; any other pointer is taken for a block of the
// global allocator made in that form and alignment and released by its operator delete.
void BMFreePtr(void* block, BMBlockForm form = BMBlockForm::Single, std::size_t alignment = 0);

// Whether the pointer is a live block of this manager.
bool BMIsManagedPtr(const void* block);
// The size the block was made with; 0 for a pointer that is not a live block of this manager.
std::size_t BMGetPtrSize(const void* block);

// Live blocks and their bytes, of one owner (0 for an owner nobody registered).
UInt64 BMGetLiveBlockCount(BMOwner owner);
UInt64 BMGetLiveBlockCount(const char* ownerName);
UInt64 BMGetLiveBlockBytes(BMOwner owner);
// Blocks made for the owner since the process started (a sign that its allocations were routed here).
UInt64 BMGetAllocatedBlockCount(BMOwner owner);
// Pointers that BMFreePtr released without having made them, since the process started.
UInt64 BMGetForeignFreeCount();

namespace GS {

// The storage of the platform's containers (GS::Array, GS::UniString): always made and released here,
// out of line, by the platform's global allocator, whoever's inline code builds or destroys the
// container. Not counted per owner. AllocateStorage throws std::bad_alloc when memory is exhausted.
void* AllocateStorage(std::size_t bytes, std::size_t alignment);
void FreeStorage(void* storage, std::size_t bytes, std::size_t alignment) noexcept;

}  // namespace GS
