// The platform stand-in's basic types: strings, GUIDs, plane equations and the debug print.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "GS/DebugPrint.hpp"
#include "GS/Guid.hpp"
#include "GS/UniString.hpp"
#include "Geometry/PlaneEq.hpp"
#include "Geometry/Real.hpp"

// Checks the small value types and the debug print by feeding them known input and comparing exact
// results. Most tests go there and back, or take one value on each side of a limit, so that a loss
// in conversion or a shifted tolerance shows. The debug print tests replace the output sink for
// the lifetime of a capture object, so the nesting of their scopes matters.
TEST(UniString, RoundTripsUtf8ThroughUtf16)
{
    const std::string text = "Fl\xC3\xA4" "che \xE2\x82\xAC \xF0\x9F\x98\x80";  // "Fläche € 😀"
    GS::UniString s(text);
    EXPECT_EQ(s.GetLength(), 11u);  // nine characters and a surrogate pair
    EXPECT_EQ(s.ToUtf8(), text);
}

TEST(UniString, InvalidUtf8BecomesReplacementCharacter)
{
    // 0xFF cannot occur in UTF-8. It becomes one replacement unit, so the letters on both sides
    // survive and the length is 3.
    GS::UniString s(std::string("a\xFF" "b"));
    ASSERT_EQ(s.GetLength(), 3u);
    EXPECT_EQ(s[1], u'\xFFFD');
}

TEST(UniString, CaseInsensitiveComparison)
{
    EXPECT_TRUE(GS::UniString("Textures").IsEqual("textures", true));
    EXPECT_FALSE(GS::UniString("Textures").IsEqual("textures", false));
    EXPECT_FALSE(GS::UniString("Texture").IsEqual("textures", true));
}

TEST(Guid, ParsesPrintsAndConverts)
{
    // Braces and lower case are accepted on input, while the printed form has neither.
    const GS::Guid g("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
    EXPECT_EQ(g.ToString(), "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    const API_Guid api = g.ToApiGuid();
    EXPECT_EQ(api.time_low, 0x0A1B2C3Du);
    EXPECT_EQ(api.time_mid, 0x4E5Fu);
    EXPECT_EQ(api.node[5], 0xF9u);
    EXPECT_EQ(GS::Guid(api), g);
}

TEST(Guid, MalformedTextGivesNullGuid)
{
    EXPECT_TRUE(GS::Guid("not a guid").IsNull());
    // Only the last character is wrong, yet the whole text is rejected and no partly filled GUID
    // comes back.
    EXPECT_TRUE(GS::Guid("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FZ").IsNull());
    EXPECT_FALSE(GS::Guid::Generate().IsNull());
    EXPECT_NE(GS::Guid::Generate(), GS::Guid::Generate());
}

TEST(PlaneEq, SamePlaneWhateverTheNormalLengthOrSign)
{
    // The normal comes first, then a point on the plane: this is the plane y = 2.
    const PlaneEq p({0, -1, 0}, {0, 2, 0});
    EXPECT_TRUE(Geometry::ArePlanesEqual(p, PlaneEq({0, -3, 0}, {5, 2, 7}), 0.001));
    EXPECT_TRUE(Geometry::ArePlanesEqual(p, PlaneEq({0, 1, 0}, {1, 2, 1}), 0.001));
    // An offset of 0.0009 is within the tolerance of 0.001; the 0.0011 on the next line is not.
    EXPECT_TRUE(Geometry::ArePlanesEqual(p, PlaneEq({0, -1, 0}, {0, 2.0009, 0}), 0.001));
    EXPECT_FALSE(Geometry::ArePlanesEqual(p, PlaneEq({0, -1, 0}, {0, 2.0011, 0}), 0.001));
    EXPECT_FALSE(Geometry::ArePlanesEqual(p, PlaneEq({1, 0, 0}, {0, 2, 0}), 0.001));
}

TEST(PlaneEq, AllZeroEquationEqualsNoPlane)
{
    const PlaneEq zero;
    // A zero normal has no direction to compare, so the equation does not even equal itself.
    EXPECT_FALSE(Geometry::ArePlanesEqual(zero, zero, 0.001));
    EXPECT_FALSE(Geometry::ArePlanesEqual(zero, PlaneEq({0, 0, 1}, {0, 0, 0}), 0.001));
}

TEST(Geometry, ArcTanTakesYThenX)
{
    // With the arguments swapped this would give 0 instead of a quarter turn.
    EXPECT_DOUBLE_EQ(Geometry::ArcTan(1.0, 0.0), M_PI / 2);
    EXPECT_DOUBLE_EQ(Geometry::ArcTan(0.0, -1.0), M_PI);
    EXPECT_DOUBLE_EQ(Geometry::ArcTan(0.0, 0.0), 0.0);
}

TEST(DebugPrint, CaptureCollectsFormattedTextAndRestoresPreviousSink)
{
    GS::DebugCapture outer;
    {
        GS::DebugCapture inner;
        DBPrintf("%d: { %f }", 3, 1.5);
        EXPECT_EQ(inner.Text(), "3: { 1.500000 }");
    }
    DBPrintf("after");
    // The outer capture also holds what was printed while the inner one was active, so nesting
    // takes no text away from it.
    EXPECT_EQ(outer.Text(), "3: { 1.500000 }after");
}

// Texts of every length arrive whole: around the size that is formatted without a heap buffer.
TEST(DebugPrint, TextsOfAnyLengthArriveWhole)
{
    // 255 characters and their terminator fill 256 bytes exactly, so 254 to 257 step across that
    // limit and 5000 goes far past it.
    const std::size_t lengths[] = {0, 1, 254, 255, 256, 257, 5000};
    ASSERT_GT(std::size(lengths), 0u);
    for (std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        GS::DebugCapture capture;
        DBPrintf("%s", text.c_str());
        // A second print shows that the next text follows directly, with nothing lost or added at
        // the join.
        DBPrintf("|%d", 7);
        EXPECT_EQ(capture.Text(), text + "|7");
    }
}
