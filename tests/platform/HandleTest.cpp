// The memory manager: handles are zero-filled, resize keeping their content, and every live handle is
// counted with the tag of whatever made it, so that a forgotten handle can be named.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GS/Handle.hpp"

namespace {

// Counts relative to the handles alive when the fixture starts, and releases what a test left.
class HandleAccounting : public ::testing::Test {
protected:
    // The count also includes handles made before the test, so this start value is subtracted
    // wherever a test looks at it.
    void SetUp() override { liveBefore_ = GS::GetLiveHandleCount(); }
    void TearDown() override
    {
        // Killing through a reference nulls the entries in made_. The count is compared only
        // afterwards, so what still differs is a handle the test allocated outside Make and did
        // not kill.
        for (GSHandle& h : made_)
            BMKillHandle(&h);
        EXPECT_EQ(GS::GetLiveHandleCount(), liveBefore_);
    }
    // Hands ownership to TearDown. A test that kills a handle itself must call BMAllocateHandle
    // directly, since made_ would otherwise keep a stale copy and release it a second time.
    GSHandle Make(Int32 size, const char* tag = nullptr)
    {
        made_.push_back(BMAllocateHandle(size, tag));
        return made_.back();
    }
    // The difference is unsigned: with fewer handles alive than at the start it wraps to a huge
    // number instead of going negative.
    UInt32 Live() const { return GS::GetLiveHandleCount() - liveBefore_; }
    // The outer loop runs over the global list, so the result keeps that list's order and not the
    // order of made_.
    std::vector<GS::LiveHandleInfo> Mine() const
    {
        std::vector<GS::LiveHandleInfo> mine;
        for (const GS::LiveHandleInfo& info : GS::GetLiveHandles())
            for (GSHandle h : made_)
                if (info.handle == h)
                    mine.push_back(info);
        return mine;
    }

    UInt32 liveBefore_ = 0;
    std::vector<GSHandle> made_;
};

TEST_F(HandleAccounting, ANewHandleIsZeroFilledAndCounted)
{
    GSHandle h = Make(64, "HostGetWallRelation");
    // Both levels are checked before the memory is read, because a null at either would crash the
    // comparison below.
    ASSERT_NE(h, nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 64);
    EXPECT_EQ(BMHandleCount<double>(h), 8);
    const std::vector<char> zeros(64, 0);
    EXPECT_EQ(std::memcmp(*h, zeros.data(), 64), 0);
    EXPECT_EQ(Live(), 1u);
    EXPECT_EQ(GS::GetHandleTag(h), "HostGetWallRelation");
}

TEST_F(HandleAccounting, KillReleasesNullsAndUncounts)
{
    GSHandle h = BMAllocateHandle(8, "t");
    EXPECT_EQ(Live(), 1u);
    BMKillHandle(&h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Live(), 0u);
    BMKillHandle(&h);       // null: nothing
    BMKillHandle(nullptr);  // no handle at all: nothing
    EXPECT_EQ(Live(), 0u);
}

TEST_F(HandleAccounting, ASecondReleaseIsCountedAsBadAndFreesNothing)
{
    GSHandle h = BMAllocateHandle(8, "t");
    // Killing through h nulls h alone; copy still holds the old value, as a second holder of the
    // handle would.
    GSHandle copy = h;
    BMKillHandle(&h);
    const UInt32 badBefore = GS::GetBadHandleReleaseCount();
    BMKillHandle(&copy);
    EXPECT_EQ(GS::GetBadHandleReleaseCount(), badBefore + 1);
    // The stale value is not null, so the manager has to recognise it as dead: the size is 0 and a
    // resize is refused.
    EXPECT_EQ(BMGetHandleSize(copy), 0);
    EXPECT_FALSE(BMReallocHandle(copy, 16));
}

TEST_F(HandleAccounting, ResizeKeepsTheContentAndZeroFillsTheGrowth)
{
    GSHandle h = Make(4, "t");
    std::memcpy(*h, "abcd", 4);
    // The handle is passed by value and stays the same, but the block behind it may move, so the
    // content is read through *h again after each resize.
    ASSERT_TRUE(BMReallocHandle(h, 4096));
    EXPECT_EQ(BMGetHandleSize(h), 4096);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    // Growing from 4 to 4096 bytes adds 4092, which start at offset 4.
    const std::vector<char> zeros(4092, 0);
    EXPECT_EQ(std::memcmp(*h + 4, zeros.data(), zeros.size()), 0);
    ASSERT_TRUE(BMReallocHandle(h, 2));
    EXPECT_EQ(BMGetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "ab", 2), 0);
    // Size 0 is a valid size and does not release the handle, which is why one live handle is
    // still expected at the end.
    ASSERT_TRUE(BMReallocHandle(h, 0));
    EXPECT_EQ(BMGetHandleSize(h), 0);
    EXPECT_FALSE(BMReallocHandle(h, -1));
    EXPECT_EQ(Live(), 1u);
}

TEST_F(HandleAccounting, RefusesNegativeSizes)
{
    EXPECT_EQ(BMAllocateHandle(-1, "t"), nullptr);
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(BMGetHandleSize(nullptr), 0);
    EXPECT_EQ(BMHandleData<double>(nullptr), nullptr);
}

TEST_F(HandleAccounting, TagsComeFromTheCallOrTheInnermostScope)
{
    Make(1);
    {
        GS::HandleTagScope outer("HostGetSelection");
        Make(1);
        {
            GS::HandleTagScope inner("HostGetStorySettings");
            Make(1);
            // A tag given in the call wins over both open scopes.
            Make(1, "explicit");
        }
        // The inner scope has ended, so the outer tag applies again.
        Make(1);
    }
    const std::vector<GS::LiveHandleInfo> mine = Mine();
    ASSERT_EQ(mine.size(), 5u);
    std::vector<std::string> tags;
    for (const GS::LiveHandleInfo& info : mine)
        tags.push_back(info.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"untagged", "HostGetSelection", "HostGetStorySettings", "explicit",
                                              "HostGetSelection"}));
    for (std::size_t i = 1; i < mine.size(); ++i)
        EXPECT_LT(mine[i - 1].serial, mine[i].serial) << "in allocation order";
}

TEST_F(HandleAccounting, TheLiveListNamesAForgottenHandle)
{
    GSHandle kept = Make(24, "HostGetLibraryPartParameters");
    GSHandle released = BMAllocateHandle(24, "HostGetElementExtraData");
    // Both handles have the same size, so only the handle value and the tag tell which one is
    // left.
    BMKillHandle(&released);
    const std::vector<GS::LiveHandleInfo> mine = Mine();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].handle, kept);
    EXPECT_EQ(mine[0].size, 24);
    EXPECT_EQ(mine[0].tag, "HostGetLibraryPartParameters");
}

}  // namespace
