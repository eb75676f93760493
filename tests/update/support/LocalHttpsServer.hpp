// A small HTTPS server on 127.0.0.1 for the update tests, made with OpenSSL: it serves scripted
// replies (status, header fields, body) by request target, one request per connection, and records
// every request head it reads. Told to stay silent, it accepts connections and never answers them.
//
// One thread serves connections one after the other; the scripting and the records are guarded, so a
// test may use them while a transfer runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <openssl/ssl.h>

namespace updatetest {

class TestCertificates;

struct ScriptedReply {
    int status = 200;
    std::string reason = "OK";
    // Sent in order after the status line; Content-Length and "Connection: close" are added.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    static ScriptedReply Json(std::string body)
    {
        return ScriptedReply{200, "OK", {{"Content-Type", "application/json"}}, std::move(body)};
    }
    static ScriptedReply Redirect(std::string location)
    {
        return ScriptedReply{302, "Found", {{"Location", std::move(location)}}, {}};
    }
};

// One request as the server read it.
struct ReceivedRequest {
    std::string method;
    std::string target;                                        // path and query
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    bool HasHeader(const std::string& name) const;             // name compared without regard to case
    std::string Header(const std::string& name) const;         // the first of that name; empty when none
};

class LocalHttpsServer {
public:
    explicit LocalHttpsServer(const TestCertificates& certificates);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Listens on 127.0.0.1:port and starts serving. false, with *error, when it cannot.
    bool Start(std::uint16_t port, std::string* error);
    // Stops serving and closes every connection it holds; also done by the destructor.
    void Stop();

    // The reply for a target (path and query as the request line has it). Unknown targets get 404.
    void SetReply(const std::string& target, ScriptedReply reply);
    // While silent, connections are accepted and held open without a byte read or sent.
    void SetSilent(bool silent) { silent_ = silent; }

    std::vector<ReceivedRequest> Requests() const;
    // Connections accepted, answered or not.
    int Connections() const { return connections_; }

private:
    void Serve();
    void Answer(int connection);

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int wake_[2] = {-1, -1};  // written to by Stop to end the serving thread's wait
    std::thread thread_;
    std::atomic<bool> silent_{false};
    std::atomic<int> connections_{0};
    std::vector<int> held_;  // silent connections, closed by Stop (serving thread only)

    mutable std::mutex mutex_;
    std::map<std::string, ScriptedReply> replies_;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace updatetest
