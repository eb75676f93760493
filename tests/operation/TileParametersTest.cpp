// Writing named values into a parameter list: whole, case-sensitive names, every matching entry, the
// array's dimensions and value handle; kt_angles from a connection angle list.
#include <gtest/gtest.h>

#include <vector>

#include "ACAPI/AddParType.hpp"
#include "GS/Handle.hpp"
#include "operation/FakeTileHost.hpp"
#include "operation/TileParameters.hpp"

namespace {

using namespace tiletest;

// Derived tests inherit the handle check: after the list is released, as many handles must be
// alive as at the start. This catches value handles that were replaced without being freed.
class TileParametersTest : public ::testing::Test {
protected:
    // The count is taken before a test makes its list, so everything created later must be gone at
    // the end.
    TileParametersTest() : liveAtStart_(GS::GetLiveHandleCount()) {}
    void TearDown() override
    {
        ReleaseParams(&params_);
        EXPECT_EQ(GS::GetLiveHandleCount(), liveAtStart_);
    }
    const API_AddParType& Entry(Int32 i) const { return BMHandleData<API_AddParType>(params_)[i]; }

    GSHandle params_ = nullptr;

private:
    UInt32 liveAtStart_;
};

TEST_F(TileParametersTest, NumberGoesIntoEveryEntryWithTheWholeNameOnly)
{
    params_ = MakeParams({"kt_wall_length", "KT_WALL_LENGTH", "kt_wall_length2", "kt_wall", "kt_wall_length"});
    // The result is the number of entries written. Here the first and last match, while the
    // capitals, the longer name and the shorter one do not.
    EXPECT_EQ(WriteNumberParameter(params_, "kt_wall_length", 4.5), 2);
    const std::vector<double> expected = {4.5, 0.0, 0.0, 0.0, 4.5};
    for (Int32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(Entry(i).name);
        EXPECT_EQ(Entry(i).number, expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Entry(i).typeID, UInt32{API_ParReal}) << "the type is never written";
    }
}

TEST_F(TileParametersTest, MissingNameOrListWritesNothing)
{
    params_ = MakeParams({"A", "kt_refside_"});
    EXPECT_EQ(WriteNumberParameter(params_, "kt_refside", 1.0), 0);
    EXPECT_EQ(Entry(1).number, 0.0);
    // A null list is accepted and counts as no match.
    EXPECT_EQ(WriteNumberParameter(nullptr, "kt_refside", 1.0), 0);
    EXPECT_EQ(WriteArrayParameter(nullptr, "kt_coords", 1, 1, std::vector<double>{1.0}.data()), 0);
}

TEST_F(TileParametersTest, NameFillingTheWholeFieldWithoutTerminatorMatchesNothing)
{
    params_ = MakeParams({"x"});
    API_AddParType& e = BMHandleData<API_AddParType>(params_)[0];
    for (char& c : e.name)
        c = 'a';
    // The field holds this many characters and no terminator. The full-length name equals its
    // bytes and the one shorter by a character is a prefix of them, but neither may match, and the
    // search must not read past the field.
    const std::string full(API_AddParNameCapacity, 'a');
    EXPECT_EQ(WriteNumberParameter(params_, full.c_str(), 1.0), 0);
    EXPECT_EQ(WriteNumberParameter(params_, full.substr(0, API_AddParNameCapacity - 1).c_str(), 1.0), 0);
}

TEST_F(TileParametersTest, ArrayGetsDimensionsAndRowsAndReusesOrMakesItsHandle)
{
    params_ = MakeParams({"kt_coords", "other", "kt_coords"});
    // The first entry already has a larger value handle, the last none.
    BMHandleData<API_AddParType>(params_)[0].array = BMAllocateHandle(40 * sizeof(double), "old values");
    const std::vector<double> values = {1, 2, 3, 4, 5, 6};
    // Two rows of three values. The handle with room for 40 numbers and the missing one must both
    // end up with the same six.
    EXPECT_EQ(WriteArrayParameter(params_, "kt_coords", 2, 3, values.data()), 2);
    for (Int32 i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entry(i).dim1, 2);
        EXPECT_EQ(Entry(i).dim2, 3);
        EXPECT_EQ(ArrayOf(params_, i), values);
    }
    // The entry in between has another name and gets neither a handle nor dimensions.
    EXPECT_EQ(Entry(1).array, nullptr);
    EXPECT_EQ(Entry(1).dim1, 0);
}

struct AnglesCase {
    const char* name;
    std::vector<double> angles;
    // True expects one entry to be written, which is not the same as having rows: a single angle
    // is written with 0 rows.
    bool written;
    Int32 rows;
    std::vector<double> stored;
};

class AnglesParameterTest : public TileParametersTest, public ::testing::WithParamInterface<AnglesCase> {};

TEST_P(AnglesParameterTest, RowsOfTwoDropAnOddLastValue)
{
    const AnglesCase& c = GetParam();
    params_ = MakeParams({"kt_angles"});
    GS::Array<double> angles;
    for (double a : c.angles)
        angles.Push(a);
    EXPECT_EQ(WriteAnglesParameter(params_, angles), c.written ? 1 : 0);
    EXPECT_EQ(Entry(0).dim1, c.written ? c.rows : 0);
    EXPECT_EQ(Entry(0).dim2, c.written ? 2 : 0);
    // The stored values must match the row count, so a dropped last angle does not appear in the
    // array.
    EXPECT_EQ(ArrayOf(params_, 0), c.stored);
}

// The row count is the number of angles halved and rounded down: five angles give 2 rows and the
// fifth is lost. One angle gives 0 rows but still sets the second dimension to 2, whereas an empty
// list leaves the entry as it was.
const AnglesCase kAnglesCases[] = {
    {"Empty", {}, false, 0, {}},
    {"One", {0.5}, true, 0, {}},
    {"Four", {1, 2, 3, 4}, true, 2, {1, 2, 3, 4}},
    {"Five", {1, 2, 3, 4, 5}, true, 2, {1, 2, 3, 4}},
};

// Without cases the parameterized test would check nothing, so the table itself is tested.
TEST(AnglesParameterTable, IsNotEmpty) { EXPECT_GT(std::size(kAnglesCases), 0u); }

INSTANTIATE_TEST_SUITE_P(Lists, AnglesParameterTest, ::testing::ValuesIn(kAnglesCases),
                         [](const ::testing::TestParamInfo<AnglesCase>& info) { return std::string(info.param.name); });

}  // namespace
