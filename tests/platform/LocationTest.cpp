// IO::Location and IO::Name: lexical path handling, and the folder lookups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "IO/Folder.hpp"
#include "IO/Location.hpp"

namespace {

// Checks paths as text first and then against a small folder on disk. The lexical tests build a
// location, change it by whole names and compare the normalised path that comes back through this
// helper, which needs no file to exist. The folder tests use a fixture that builds its own
// temporary tree before each test and removes it afterwards. Throughout, a failing call must
// return its own error code and leave the location unchanged.
std::string PathOf(const IO::Location& location)
{
    // The error code is dropped: an empty location simply gives an empty string here.
    GS::UniString path;
    location.ToPath(&path);
    return path.ToUtf8();
}

struct NormaliseCase {
    // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
    const char* name;
    const char* input;
    const char* path;
};

class LocationNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(LocationNormalise, GivesThePath)
{
    const IO::Location location(GetParam().input);
    ASSERT_FALSE(location.IsEmpty());
    EXPECT_EQ(PathOf(location), GetParam().path);
}

// Empty parts and "." vanish and ".." removes the name before it, so "/a/./b//c/../d" loses c and
// gives "/a/b/d". With no name left to remove, a rooted path drops the ".." and a relative one
// keeps it: in "../a/../../b" the a is cancelled and two climbs remain.
const NormaliseCase kNormaliseCases[] = {
    {"Plain", "/a/b/c", "/a/b/c"},
    {"TrailingSlash", "/a/b/", "/a/b"},
    {"DotsAndDoubleSlashes", "/a/./b//c/../d", "/a/b/d"},
    {"Root", "/", "/"},
    {"ClimbAboveRootStaysAtRoot", "/../a", "/a"},
    {"Relative", "a/b", "a/b"},
    {"RelativeClimbIsKept", "../a/../../b", "../../b"},
    {"RelativeDot", "./", "."},
};

INSTANTIATE_TEST_SUITE_P(Paths, LocationNormalise, ::testing::ValuesIn(kNormaliseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Location, EmptyLocationNamesNothing)
{
    IO::Location empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(IO::Location("").IsEmpty());
    // The old text proves that a failing ToPath clears its output.
    GS::UniString path("stale");
    EXPECT_EQ(empty.ToPath(&path), IO::ErrEmptyLocation);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(empty.DeleteLastLocalName(), IO::ErrEmptyLocation);
    // An empty location does not turn into the relative path "x".
    EXPECT_EQ(empty.AppendToLocal(IO::Name("x")), IO::ErrEmptyLocation);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty, IO::Location());
    EXPECT_NE(empty, IO::Location("/"));
}

// The add-on's way from its own file to its library folder.
TEST(Location, ReplacesTheLastNameOfAFile)
{
    IO::Location location("/opt/addons/Ornavo_26_x64_int.so");
    // Removing the file name leaves "/opt/addons", which the two appends then extend by one folder
    // each.
    ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("kavrin_Ornavo")), NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("textures")), NoError);
    EXPECT_EQ(PathOf(location), "/opt/addons/kavrin_Ornavo/textures");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToUtf8(), "textures");
}

TEST(Location, RefusesWhatHasNoNameOrABadName)
{
    IO::Location root("/");
    EXPECT_EQ(root.DeleteLastLocalName(), IO::ErrNoLocalName);
    EXPECT_EQ(PathOf(root), "/");

    IO::Location folder("/a");
    // Any of these would break the rule that an append adds exactly one name: ".." would climb and
    // "x/y" would add two.
    for (const char* bad : {"", ".", "..", "x/y"}) {
        SCOPED_TRACE(bad);
        // A bad name can be constructed without an error; it is refused when it is used.
        EXPECT_FALSE(IO::Name(bad).IsValid());
        EXPECT_EQ(folder.AppendToLocal(IO::Name(bad)), IO::ErrBadLocalName);
    }
    EXPECT_EQ(PathOf(folder), "/a");
    EXPECT_EQ(folder.ToPath(nullptr), IO::ErrBadParameter);
}

