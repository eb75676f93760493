// The update command against the simulated host and the local update server: the alert it shows for
// a newer version (its kind, texts and buttons from the add-on's string list), the scripted user's
// answer, and the address the host's opener records, only for "Update" and a web address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ACAPI/ErrorCodes.hpp"
#include "ACAPI/HostTable.hpp"
#include "DG/Alert.hpp"
#include "DG/Driver.hpp"
#include "IO/Location.hpp"
#include "Ornavo/HostOperations.hpp"
#include "RS/ResourceModule.hpp"
#include "Shell/OpenAddress.hpp"
#include "core/Host.hpp"
#include "library/Libraries.hpp"
#include "operation/UpdateCheck.hpp"
#include "support/LocalHttpsServer.hpp"
#include "support/PrivateNetwork.hpp"
#include "support/UpdateTestEnvironment.hpp"
#include "ui/DialogDriver.hpp"
#include "user/ScriptedUser.hpp"

namespace {

using updatetest::LocalHttpsServer;
using updatetest::ScriptedReply;

// Path and query exactly as the request line carries them. SetReply keys the scripted reply on
// this text and the recorded target is compared with it, so one differing byte would get the
// server's 404 instead.
const std::string kEndpointTarget = "/kavrin_update/kavrin_update.php?id=ornavo";
const std::string kTitle = "Warning!";
const std::string kText =
    "The Ornavo add-on you are using is not up to date. Click the \"Update\" button to download the latest "
    "update and install it.";

std::string NewerReply(const std::string& location)
{
    return R"({"version": {"major": 3, "minor": 9, "patch": 2}, "update_location": ")" + location +
           R"(", "changelog": "Faster tiling."})";
}

// Keeps every alert the add-on shows, then lets the host's driver (the scripted user) answer it.
class AlertRecorder : public DG::Driver {
public:
    // SetDriver hands back the driver it replaces; keeping that one lets the recorder listen in
    // while the answers still come from where they did before.
    AlertRecorder() : inner_(DG::SetDriver(this)) {}
    // Puts back the driver found at construction, so nested recorders have to go in the reverse
    // order of their creation.
    ~AlertRecorder() override { DG::SetDriver(inner_); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    // The copy is stored before the inner driver is asked, so the test can inspect the alert after
    // the command has returned. With no inner driver the answer is 0.
    Int16 AnswerAlert(const DG::AlertView& alert) override
    {
        alerts.push_back(alert);
        return inner_ != nullptr ? inner_->AnswerAlert(alert) : Int16(0);
    }
    // This and the overrides below only pass the call on. The recorder has taken the inner
    // driver's place, so whatever it did not forward would no longer reach that driver.
    std::optional<Int16> AnswerModalDialog(const DG::ModalDialogView& dialog) override
    {
        return inner_ != nullptr ? inner_->AnswerModalDialog(dialog) : std::nullopt;
    }
    std::optional<IO::Location> AnswerFolderDialog(const IO::Location& shownFirst) override
    {
        return inner_ != nullptr ? inner_->AnswerFolderDialog(shownFirst) : std::nullopt;
    }
    void PaletteCreated(DG::Palette& palette) override
    {
        if (inner_ != nullptr)
            inner_->PaletteCreated(palette);
    }
    void PaletteDestroyed(DG::Palette& palette) override
    {
        if (inner_ != nullptr)
            inner_->PaletteDestroyed(palette);
    }
    void PaletteShown(DG::Palette& palette) override
    {
        if (inner_ != nullptr)
            inner_->PaletteShown(palette);
    }
    void PaletteHidden(DG::Palette& palette) override
    {
        if (inner_ != nullptr)
            inner_->PaletteHidden(palette);
    }

    std::vector<DG::AlertView> alerts;

private:
    // Not owned, may be null, and has to outlive the recorder, whose destructor installs it again.
    DG::Driver* inner_;
};

// Member order matters: recorder_ comes last, so it wraps the driver in place once host_ exists
// and is unhooked while host_ is still alive.
class UpdateCommandTest : public ::testing::Test {
protected:
    UpdateCommandTest() : host_(HostInterfaceVersion)
    {
        host_.MakeCurrent();
        InstallHostFunctionTable(host_.FunctionTable());
        SetHostContext(host_.Context());
    }
    // Runs before the members are destroyed, so the function table is reset while host_ still
    // exists. A skipped test also gets here, with module_ still invalid and nothing to close.
    ~UpdateCommandTest() override
    {
        ResetHostFunctionTable();
        if (module_ != InvalidResModule)
            RSCloseResourceModule(module_);
    }

