// What every update test shares: the certificates made once per process, the update host's name,
// and a capture of the standard error stream.
#pragma once

#include <memory>
#include <string>

#include "support/TestCertificates.hpp"

namespace updatetest {

// The certificates made for the update host; set once by the test program's entry.
void SetCertificates(std::unique_ptr<TestCertificates> certificates);
const TestCertificates& Certificates();

// While it lives, everything written to file descriptor 2 goes to a file instead; Text() reads it.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // What was written so far.
    std::string Text() const;

private:
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace updatetest
