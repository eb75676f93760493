// The two exports of the add-on file, called as the host calls them: the entry table's bytes for this
// build's interface version, the host table copied in whole, and the four entries answering without
// effect while no table is present.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ACAPI/AddOnEntryTable.hpp"
#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "Ornavo/AddOnMain.hpp"
#include "Ornavo/HostOperations.hpp"

namespace {

constexpr UInt32 kVersionWord = HostInterfaceVersion == 26 ? 0x001A0001u : 0x001C0001u;
constexpr UInt32 kRelease = HostInterfaceVersion == 26 ? 26000u : 28000u;
constexpr std::size_t kTableBytes = HostInterfaceVersion == 26 ? 5000u : 5144u;

template <typename T>
T Read(const unsigned char* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

template <typename Fn>
const void* AddressOf(Fn fn)
{
    const void* address = nullptr;
    std::memcpy(&address, &fn, sizeof address);
    return address;
}

class AddOnExportsTest : public ::testing::Test {
protected:
    ~AddOnExportsTest() override { ResetHostFunctionTable(); }
};

TEST_F(AddOnExportsTest, TheEntryTableHoldsVersionEntriesAndReleaseAndZerosElsewhere)
{
    unsigned char bytes[sizeof(AddOnEntryTable)];
    std::memset(bytes, 0xA5, sizeof bytes);  // whatever the host's record held before
    GetExportedFuncAddrs(reinterpret_cast<AddOnEntryTable*>(bytes));

    ASSERT_EQ(sizeof bytes, 120u);
    EXPECT_EQ(Read<UInt32>(bytes, 0), kVersionWord);
    EXPECT_EQ(Read<const void*>(bytes, 8), AddressOf(&DescribeEntry));
    EXPECT_EQ(Read<const void*>(bytes, 16), AddressOf(&RegisterMenusEntry));
    EXPECT_EQ(Read<const void*>(bytes, 24), AddressOf(&InitializeEntry));
    EXPECT_EQ(Read<const void*>(bytes, 32), AddressOf(&ShutdownEntry));
    EXPECT_EQ(Read<UInt32>(bytes, 40), kRelease);
    for (std::size_t i = 4; i < 8; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    for (std::size_t i = 44; i < 120; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

// Every byte of the host's table arrives, the last slot included, and nothing beyond it is read.
TEST_F(AddOnExportsTest, TheHostTableIsCopiedWhole)
{
    ASSERT_EQ(ACAPI::GetHostTableByteSize(HostInterfaceVersion), kTableBytes);
    std::vector<unsigned char> source(kTableBytes);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7 + 1);
    // Exactly the table's size, so that the sanitizer build sees any read past its end.
    std::vector<unsigned char> exact(source);

    ASSERT_FALSE(IsHostFunctionTablePresent());
    EXPECT_EQ(SetImportedFuncAddrs(exact.data()), NoError);
    EXPECT_TRUE(IsHostFunctionTablePresent());
    const HostFunctionTable& copy = GetHostFunctionTable();
    ASSERT_EQ(sizeof copy.entries, kTableBytes);
    EXPECT_EQ(std::memcmp(copy.entries, source.data(), kTableBytes), 0);
}

TEST_F(AddOnExportsTest, ANullHostTableIsRefusedAndChangesNothing)
{
    EXPECT_EQ(SetImportedFuncAddrs(nullptr), APIERR_BADPARS);
    EXPECT_FALSE(IsHostFunctionTablePresent());
}

TEST_F(AddOnExportsTest, EntriesBeforeTheTableAnswerWithoutEffect)
{
    ASSERT_FALSE(IsHostFunctionTablePresent());
    int target = 0;
    const auto context = reinterpret_cast<API_HostContext>(&target);

    API_EnvironmentRecord environment{};
    environment.addOnName = "untouched";
    EXPECT_EQ(DescribeEntry(&environment), 0);
    EXPECT_EQ(environment.addOnName.ToUtf8(), "untouched");
    EXPECT_TRUE(environment.addOnDescription.IsEmpty());
    EXPECT_EQ(RegisterMenusEntry(nullptr), APIERR_GENERAL);
    EXPECT_EQ(InitializeEntry(context, nullptr), APIERR_GENERAL);
    EXPECT_EQ(GetHostContext(), nullptr);
    EXPECT_EQ(ShutdownEntry(nullptr), APIERR_GENERAL);
    EXPECT_FALSE(IsHostFunctionTablePresent());
}

// With a table whose every entry is empty the entries run and answer what the host's absence of
// each operation makes them answer.
TEST_F(AddOnExportsTest, EntriesOnAnEmptyTableAnswerNotSupportedWhereTheHostDecides)
{
    std::vector<ACAPI::HostEntry> empty(ACAPI::GetHostEntryCount(HostInterfaceVersion), nullptr);
    ASSERT_EQ(SetImportedFuncAddrs(empty.data()), NoError);
    int target = 0;
    const auto context = reinterpret_cast<API_HostContext>(&target);

    API_EnvironmentRecord environment{};
    EXPECT_EQ(DescribeEntry(&environment), API_AddOnReady);
    EXPECT_TRUE(environment.addOnName.IsEmpty());
    EXPECT_EQ(RegisterMenusEntry(nullptr), APIERR_NOTSUPPORTED);
    EXPECT_EQ(InitializeEntry(context, nullptr), APIERR_NOTSUPPORTED);
    EXPECT_EQ(GetHostContext(), context);
    EXPECT_EQ(ShutdownEntry(nullptr), NoError);
    EXPECT_EQ(GetHostContext(), nullptr);
}

}  // namespace
