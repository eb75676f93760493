// The add-on file's global allocation: every form of operator new and delete routed to the
// platform's block allocator (GS/Memory.hpp) under the file's own owner name, so that the host can
// count the blocks the add-on still holds. Compiled only into the add-on files, where the export
// list keeps these operators local: they serve the add-on's own code and no other module's.
//
// A pointer that reaches the add-on's delete without having been made here (storage that a shared
// library's out-of-line code made, an object the host made for the add-on to delete) is handed back
// to the process's global allocator by the platform, in the form of the delete that met it.
#include <cstddef>
#include <new>

#include "GS/Memory.hpp"

#ifndef ORNAVO_ADDON_FILE_NAME
#error "ORNAVO_ADDON_FILE_NAME (the add-on file's name, the owner of its blocks) must be defined"
#endif

namespace {

BMOwner Owner()
{
    static const BMOwner owner = BMRegisterOwner(ORNAVO_ADDON_FILE_NAME);
    return owner;
}

void* Allocate(std::size_t size, std::size_t alignment)
{
    void* block = BMAllocatePtr(size, Owner(), alignment);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    return BMAllocatePtr(size, Owner(), alignment);
}

std::size_t Alignment(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) { return Allocate(size, Alignment(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return Allocate(size, Alignment(alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, Alignment(alignment));
}

void operator delete(void* block) noexcept { BMFreePtr(block, BMBlockForm::Single); }
void operator delete[](void* block) noexcept { BMFreePtr(block, BMBlockForm::Array); }
void operator delete(void* block, std::size_t) noexcept { BMFreePtr(block, BMBlockForm::Single); }
void operator delete[](void* block, std::size_t) noexcept { BMFreePtr(block, BMBlockForm::Array); }
void operator delete(void* block, const std::nothrow_t&) noexcept { BMFreePtr(block, BMBlockForm::Single); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { BMFreePtr(block, BMBlockForm::Array); }
void operator delete(void* block, std::align_val_t alignment) noexcept
{
    BMFreePtr(block, BMBlockForm::Single, Alignment(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept
{
    BMFreePtr(block, BMBlockForm::Array, Alignment(alignment));
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept
{
    BMFreePtr(block, BMBlockForm::Single, Alignment(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept
{
    BMFreePtr(block, BMBlockForm::Array, Alignment(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    BMFreePtr(block, BMBlockForm::Single, Alignment(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    BMFreePtr(block, BMBlockForm::Array, Alignment(alignment));
}