TEST(Location, EqualityFollowsTheNormalisedPath)
{
    EXPECT_EQ(IO::Location("/a/b/"), IO::Location("/a/./c/../b"));
    EXPECT_NE(IO::Location("/a/b"), IO::Location("a/b"));
    EXPECT_NE(IO::Location("/a/b"), IO::Location("/a/B"));
    EXPECT_TRUE(IO::Location("/a/b/c").IsInside(IO::Location("/a/b")));
    // A location counts as inside itself.
    EXPECT_TRUE(IO::Location("/a/b").IsInside(IO::Location("/a/b")));
    // Whole names are compared: "/a/b" is a prefix of the text "/a/bc" but not a folder above it.
    EXPECT_FALSE(IO::Location("/a/bc").IsInside(IO::Location("/a/b")));
    EXPECT_FALSE(IO::Location().IsInside(IO::Location("/")));
}

TEST(Location, UnicodeNamesRoundTrip)
{
    // The literal is split because the c of "che" is a hex digit and would otherwise be read as
    // part of the \xA4 escape.
    const GS::UniString text(std::string("/tmp/Fl\xC3\xA4" "che"));
    const IO::Location location(text);
    GS::UniString back;
    ASSERT_EQ(location.ToPath(&back), NoError);
    EXPECT_EQ(back, text);
}

class FolderLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = std::filesystem::temp_directory_path() / ("ornavo_io_" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sub");
        // b.txt is created before a.txt, so the sorted listing differs from the order of creation.
        // Each temporary stream closes at the end of its statement, which puts the content on disk
        // before a test reads it.
        std::ofstream(root_ / "b.txt") << "bee";
        std::ofstream(root_ / "a.txt") << "ay";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    IO::Location Root() const { return IO::Location(root_.string()); }

    std::filesystem::path root_;
};

TEST_F(FolderLookup, ListsSortedAndReadsFiles)
{
    std::vector<IO::Location> entries;
    ASSERT_EQ(IO::ListFolder(Root(), &entries), NoError);
    ASSERT_EQ(entries.size(), 3u);
    std::vector<std::string> names;
    for (const IO::Location& e : entries) {
        IO::Name n;
        e.GetLastLocalName(&n);
        names.push_back(n.ToUtf8());
    }
    // Files and folders share one sorted list; the indices used below rely on this order.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
    EXPECT_TRUE(IO::IsFolder(entries[2]));
    EXPECT_TRUE(IO::IsFile(entries[0]));

    std::string content;
    ASSERT_EQ(IO::ReadFile(entries[1], &content), NoError);
    EXPECT_EQ(content, "bee");
}

TEST_F(FolderLookup, ReportsWhatIsNotThere)
{
    IO::Location missing = Root();
    missing.AppendToLocal(IO::Name("missing"));
    IO::Location file = Root();
    file.AppendToLocal(IO::Name("a.txt"));
    // Starts with one entry so that the check for an empty list proves that a failed listing
    // clears it.
    std::vector<IO::Location> entries{Root()};
    EXPECT_EQ(IO::ListFolder(missing, &entries), IO::ErrNotFound);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(IO::ListFolder(file, &entries), IO::ErrNotAFolder);
    EXPECT_EQ(IO::ListFolder(IO::Location(), &entries), IO::ErrEmptyLocation);
    std::string content;
    // A folder that exists but is no file gets another error than a path that is not there.
    EXPECT_EQ(IO::ReadFile(Root(), &content), IO::ErrNotAFile);
    EXPECT_EQ(IO::ReadFile(missing, &content), IO::ErrNotFound);
    EXPECT_FALSE(IO::Exists(missing));
}

TEST(Location, MakeAbsoluteTakesTheWorkingFolder)
{
    const IO::Location abs = IO::MakeAbsolute(IO::Location("x/y"));
    EXPECT_TRUE(abs.IsAbsolute());
    IO::Location expected = IO::CurrentFolder();
    expected.AppendToLocal(IO::Name("x"));
    expected.AppendToLocal(IO::Name("y"));
    EXPECT_EQ(abs, expected);
    EXPECT_EQ(IO::MakeAbsolute(IO::Location("/q")), IO::Location("/q"));
    // An empty location stays empty and does not become the working folder.
    EXPECT_TRUE(IO::MakeAbsolute(IO::Location()).IsEmpty());
}

}  // namespace
