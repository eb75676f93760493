/*
 * Keeps the process-wide test certificates and redirects descriptor 2 into an unnamed temporary
 * file while a StderrCapture lives.
 */
#include "support/UpdateTestEnvironment.hpp"

#include <cstdio>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace updatetest {

namespace {

std::unique_ptr<TestCertificates>& Stored()
{
    static std::unique_ptr<TestCertificates> certificates;
    return certificates;
}

}  // namespace

void SetCertificates(std::unique_ptr<TestCertificates> certificates)
{
    Stored() = std::move(certificates);
}

const TestCertificates& Certificates()
{
    if (!Stored())
        throw std::logic_error("the update tests' certificates are not made");
    return *Stored();
}

StderrCapture::StderrCapture()
{
    std::fflush(stderr);
    char name[] = "/tmp/ornavo-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0)
        throw std::runtime_error("cannot make a file for standard error");
    // The file has no name from here on, so it vanishes once its last descriptor closes.
    unlink(name);
    saved_ = dup(2);
    dup2(file_, 2);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(file_);
}

std::string StderrCapture::Text() const
{
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        // Descriptor 2 shares its file offset with file_. pread leaves that offset alone, so later
        // output still lands at the end and Text can be called repeatedly.
        const ssize_t got = pread(file_, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

}  // namespace updatetest
