// The update checker's real transfer: HTTPS to the update host on port 443, which the private
// network maps to a local server with a certificate of the test authority. The checker is the
// add-on's, set up as the update command sets it up; the server's replies are scripted per case.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "operation/UpdateCheck.hpp"
#include "support/LocalHttpsServer.hpp"
#include "support/PrivateNetwork.hpp"
#include "support/TestCertificates.hpp"
#include "support/UpdateTestEnvironment.hpp"

namespace {

using updatetest::LocalHttpsServer;
using updatetest::ReceivedRequest;
using updatetest::ScriptedReply;

const std::string kHost = ORNAVO_UPDATE_HOST;
const std::string kEndpointTarget = "/kavrin_update/kavrin_update.php?id=ornavo";

// Both arguments are raw JSON text. The version is a whole value and more goes in just before the
// closing brace, so it has to start with a comma: Reply("{}", ", \"a\": 1") ends in ornavo", "a":
// 1}.
std::string Reply(const std::string& version, const std::string& more = "")
{
    return R"({"version": )" + version + R"(, "update_location": "https://dl.example/ornavo")" + more + "}";
}

// Takes the reason from the linked libcurl, so the expected line does not depend on how a given
// version words it. The newline is part of it, since the tests compare all of the captured text.
std::string FailureLine(CURLcode code)
{
    return std::string("curl_easy_perform() failed: ") + curl_easy_strerror(code) + "\n";
}

class UpdateTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const updatetest::PrivateNetworkState& network = updatetest::GetPrivateNetwork();
        if (!network.ready)
            GTEST_SKIP() << "no private network for the local update server: " << network.reason;
        StartServer(updatetest::Certificates());
    }

    // Apart from SetUp so that a test can start over with other certificates. A failed assertion
    // here returns only from this helper, not from the test that called it.
    void StartServer(const updatetest::TestCertificates& certificates)
    {
        // The assignment destroys an earlier server, which closes its listening socket before
        // Start binds the port again.
        server_ = std::make_unique<LocalHttpsServer>(certificates);
        std::string error;
        ASSERT_TRUE(server_->Start(443, &error)) << error;
    }

    // The add-on's checker, set up for the update endpoint and version 3.8.0 as the command does.
    static UpdateCheckResult Check()
    {
        // One checker is shared by all tests in the process, so it is set up anew for each check.
        // Its response stays readable after the call, and several tests look at it.
        UpdateChecker& checker = GetUpdateChecker();
        checker.Setup(UpdateEndpointUrl(ORNAVO_UPDATE_HOST), 3, 8, 0);
        return checker.Check();
    }

    std::unique_ptr<LocalHttpsServer> server_;
};

// ---- Replies -----------------------------------------------------------------------------------------

struct TransferCase {
    const char* name;
    // Sent byte for byte, so it need not be valid JSON.
    std::string body;
    bool updateAvailable;
};

// Parts are compared in the order major, minor, patch: 4.0.0 beats 3.8.0 despite its lower minor,
// while 3.7.9 and 2.99.99 lose despite their higher later parts. A major of -4 must not wrap round
// to a huge unsigned number, nor 4.5 be cut to 4; either would look newer. The last case is
// 200,000 bytes of brackets, which arrive in many pieces and nest 100,000 deep, so it tries both
// the collecting of the reply and the parser.
const std::vector<TransferCase> kTransferCases = {
    {"Newer381", Reply(R"({"major": 3, "minor": 8, "patch": 1})"), true},
    {"Newer390", Reply(R"({"major": 3, "minor": 9, "patch": 0})"), true},
    {"Newer400", Reply(R"({"major": 4, "minor": 0, "patch": 0})", R"(, "changelog": "faster")"), true},
    {"Same380", Reply(R"({"major": 3, "minor": 8, "patch": 0})"), false},
    {"Older379", Reply(R"({"major": 3, "minor": 7, "patch": 9})"), false},
    {"Older29999", Reply(R"({"major": 2, "minor": 99, "patch": 99})"), false},
    {"MissingPatch", Reply(R"({"major": 3, "minor": 8})"), false},
    {"NegativeMajor", Reply(R"({"major": -4, "minor": 9, "patch": 0})"), false},
    {"FractionalMajor", Reply(R"({"major": 4.5, "minor": 9, "patch": 0})"), false},
    {"TwoObjects", Reply(R"({"major": 4})") + Reply(R"({"major": 4})"), false},
    {"ObjectThenText", Reply(R"({"major": 4})") + "\n<!-- served in 2 ms -->", false},
    {"ArrayRoot", "[" + Reply(R"({"major": 4})") + "]", false},
    {"NestedVeryDeep", std::string(100000, '[') + std::string(100000, ']'), false},
};

