/*
 * Serves scripted replies over TLS from blocking sockets and a single thread. Start opens the
 * listener and a wake pipe, and Serve then waits on both. An accepted connection is either held
 * open or handed to Answer, which does the handshake, reads and parses the head, records it, looks
 * up the reply and sends it before the next connection is taken. Replies and records are shared
 * with the test's thread under one mutex. Stop writes to the pipe and joins the thread before it
 * closes any descriptor.
 */
#include "support/LocalHttpsServer.hpp"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <strings.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>

#include "support/TestCertificates.hpp"

namespace updatetest {

namespace {

// How long one connection may take to send its request (a client that stalls does not stall the
// server for longer).
constexpr int RequestSeconds = 3;

// Request head limit in bytes; a longer head is answered with nothing.
constexpr std::size_t MaxHead = 64 * 1024;

// Needs a request line of three words; the version is read but not kept. Header lines without a
// colon are skipped. When it returns false the request may be partly filled.
bool ParseHead(const std::string& head, ReceivedRequest* request)
{
    std::istringstream lines(head);
    std::string line;
    if (!std::getline(lines, line))
        return false;
    // getline splits at the line feed, which leaves the carriage return at the end of the line.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::istringstream requestLine(line);
    std::string version;
    if (!(requestLine >> request->method >> request->target >> version))
        return false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // Drops the spaces after the colon. For an empty or all-space value the search gives npos,
        // and erasing that many characters leaves an empty string.
        value.erase(0, value.find_first_not_of(' '));
        request->headers.emplace_back(line.substr(0, colon), value);
    }
    return true;
}

// The length is counted in bytes from the body itself, so a scripted reply should not bring its
// own Content-Length.
std::string ReplyText(const ScriptedReply& reply)
{
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        text += name + ": " + value + "\r\n";
    text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    return text + reply.body;
}

}  // namespace

bool ReceivedRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

std::string ReceivedRequest::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    // A field sent with an empty value gives the same result; HasHeader tells the two apart.
    return {};
}

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates)
{
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr || SSL_CTX_use_certificate(context_, certificates.ServerCertificate()) != 1 ||
        SSL_CTX_use_PrivateKey(context_, certificates.ServerKey()) != 1 || SSL_CTX_check_private_key(context_) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here;
        // SSL_CTX_free accepts null.
        SSL_CTX_free(context_);
        throw std::runtime_error("local HTTPS server: cannot set up its TLS context");
    }
}

LocalHttpsServer::~LocalHttpsServer()
{
    // The serving thread uses the context, so it has to end first.
    Stop();
    SSL_CTX_free(context_);
}

bool LocalHttpsServer::Start(std::uint16_t port, std::string* error)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Each step runs only if the one before it succeeded; descriptors not reached stay -1, which
    // Stop skips.
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        *error = std::string("local HTTPS server on 127.0.0.1:") + std::to_string(port) + ": " + std::strerror(errno);
        // Comes after errno has been turned into text, since closing may change it. No thread is
        // running yet, so this only closes what was opened.
        Stop();
        return false;
    }
    // Started last, when the descriptors the thread reads are all set.
    thread_ = std::thread(&LocalHttpsServer::Serve, this);
    return true;
}

// May be called again or without a successful Start. Replies and records are kept, so a test can
// still read them afterwards.
void LocalHttpsServer::Stop()
{
    if (thread_.joinable()) {
        const char byte = 0;
        (void)!write(wake_[1], &byte, 1);
        // Waits for a connection that is just being answered. After it, held_ and the descriptors
        // belong to this thread alone.
        thread_.join();
    }
    for (int fd : held_)
        close(fd);
    held_.clear();
    for (int* fd : {&listener_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void LocalHttpsServer::SetReply(const std::string& target, ScriptedReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[target] = std::move(reply);
}

std::vector<ReceivedRequest> LocalHttpsServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LocalHttpsServer::Serve()
{
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the listener, so a waiting connection does not delay the stop.
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ++connections_;
        if (silent_) {
            held_.push_back(connection);
            continue;
        }
        Answer(connection);
        close(connection);
    }
}

void LocalHttpsServer::Answer(int connection)
{
    // The limit holds for each single read or write on the socket, not for the connection as a
    // whole.
    timeval limit{RequestSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    if (ssl == nullptr)
        return;
    SSL_set_fd(ssl, connection);
    std::string head;
    if (SSL_accept(ssl) == 1) {
        char buffer[4096];
        // Searches everything read so far, so an end mark split over two reads is still found.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < MaxHead) {
            const int got = SSL_read(ssl, buffer, sizeof buffer);
            if (got <= 0)
                break;
            head.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ReceivedRequest request;
    // After a failed handshake the head is empty, so nothing is recorded or sent.
    if (head.find("\r\n\r\n") != std::string::npos && ParseHead(head, &request)) {
        ScriptedReply reply{404, "Not Found", {}, "no such page"};
        {
            // Recorded before the reply goes out, so a client that has its reply can count on the
            // record being there. The reply is copied so that the lock is not held while sending.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            const auto found = replies_.find(request.target);
            if (found != replies_.end())
                reply = found->second;
        }
        const std::string text = ReplyText(reply);
        std::size_t sent = 0;
        while (sent < text.size()) {
            const int put = SSL_write(ssl, text.data() + sent, static_cast<int>(text.size() - sent));
            if (put <= 0)
                break;
            sent += static_cast<std::size_t>(put);
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    // Errors from a refused handshake would otherwise stay in this thread's OpenSSL queue for the
    // next connection. The socket itself is closed by Serve.
    ERR_clear_error();
}

}  // namespace updatetest
