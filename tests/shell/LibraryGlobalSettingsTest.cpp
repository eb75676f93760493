// Storing the texture folder in the library-global object's settings, against a small fake host
// that hands out settings the simulated host's parts cannot have (two parameters of one name, names
// differing only in case, other objects' entries): which parameters get the path, when the settings
// go back, the path that does not fit, and that every list handed out is released.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GS/DebugPrint.hpp"
#include "GS/Guid.hpp"
#include "GS/Handle.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "operation/TileLibrary.hpp"
#include "support/ScopedHostTable.hpp"

namespace {

using ACAPI::HostOperation;

API_AddParType StringParam(const char* name, const std::u16string& text)
{
    API_AddParType p{};
    std::strncpy(p.name, name, sizeof p.name - 1);
    p.typeID = API_ParString;
    std::memcpy(p.text, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return p;
}

struct Entry {
    GS::Guid object;
    std::vector<API_AddParType> params;
};

// The fake host: the add-on file's location, the settings it hands out, and what came back.
struct SettingsHost {
    IO::Location ownFile{"/opt/addons/Ornavo_x64_int.so"};
    std::vector<Entry> entries;
    std::vector<std::vector<API_AddParType>> stored;  // the lists of the last change, entry by entry
    int changes = 0;
    int disposed = 0;
};

SettingsHost& HostOf(API_HostContext context) { return ScopedHostTable::ContextAs<SettingsHost>(context); }

GSErrCode Environment(API_HostContext context, UInt32 code, void* par1, void*, void*, void*, void*)
{
    SettingsHost& host = HostOf(context);
    if (code == ACAPI::SelectorGetLibraryGlobalSettings) {
        auto* settings = static_cast<API_LibraryGlobalSettings*>(par1);
        settings->entryCount = static_cast<Int32>(host.entries.size());
        for (std::size_t i = 0; i < host.entries.size(); ++i) {
            const std::vector<API_AddParType>& list = host.entries[i].params;
            settings->entries[i].objectGuid = host.entries[i].object.ToApiGuid();
            settings->entries[i].params =
                BMAllocateHandle(static_cast<Int32>(list.size() * sizeof(API_AddParType)), "GDOP");
            if (!list.empty())
                std::memcpy(*settings->entries[i].params, list.data(), list.size() * sizeof(API_AddParType));
        }
        return NoError;
    }
    if (code == ACAPI::SelectorChangeLibraryGlobalSettings) {
        const auto* settings = static_cast<const API_LibraryGlobalSettings*>(par1);
        ++host.changes;
        host.stored.clear();
        for (Int32 i = 0; i < settings->entryCount; ++i) {
            const API_AddParType* data = BMHandleData<API_AddParType>(settings->entries[i].params);
            host.stored.emplace_back(data, data + BMHandleCount<API_AddParType>(settings->entries[i].params));
        }
        return NoError;
    }
    return APIERR_BADPARS;
}

GSErrCode OwnLocation(API_HostContext context, IO::Location* location)
{
    *location = HostOf(context).ownFile;
    return NoError;
}

GSErrCode WriteReport(API_HostContext, const GS::UniString*, bool) { return NoError; }

int gDisposed = 0;
GSErrCode Dispose(GSHandle* params)
{
    ++gDisposed;
    BMKillHandle(params);
    return NoError;
}

class LibraryGlobalSettingsTest : public ::testing::Test {
protected:
    LibraryGlobalSettingsTest() : table_(ScopedHostTable::ContextOf(&host_))
    {
        table_.Set<HostOperation::HostEnvironmentDispatch>(&Environment);
        table_.Set<HostOperation::HostGetOwnLocation>(&OwnLocation);
        table_.Set<HostOperation::HostWriteReport>(&WriteReport);
        table_.Set<HostOperation::HostDisposeParameterHandle>(&Dispose);
        gDisposed = 0;
        liveBefore_ = GS::GetLiveHandleCount();
    }
    void TearDown() override
    {
        // Every list handed out, the unchanged ones too, is released.
        EXPECT_EQ(gDisposed, static_cast<int>(host_.entries.size()));
        EXPECT_EQ(GS::GetLiveHandleCount(), liveBefore_);
    }

    // The texture folder := the default below the fake add-on file, then the settings are stored.
    void StoreDefault()
    {
        SetDefaultTextureFolder();
        StoreLibraryGlobalSettings();
    }
    std::u16string DefaultPath() const
    {
        IO::Location folder = host_.ownFile;
        folder.DeleteLastLocalName();
        return GS::Utf8ToUtf16(folder.ToUtf8() + "/kavrin_Ornavo/textures");
    }

    const GS::Guid object_{std::string(LibraryGlobalObjectGuid)};
    const GS::Guid other_{std::string("{11111111-2222-3333-4444-555555555555}")};
    SettingsHost host_;
    ScopedHostTable table_;
    UInt32 liveBefore_ = 0;
};

TEST_F(LibraryGlobalSettingsTest, EveryExactlyNamedParameterOfTheObjectsEntryGetsThePath)
{
    host_.entries = {
        {other_, {StringParam("texturesPath", u"other")}},
        {object_,
         {StringParam("texturesPath", u"old"), StringParam("TexturesPath", u"old"), StringParam("texturespath", u"old"),
          StringParam("texturesPathX", u"old"), StringParam("texturesPath", u"old")}},
    };
    StoreDefault();
    ASSERT_EQ(host_.changes, 1);
    ASSERT_EQ(host_.stored.size(), 2u);
    // Another object's entry is left alone, even with a parameter of that name.
    EXPECT_EQ(std::u16string(host_.stored[0][0].text), u"other");
    const std::vector<API_AddParType>& ours = host_.stored[1];
    ASSERT_EQ(ours.size(), 5u);
    EXPECT_EQ(std::u16string(ours[0].text), DefaultPath());
    EXPECT_EQ(std::u16string(ours[1].text), u"old");
    EXPECT_EQ(std::u16string(ours[2].text), u"old");
    EXPECT_EQ(std::u16string(ours[3].text), u"old");
    EXPECT_EQ(std::u16string(ours[4].text), DefaultPath());
}

TEST_F(LibraryGlobalSettingsTest, WithoutTheObjectsEntryNothingIsStored)
{
    host_.entries = {{other_, {StringParam("texturesPath", u"other")}}, {other_, {StringParam("tileGap", u"x")}}};
    StoreDefault();
    EXPECT_EQ(host_.changes, 0);
}

TEST_F(LibraryGlobalSettingsTest, WithoutTexturesPathTheSettingsGoBackUnchanged)
{
    host_.entries = {{object_, {StringParam("tileGap", u"3 mm")}}};
    StoreDefault();
    ASSERT_EQ(host_.changes, 1);
    ASSERT_EQ(host_.stored.size(), 1u);
    ASSERT_EQ(host_.stored[0].size(), 1u);
    EXPECT_EQ(std::u16string(host_.stored[0][0].text), u"3 mm");
}

// A path of length UTF-16 units, the terminator not counted, against the text capacity.
struct PathLengthCase {
    const char* name;
    std::size_t length;
    bool stored;
};

class TexturePathLength : public LibraryGlobalSettingsTest, public ::testing::WithParamInterface<PathLengthCase> {};

TEST_P(TexturePathLength, APathThatDoesNotFitKeepsTheOldValue)
{
    // "/<folder>/kavrin_Ornavo/textures": the folder's name makes up the wanted length.
    const std::size_t tail = std::string("/kavrin_Ornavo/textures").size();
    const std::size_t length = GetParam().length;
    ASSERT_GT(length, tail + 1);
    host_.ownFile = IO::Location("/" + std::string(length - tail - 1, 'f') + "/Ornavo_x64_int.so");
    ASSERT_EQ(DefaultPath().size(), length);
    host_.entries = {{object_, {StringParam("texturesPath", u"old")}}};

    GS::DebugCapture debug;
    StoreDefault();
    ASSERT_EQ(host_.changes, 1);
    const std::u16string value(host_.stored[0][0].text);
    if (GetParam().stored) {
        EXPECT_EQ(value, DefaultPath());
        EXPECT_TRUE(debug.Text().empty()) << debug.Text();
    } else {
        // Not cut short: a cut path would name another folder.
        EXPECT_EQ(value, u"old");
        EXPECT_NE(debug.Text().find("does not fit"), std::string::npos) << debug.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Capacity, TexturePathLength,
                         ::testing::Values(PathLengthCase{"Short", 40, true},
                                           PathLengthCase{"FillsTheCapacity", API_AddParTextCapacity - 1, true},
                                           PathLengthCase{"OneTooMany", API_AddParTextCapacity, false},
                                           PathLengthCase{"FarTooLong", 600, false}),
                         [](const ::testing::TestParamInfo<PathLengthCase>& info) { return info.param.name; });

}  // namespace