class UpdateTransferReply : public UpdateTransferTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(UpdateTransferReply, ComparesTheServersVersionWithOurs)
{
    const TransferCase& c = GetParam();
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(c.body));
    const UpdateCheckResult result = Check();
    EXPECT_EQ(result.updateAvailable, c.updateAvailable);
    // Holds for the refused bodies too: the response keeps the raw text whatever the parser makes
    // of it.
    EXPECT_EQ(GetUpdateChecker().response, c.body);  // the whole reply arrived
    // A reply that cannot be used must not lead to a second request.
    ASSERT_EQ(server_->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, UpdateTransferReply, ::testing::ValuesIn(kTransferCases),
                         [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

// Reports an emptied table by itself, with or without the private network.
TEST(UpdateTransferTables, AreNotEmpty)
{
    EXPECT_FALSE(kTransferCases.empty());
}

TEST_F(UpdateTransferTest, RequestIsAPlainGetOfTheEndpoint)
{
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(Reply(R"({"major": 3, "minor": 9, "patch": 2})")));
    const UpdateCheckResult result = Check();
    EXPECT_TRUE(result.updateAvailable);
    EXPECT_EQ(result.updateLocation, "https://dl.example/ornavo");

    // A copy, so the references and indexes below stay valid whatever the serving thread does.
    const std::vector<ReceivedRequest> requests = server_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, kEndpointTarget);
    // No port is appended, since 443 is the default for HTTPS.
    EXPECT_EQ(requests[0].Header("Host"), kHost);
    EXPECT_FALSE(requests[0].HasHeader("User-Agent"));
    // A closed list: any further header field fails the test and is printed with its value. The
    // names are compared exactly here, unlike in HasHeader.
    for (const auto& [name, value] : requests[0].headers)
        EXPECT_TRUE(name == "Host" || name == "Accept") << name << ": " << value;
}

// The server closes after each reply, so following the redirection takes a second connection. Both
// targets are on the same host, and the order of the records shows which was asked first.
TEST_F(UpdateTransferTest, RedirectionIsFollowed)
{
    const std::string moved = "/kavrin_update/v2/update.php?id=ornavo";
    server_->SetReply(kEndpointTarget, ScriptedReply::Redirect("https://" + kHost + moved));
    server_->SetReply(moved, ScriptedReply::Json(Reply(R"({"major": 3, "minor": 8, "patch": 1})")));
    const UpdateCheckResult result = Check();
    EXPECT_TRUE(result.updateAvailable);
    const std::vector<ReceivedRequest> requests = server_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, kEndpointTarget);
    EXPECT_EQ(requests[1].target, moved);
    EXPECT_EQ(requests[1].method, "GET");
}

TEST_F(UpdateTransferTest, SecondCheckReadsOnlyItsOwnReply)
{
    const std::string newer = Reply(R"({"major": 3, "minor": 9, "patch": 0})");
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(newer));
    const UpdateCheckResult first = Check();
    const UpdateCheckResult second = Check();
    EXPECT_TRUE(first.updateAvailable);
    EXPECT_EQ(second.updateAvailable, first.updateAvailable);
    EXPECT_EQ(second.updateLocation, first.updateLocation);
    EXPECT_EQ(GetUpdateChecker().response, newer);

    const std::string same = Reply(R"({"major": 3, "minor": 8, "patch": 0})");
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(same));
    EXPECT_FALSE(Check().updateAvailable);
    EXPECT_EQ(GetUpdateChecker().response, same);
}

// ---- Failed transfers: no update, one line on standard error -----------------------------------------

TEST_F(UpdateTransferTest, ServerThatNeverAnswersTimesOut)
{
    // The connection is accepted but the TLS handshake gets no answer, so only the checker's own
    // time limit can end the transfer. The reply scripted next would count as a result if it were
    // ever read.
    server_->SetSilent(true);
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(Reply(R"({"major": 9})")));
    // Declared outside the block because the capture has to end before the results are examined.
    UpdateCheckResult result;
    std::string written;
    {
        updatetest::StderrCapture capture;
        result = Check();
        written = capture.Text();
    }
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_TRUE(result.updateLocation.empty());
    EXPECT_EQ(written, FailureLine(CURLE_OPERATION_TIMEDOUT));
    // Tells this case from a refused connection. The exact number is left open; no request head
    // may have been read, though.
    EXPECT_GE(server_->Connections(), 1);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(UpdateTransferTest, NoServerListening)
{
    // With the listener closed the connection is refused at once, which gives another curl code
    // than the silent server does.
    server_->Stop();
    UpdateCheckResult result;
    std::string written;
    {
        updatetest::StderrCapture capture;
        result = Check();
        written = capture.Text();
    }
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_EQ(written, FailureLine(CURLE_COULDNT_CONNECT));
}

TEST_F(UpdateTransferTest, CertificateOfAnotherAuthorityIsRefused)
{
    // Ends the server that SetUp started, so the port is free for the one with the other
    // certificates.
    server_.reset();
    // Made for the same host name, so the name matches and the refusal has to come from the
    // authority that signed it.
    const updatetest::TestCertificates stranger(kHost);
    StartServer(stranger);
    server_->SetReply(kEndpointTarget, ScriptedReply::Json(Reply(R"({"major": 9})")));
    UpdateCheckResult result;
    std::string written;
    {
        updatetest::StderrCapture capture;
        result = Check();
        written = capture.Text();
    }
    EXPECT_FALSE(result.updateAvailable);
    EXPECT_EQ(written, FailureLine(CURLE_PEER_FAILED_VERIFICATION));
    // The client breaks off during the handshake, so it has not sent a request head.
    EXPECT_TRUE(server_->Requests().empty());
    server_.reset();  // before the certificates it serves go
}

}  // namespace
