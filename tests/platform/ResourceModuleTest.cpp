// Resource files and the resource module cache: strings by list and index, dialogs, icons, carried
// files and folders, the naming rule for a code module's resources, and exact parse errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "IO/Folder.hpp"
#include "RS/ResourceFile.hpp"
#include "RS/ResourceModule.hpp"

namespace {

// The folder comes from the path the compiler recorded for this source: the file name is dropped
// and "data" appended, so tests/platform/ResourceModuleTest.cpp gives tests/platform/data. The
// source tree must still be in place when the tests run, and a relative recorded path depends on
// the working directory.
IO::Location DataFolder()
{
    IO::Location here(__FILE__);
    here.DeleteLastLocalName();
    here.AppendToLocal(IO::Name("data"));
    return here;
}

IO::Location SampleFile()
{
    IO::Location file = DataFolder();
    file.AppendToLocal(IO::Name("Sample.rsrc"));
    return file;
}

// Opens the sample and closes it again at the end of the test.
class SampleModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the open, so that the comparison in TearDown includes the effect of this
        // test's own module.
        countBefore_ = RSGetOpenModuleCount();
        module_ = RSOpenResourceFile(SampleFile());
        // A failed assertion here skips the test body, but TearDown still runs, then with module_
        // at InvalidResModule.
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
    }
    void TearDown() override
    {
        RSCloseResourceModule(module_);
        // Compared with the earlier count and not with 0, so modules held open elsewhere in the
        // process do not matter. A test that opens another module has to close it before it ends.
        EXPECT_EQ(RSGetOpenModuleCount(), countBefore_);
    }

    GSResModule module_ = InvalidResModule;
    UInt32 countBefore_ = 0;
};

TEST_F(SampleModule, ReadsStringsByListAndIndex)
{
    GS::UniString text;
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32600, 14, module_));
    EXPECT_EQ(text.ToUtf8(), "KAVRIN Ornavo library not found. \nPlease make sure the library is loaded!");
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32600, 3, module_));
    // The spaces at both ends belong to the string; a reader that trimmed values would fail here.
    EXPECT_EQ(text.ToUtf8(), "  padded  ");
    ASSERT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 2, module_));
    EXPECT_EQ(text.ToUtf8(), "KavrinOrnavo");
    // The count is the highest index, not the number of entries: index 2 of this list is a gap,
    // yet the answer is 14. A list that does not exist counts 0.
    EXPECT_EQ(RSGetIndStringCount(32600, module_), 14);
    EXPECT_EQ(RSGetIndStringCount(32601, module_), 0);
}

TEST_F(SampleModule, MissingStringsEmptyTheText)
{
    struct Miss {
        const char* name;
        Int32 list;
        Int32 index;
        GSResModule module;
    };
    // Built inside the test because module_ has its value only after SetUp. The row with module_ +
    // 1000 relies on no open module having that handle.
    const Miss misses[] = {
        {"gap in the list", 32600, 2, module_},
        {"index 0", 32600, 0, module_},
        {"past the end", 32600, 15, module_},
        {"no such list", 31999, 1, module_},
        {"no such module", 32600, 1, module_ + 1000},
        {"invalid module", 32600, 1, InvalidResModule},
    };
    ASSERT_GT(std::size(misses), 0u);
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        // Filled anew for each row, so an empty text afterwards is the work of this call and not
        // of the row before.
        GS::UniString text("stale");
        EXPECT_FALSE(RSGetIndString_ParamAdapter(&text, m.list, m.index, m.module));
        EXPECT_TRUE(text.IsEmpty());
    }
    EXPECT_FALSE(RSGetIndString_ParamAdapter(nullptr, 32600, 1, module_));
}