    // A skip or a failed assertion returns from SetUp at once and the test body does not run;
    // TearDown and the destructor still do, so they must cope with a half-built fixture.
    void SetUp() override
    {
        const updatetest::PrivateNetworkState& network = updatetest::GetPrivateNetwork();
        if (!network.ready)
            GTEST_SKIP() << "no private network for the local update server: " << network.reason;
        module_ = RSOpenResourceFile(IO::Location(std::string(ORNAVO_UPDATE_TEST_DATA) + "/UpdateAlert.rsrc"));
        ASSERT_NE(module_, InvalidResModule) << RSGetLastError();
        host_.GetLibraries().SetOwnResModule(module_);
        server_ = std::make_unique<LocalHttpsServer>(updatetest::Certificates());
        std::string error;
        // The checker's address names no port, so the server has to sit on 443, the default for
        // HTTPS.
        ASSERT_TRUE(server_->Start(443, &error)) << error;
    }
    // Comes before the destructor, so the report is read with the resource module still open.
    void TearDown() override { EXPECT_TRUE(host_.LeakReport().empty()) << host_.LeakReportText(); }

    host::Host host_;
    GSResModule module_ = InvalidResModule;
    std::unique_ptr<LocalHttpsServer> server_;
    AlertRecorder recorder_;
};

// ---- The user's answer and the update location -------------------------------------------------------

struct AnswerCase {
    const char* name;
    std::string location;               // the reply's update_location
    Int32 answer;                       // the scripted user's button; host::AlertDismissed closes the box
    std::vector<std::string> opened;    // addresses the host's opener records
};

// Answer 1 is the first button, "Update", and 2 is "Cancel". The capital HTTPS case shows that the
// scheme is matched without regard to case while the address keeps its capitals. The case with a
// space, an ampersand and a semicolon expects them to reach the opener unchanged, with only the
// JSON escape decoded. The ftp, plain path and empty cases press "Update" too, yet expect no
// address.
const std::vector<AnswerCase> kAnswerCases = {
    {"UpdateOpensHttps", "https://dl.example/ornavo/3.9.2", 1, {"https://dl.example/ornavo/3.9.2"}},
    {"UpdateOpensHttp", "http://dl.example/ornavo", 1, {"http://dl.example/ornavo"}},
    {"UpdateOpensCapitalHttps", "HTTPS://DL.EXAMPLE/ORNAVO", 1, {"HTTPS://DL.EXAMPLE/ORNAVO"}},
    {"UpdateKeepsTheAddressAsItStands", "https://dl.example/a b?x=1&y=\\u00e9;rm -rf", 1,
     {"https://dl.example/a b?x=1&y=\xc3\xa9;rm -rf"}},
    {"UpdateWithFtpOpensNothing", "ftp://dl.example/ornavo.zip", 1, {}},
    {"UpdateWithPlainPathOpensNothing", "/home/user/ornavo.zip", 1, {}},
    {"UpdateWithNoLocationOpensNothing", "", 1, {}},
    {"CancelOpensNothing", "https://dl.example/ornavo", 2, {}},
    {"ClosedAlertOpensNothing", "https://dl.example/ornavo", host::AlertDismissed, {}},
};

class UpdateCommandAnswer : public UpdateCommandTest, public ::testing::WithParamInterface<AnswerCase> {};

// The same single alert is expected in every case, even where the location will not be opened: the
// address decides what happens after the answer, not whether the user is told.
TEST_P(UpdateCommandAnswer, OpensTheLocationOnlyForUpdateAndAWebAddress)
{
    const AnswerCase& c = GetParam();
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(NewerReply(c.location)));
    // Queued before the command runs, because the alert is answered inside that call.
    host_.GetUser().AddAlertAnswer(c.answer);

    CheckForUpdateCommand();

    ASSERT_EQ(recorder_.alerts.size(), 1u);
    const DG::AlertView& alert = recorder_.alerts[0];
    EXPECT_EQ(alert.type, DG::DG_WARNING);
    EXPECT_EQ(alert.title.ToUtf8(), kTitle);
    EXPECT_EQ(alert.text1.ToUtf8(), kText);
    EXPECT_TRUE(alert.text2.IsEmpty());
    // The alert has three button slots; the unused third one must be present but empty.
    ASSERT_EQ(alert.buttons.size(), 3u);
    EXPECT_EQ(alert.buttons[0].ToUtf8(), "Update");
    EXPECT_EQ(alert.buttons[1].ToUtf8(), "Cancel");
    EXPECT_TRUE(alert.buttons[2].IsEmpty());

