// The element record and its mask records: a zero-filled record is zero in every byte, a type-72
// record names its owner right after the header, and a mask marks exactly the fields asked for.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "ACAPI/ElementMask.hpp"
#include "ACAPI/ElementRecord.hpp"
#include "ACAPI/WallRelation.hpp"

namespace {

// Checks the byte layout of the element, mask and wall relation records. Values are written
// through named members and then looked at as raw bytes, offsets or array lengths, so a moved
// field or a wider mark fails a comparison. The tests share no state and can run in any order.
TEST(ElementRecord, ZeroFillClearsEveryByte)
{
    alignas(API_ElementRecord) unsigned char storage[sizeof(API_ElementRecord)];
    // The 0xEE pattern exposes a byte that the {} initialisation skips: it would read as 238
    // instead of 0.
    std::memset(storage, 0xEE, sizeof storage);
    auto* record = new (storage) API_ElementRecord{};
    for (std::size_t i = 0; i < sizeof storage; ++i)
        ASSERT_EQ(storage[i], 0u) << "byte " << i;
    EXPECT_EQ(record->header.slabTileOption, 0u);
    // Placement new allocated nothing, so the destructor is called by hand and the array goes with
    // the stack frame.
    record->~API_ElementRecord();
}

TEST(ElementRecord, NamesTheOwnerOfAType72ElementRightAfterTheHeader)
{
    EXPECT_EQ(offsetof(API_ElementRecord, owned), sizeof(API_ElementHeader));
    EXPECT_EQ(offsetof(API_OwnedElementType, owner), 0u);
    API_ElementRecord record = {};
    const API_Guid owner = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    record.owned.owner = owner;
    API_Guid read;
    // Reads at the header's size instead of through the member, as code that finds the owner by
    // offset would; memcpy does so without alignment or aliasing trouble.
    std::memcpy(&read, reinterpret_cast<const unsigned char*>(&record) + sizeof(API_ElementHeader), sizeof read);
    EXPECT_EQ(read, owner);
}

TEST(ElementMask, MarksOnlyTheFieldsAskedFor)
{
    API_ElementRecord mask = {};
    ACAPI::MarkMaskField(mask.header.floorInd);
    ACAPI::MarkMaskField(mask.object.angle);
    ACAPI::MarkMaskField(mask.object.pos);
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(mask.header.floorInd));
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(mask.object.angle));
    EXPECT_TRUE(ACAPI::IsMaskFieldMarked(mask.object.pos));
    // These fields were never marked, so they catch a mark that spills into a neighbour.
    EXPECT_FALSE(ACAPI::IsMaskFieldMarked(mask.object.level));
    EXPECT_FALSE(ACAPI::IsMaskFieldMarked(mask.object.libIndex));
    EXPECT_FALSE(ACAPI::IsMaskFieldMarked(mask.header.guid));
    // The mark is the first byte alone.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&mask.object.angle);
    EXPECT_EQ(bytes[0], 0xFFu);
    EXPECT_EQ(bytes[1], 0u);
}

TEST(WallRelationRecord, KeepsFiveListsOf24ByteItems)
{
    EXPECT_EQ(sizeof(API_WallConnectionItem), 24u);
    EXPECT_EQ(offsetof(API_WallConnectionItem, guid), 0u);
    const API_WallRelationRecord relation = {};
    // Both arrays have five entries, so an index valid for one is valid for the other.
    EXPECT_EQ(sizeof relation.connections / sizeof relation.connections[0], 5u);
    EXPECT_EQ(sizeof relation.connectionCounts / sizeof relation.connectionCounts[0], 5u);
}

}  // namespace
