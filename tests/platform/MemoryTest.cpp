// The block allocator: blocks counted per owner and released whatever form the releasing delete has;
// pointers it did not make handed back to the global allocator in the form given; over-aligned
// blocks; and the containers' storage, which never counts for anybody.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GS/Array.hpp"
#include "GS/Memory.hpp"
#include "GS/UniString.hpp"

namespace {

TEST(BlockAllocatorTest, OwnersAreNamedOnceAndCountTheirLiveBlocks)
{
    const BMOwner a = BMRegisterOwner("memory test A");
    const BMOwner b = BMRegisterOwner("memory test B");
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(BMRegisterOwner("memory test A"), a);

    void* first = BMAllocatePtr(24, a);
    void* second = BMAllocatePtr(0, a);  // a unique block all the same
    void* third = BMAllocatePtr(100, b);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(BMGetLiveBlockCount(a), 2u);
    EXPECT_EQ(BMGetLiveBlockCount("memory test A"), 2u);
    EXPECT_EQ(BMGetLiveBlockBytes(a), 24u);
    EXPECT_EQ(BMGetLiveBlockCount(b), 1u);
    EXPECT_TRUE(BMIsManagedPtr(first));
    EXPECT_EQ(BMGetPtrSize(third), 100u);

    // The form a delete gives does not matter for a block of the manager.
    BMFreePtr(first, BMBlockForm::Array);
    BMFreePtr(second);
    BMFreePtr(third, BMBlockForm::Single, 64);
    EXPECT_EQ(BMGetLiveBlockCount(a), 0u);
    EXPECT_EQ(BMGetLiveBlockBytes(a), 0u);
    EXPECT_EQ(BMGetLiveBlockCount(b), 0u);
    EXPECT_EQ(BMGetAllocatedBlockCount(a), 2u);
    EXPECT_FALSE(BMIsManagedPtr(first));
}

TEST(BlockAllocatorTest, UnknownOwnersCountNothing)
{
    EXPECT_EQ(BMGetLiveBlockCount("memory test: never registered"), 0u);
    EXPECT_EQ(BMGetLiveBlockCount(BMOwner{0}), 0u);
    EXPECT_EQ(BMGetLiveBlockCount(BMOwner{0xFFFFFFF0u}), 0u);
    EXPECT_EQ(BMGetLiveBlockCount(static_cast<const char*>(nullptr)), 0u);
    BMFreePtr(nullptr);  // nothing
}

// Storage that other code made with the global allocator: released in the form the delete names (the
// sanitizer build checks that the forms match).
TEST(BlockAllocatorTest, ForeignPointersGoBackToTheGlobalAllocatorInTheirForm)
{
    const UInt64 before = BMGetForeignFreeCount();
    BMFreePtr(::operator new(16), BMBlockForm::Single);
    BMFreePtr(::operator new[](16), BMBlockForm::Array);
    BMFreePtr(::operator new(64, std::align_val_t(64)), BMBlockForm::Single, 64);
    BMFreePtr(::operator new[](64, std::align_val_t(128)), BMBlockForm::Array, 128);
    EXPECT_EQ(BMGetForeignFreeCount() - before, 4u);
}

TEST(BlockAllocatorTest, OverAlignedBlocksAreAlignedAndBadAlignmentsRefused)
{
    const BMOwner owner = BMRegisterOwner("memory test aligned");
    for (const std::size_t alignment : {std::size_t{0}, std::size_t{8}, std::size_t{64}, std::size_t{256}}) {
        SCOPED_TRACE(alignment);
        void* block = BMAllocatePtr(40, owner, alignment);
        ASSERT_NE(block, nullptr);
        if (alignment != 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u);
        }
        BMFreePtr(block, BMBlockForm::Single, alignment);
    }
    EXPECT_EQ(BMAllocatePtr(8, owner, 48), nullptr);
    EXPECT_EQ(BMGetLiveBlockCount(owner), 0u);
}

// The containers' storage is the platform's: building and growing them makes no counted block, and
// storage handed between two places is released by whoever ends up with it.
TEST(BlockAllocatorTest, ContainerStorageIsThePlatformsAndUncounted)
{
    const UInt64 foreign = BMGetForeignFreeCount();
    GS::Array<GS::UniString> texts;
    for (int i = 0; i < 100; ++i)
        texts.Push(GS::UniString("a string long enough to need storage of its own " + std::to_string(i)));
    GS::Array<GS::UniString> moved = texts;
    texts.Clear();
    EXPECT_EQ(moved.GetSize(), 100u);
    EXPECT_EQ(moved[42].ToUtf8(), "a string long enough to need storage of its own 42");
    EXPECT_EQ(moved[7].Units(), std::u16string(u"a string long enough to need storage of its own 7"));
    EXPECT_EQ(BMGetForeignFreeCount(), foreign);
}

}  // namespace