    ASSERT_EQ(host_.GetJournal().Alerts().size(), 1u);
    EXPECT_EQ(host_.GetJournal().Alerts()[0].answer, c.answer);
    EXPECT_EQ(host_.GetJournal().WebAddresses(), c.opened);
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, UpdateCommandAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// An empty table would leave the parameterized suite without a case. This test uses no fixture, so
// it also runs where the private network is not available.
TEST(UpdateCommandTables, AreNotEmpty)
{
    EXPECT_FALSE(kAnswerCases.empty());
}

// ---- Nothing shown -----------------------------------------------------------------------------------

TEST_F(UpdateCommandTest, UpToDateShowsNothing)
{
    // Exactly the version the command sets up, 3.8.0, which does not count as newer.
    server_->SetReply(kEndpointTarget,
                      ScriptedReply::Json(R"({"version": {"major": 3, "minor": 8, "patch": 0}, "update_location": "https://x.example"})"));
    // A bait: had an alert appeared, it would have used up this answer. Finding it still pending
    // below confirms that nobody was asked.
    host_.GetUser().AddAlertAnswer(1);
    CheckForUpdateCommand();
    EXPECT_TRUE(recorder_.alerts.empty());
    EXPECT_TRUE(host_.GetJournal().WebAddresses().empty());
    EXPECT_EQ(host_.GetUser().PendingAnswers(), 1u);
    // Shows that the silence comes from the comparison and not from a check that was never made.
    ASSERT_EQ(server_->Requests().size(), 1u);
    EXPECT_EQ(server_->Requests()[0].target, kEndpointTarget);
}

TEST_F(UpdateCommandTest, UnreachableServerShowsNothing)
{
    // Closes the listening socket, so the connection is refused.
    server_->Stop();
    host_.GetUser().AddAlertAnswer(1);
    std::string written;
    {
        // The text must be fetched while the capture exists; the block ends the capture before the
        // expectations run.
        updatetest::StderrCapture capture;
        CheckForUpdateCommand();
        written = capture.Text();
    }
    EXPECT_TRUE(recorder_.alerts.empty());
    EXPECT_TRUE(host_.GetJournal().WebAddresses().empty());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves libcurl's own wording of the reason open.
    EXPECT_EQ(written.rfind("curl_easy_perform() failed: ", 0), 0u) << written;
}

// Reads the shared checker after the command, which leaves its settings in place. The reply does
// announce a newer version, but the alert is not what is tested here.
TEST_F(UpdateCommandTest, CommandSetsUpTheCheckerWithOurVersion)
{
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(NewerReply("https://dl.example/o")));
    CheckForUpdateCommand();
    const UpdateChecker& checker = GetUpdateChecker();
    EXPECT_TRUE(checker.enabled);
    EXPECT_EQ(checker.url, std::string("https://") + ORNAVO_UPDATE_HOST + kEndpointTarget);
    EXPECT_EQ(checker.major, 3u);
    EXPECT_EQ(checker.minor, 8u);
    EXPECT_EQ(checker.patch, 0u);
}

// ---- The opener's owner window -----------------------------------------------------------------------

struct OpenedAddress {
    API_WindowHandle owner = nullptr;
    std::string address;
};

// The context is the address of the test's vector, as given to ShellSetAddressOpener; the cast
// relies on exactly that type.
bool RecordOpened(void* context, API_WindowHandle owner, const GS::UniString& address)
{
    static_cast<std::vector<OpenedAddress>*>(context)->push_back({owner, address.ToUtf8()});
    return true;
}

TEST_F(UpdateCommandTest, OpenUrlNamesTheHostsMainWindowOrNoOwner)
{
    std::vector<OpenedAddress> opened;
    ShellSetAddressOpener(&RecordOpened, &opened);
    OpenUrl(GS::UniString("https://dl.example/one"));
    // The first OpenUrl has already asked for the main window. Clearing the counts makes the 1
    // below mean the next such call, the one in the second OpenUrl.
    host_.GetFaults().ResetCounts();
    host_.GetFaults().FailAt(ACAPI::HostOperation::HostGetMainWindow, 1, APIERR_GENERAL);
    OpenUrl(GS::UniString("https://dl.example/two"));
    // Must come before the assertions, which may return early: the opener installed above holds a
    // pointer to the local vector.
    host::InstallPlatformUser();  // the host's own opener again

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].owner, host_.GetShell().MainWindow());
    EXPECT_EQ(opened[0].address, "https://dl.example/one");
    // Failing to find the main window costs only the owner; the address is still opened.
    EXPECT_EQ(opened[1].owner, nullptr);
    EXPECT_EQ(opened[1].address, "https://dl.example/two");
}

}  // namespace