TEST_F(SampleModule, ReadsDialogIconAndCarriedFiles)
{
    std::vector<RS::ResourceEntry> dialog;
    ASSERT_TRUE(RSGetDialogDescription(32400, module_, &dialog));
    ASSERT_EQ(dialog.size(), 3u);
    EXPECT_EQ(dialog[0].key, "title");
    EXPECT_EQ(dialog[2].key, "item");
    // The value arrives as one text; splitting it into kind, numbers and caption is left to the
    // caller.
    EXPECT_EQ(dialog[2].value.ToUtf8(), "text 10 40 200 20 Version");

    IO::Location icon;
    // The icon is handed out as a file location below the data folder, not as loaded image
    // content.
    ASSERT_TRUE(RSGetIconFile(32100, module_, &icon));
    IO::Location expectedIcon = DataFolder();
    expectedIcon.AppendToLocal(IO::Name("icons"));
    expectedIcon.AppendToLocal(IO::Name("wall.svg"));
    EXPECT_EQ(icon, expectedIcon);

    GS::UniString name;
    std::string content;
    ASSERT_TRUE(RSGetFileResource(32500, module_, &name, &content));
    EXPECT_EQ(name.ToUtf8(), "Global.part");
    EXPECT_EQ(content, "carried content\nsecond line\n");

    GS::Array<GS::UniString> folder;
    ASSERT_TRUE(RSGetFolderResource(128, module_, &folder));
    ASSERT_EQ(folder.GetSize(), 1u);
    Int32 fileId = 0;
    // Follows the link from folder to file: the folder lists names, and a name leads to the id and
    // content. Here folder[0] must lead back to 32500, the resource read by id above.
    ASSERT_TRUE(RSFindFileResource(folder[0], module_, &fileId, &content));
    EXPECT_EQ(fileId, 32500);
    EXPECT_FALSE(RSFindFileResource(GS::UniString("Other.part"), module_, &fileId, &content));
    // name still holds "Global.part" from the successful read, so finding it empty below shows
    // that a failed read clears it.
    EXPECT_FALSE(RSGetFileResource(32501, module_, &name, &content));
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(SampleModule, OpeningAgainSharesTheModuleUntilTheLastClose)
{
    const GSResModule again = RSOpenResourceFile(SampleFile());
    EXPECT_EQ(again, module_);
    // Each open needs its own close. This one takes back only the second open, so the lookup below
    // must still succeed; TearDown makes the last close.
    RSCloseResourceModule(again);
    GS::UniString text;
    EXPECT_TRUE(RSGetIndString_ParamAdapter(&text, 32000, 1, module_));
    // The module reports an absolute location, so the expected one is made absolute before the
    // comparison.
    EXPECT_EQ(RSGetResourceFile(module_), IO::MakeAbsolute(SampleFile()));
}

TEST(ResourceModule, CodeModuleResourcesSitNextToIt)
{
    // The last extension is replaced by .rsrc; a name without one, such as "tool", gets it
    // appended, and an empty location stays empty.
    EXPECT_EQ(RSResourceFileOf(IO::Location("/opt/a/Ornavo_26_x64_int.so")), IO::Location("/opt/a/Ornavo_26_x64_int.rsrc"));
    EXPECT_EQ(RSResourceFileOf(IO::Location("/opt/a/tool")), IO::Location("/opt/a/tool.rsrc"));
    EXPECT_TRUE(RSResourceFileOf(IO::Location()).IsEmpty());

    // This test program is a code module of its own; its resource file does not exist.
    const IO::Location self = RSCodeModuleFileOf(reinterpret_cast<RSModuleHandle>(&DataFolder));
    // The address of a function serves as the handle: any address inside the module is enough to
    // find its file.
    EXPECT_TRUE(IO::IsFile(self)) << self.ToUtf8();
    // Holds only while no .rsrc file lies beside the test program; the next test deletes the one
    // it writes.
    EXPECT_EQ(RSInitModuleImageCache(reinterpret_cast<RSModuleHandle>(&DataFolder)), InvalidResModule);
    EXPECT_NE(RSGetLastError().find("cannot read the resource file"), std::string::npos) << RSGetLastError();
    EXPECT_EQ(RSInitModuleImageCache(nullptr), InvalidResModule);
}

TEST(ResourceModule, InitAndRemoveByCodeModuleHandle)
{
    // Give this test program a resource file next to it, then load it by an address inside it.
    const IO::Location self = RSCodeModuleFileOf(reinterpret_cast<RSModuleHandle>(&SampleFile));
    const IO::Location resources = RSResourceFileOf(self);
    std::filesystem::remove(resources.ToUtf8());  // left over from an interrupted run
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the module is loaded from it.
    std::ofstream(resources.ToUtf8()) << "[STR# 1]\n1 = mine\n";
    const UInt32 before = RSGetOpenModuleCount();
    const GSResModule module = RSInitModuleImageCache(reinterpret_cast<RSModuleHandle>(&SampleFile));
    // Deleted before the assertion, so that a failed load leaves no file behind. The string read
    // further down therefore has to come from the loaded module, as its path is gone.
    std::filesystem::remove(resources.ToUtf8());
    ASSERT_NE(module, InvalidResModule) << RSGetLastError();
    // The search takes the code module's file, not the resource file that was read.
    EXPECT_EQ(RSFindModuleOf(self), module);
    GS::UniString text;
    EXPECT_TRUE(RSGetIndString_ParamAdapter(&text, 1, 1, module));
    EXPECT_EQ(text.ToUtf8(), "mine");
    RSRemoveModuleImageCache(reinterpret_cast<RSModuleHandle>(&SampleFile));
    EXPECT_EQ(RSFindModuleOf(self), InvalidResModule);
    EXPECT_EQ(RSGetOpenModuleCount(), before);
}

struct ParseErrorCase {
    const char* name;
    const char* text;
    const char* error;  // the whole message for the source name "t.rsrc"
};

class ResourceParseError : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(ResourceParseError, NamesFileLineAndWhatWasExpected)
{
    RS::ResourceSet set;
    set.sections.resize(1);  // must survive a failed parse
    std::string error;
    EXPECT_FALSE(RS::ParseResourceText(GetParam().text, "t.rsrc", DataFolder(), &set, &error));
    EXPECT_EQ(error, GetParam().error);
    // One section, as before the call: nothing was cleared and nothing added, even in cases such
    // as DuplicateSection where a valid section precedes the error.
    EXPECT_EQ(set.sections.size(), 1u);
}

const ParseErrorCase kParseErrors[] = {
    {"EntryBeforeSection", "1 = a\n", "t.rsrc:1: expected a section header \"[<type> <id>]\" before the first entry"},
    {"UnknownType", "# c\n[STRS 1]\n", "t.rsrc:2: expected a resource type STR#, DLG, ICON, FILE or FLDR, found \"STRS\""},
    {"BadId", "[STR# x1]\n", "t.rsrc:1: expected a 32-bit integer resource id, found \"x1\""},
    {"IdTooLarge", "[STR# 4294967296]\n", "t.rsrc:1: expected a 32-bit integer resource id, found \"4294967296\""},
    {"UnclosedHeader", "[STR# 1\n", "t.rsrc:1: expected ']' at the end of the section header"},
    {"HeaderWithoutId", "[STR#]\n", "t.rsrc:1: expected \"[<type> <id>]\""},
    {"DuplicateSection", "[STR# 1]\n\n[STR# 1]\n", "t.rsrc:3: expected each resource once; STR# 1 was already given on line 1"},
    {"NoEquals", "[STR# 1]\n1 text\n", "t.rsrc:2: expected \"<key> = <value>\""},
    {"IndexZero", "[STR# 1]\n0 = a\n", "t.rsrc:2: expected an index from 1, found \"0\""},
    {"DuplicateIndex", "[STR# 1]\n2 = a\r\n2 = b\r\n", "t.rsrc:3: expected each index once; 2 is given twice"},
    {"BadEscape", "[STR# 1]\n1 = a\\qb\n", "t.rsrc:2: expected \\n, \\t, \\s or \\\\, found \\q"},
    {"FinalBackslash", "[STR# 1]\n1 = a\\\n",
     "t.rsrc:2: expected an escape letter after the final backslash (\\n, \\t, \\s or \\\\)"},
    {"IconWithoutFile", "[ICON 5]\n[STR# 1]\n", "t.rsrc:1: expected a \"file\" line in ICON 5"},
    {"FileWithoutName", "[FILE 9]\nfile = Global.part\n", "t.rsrc:1: expected a \"name\" line in FILE 9"},
    {"FileUnknownKey", "[FILE 9]\npath = x\n", "t.rsrc:2: expected \"name\" or \"file\", found \"path\""},
    {"FileKeyTwice", "[FILE 9]\nname = a\nname = b\n", "t.rsrc:3: expected \"name\" once; it was given on line 2"},
    {"FolderEmptyName", "[FLDR 128]\n1 =\n", "t.rsrc:2: expected a file name"},
};

INSTANTIATE_TEST_SUITE_P(Texts, ResourceParseError, ::testing::ValuesIn(kParseErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceParse, ReferencedFilesMustExist)
{
    RS::ResourceSet set;
    std::string error;
    // Kept out of the table because the message contains the data folder, which is known only at
    // run time. The relative path is resolved against the folder passed in, and the error names
    // the "file" line, not the header.
    EXPECT_FALSE(RS::ParseResourceText("[ICON 5]\nfile = icons/none.svg\n", "t.rsrc", DataFolder(), &set, &error));
    EXPECT_EQ(error, "t.rsrc:2: expected an existing file, \"" + DataFolder().ToUtf8() + "/icons/none.svg\" is not one");

    EXPECT_EQ(RSOpenResourceFile(IO::Location("/nonexistent/x.rsrc")), InvalidResModule);
    EXPECT_EQ(RSGetLastError(), "/nonexistent/x.rsrc: cannot read the resource file");
}

}  // namespace
