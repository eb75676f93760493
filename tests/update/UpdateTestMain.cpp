// The update tests' entry: makes the test certificates and moves the process into its private
// network before any test (and so any thread) starts; when that cannot be done the tests that need
// it skip, saying why.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "support/PrivateNetwork.hpp"
#include "support/TestCertificates.hpp"
#include "support/UpdateTestEnvironment.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A client that hangs up while the server writes must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        updatetest::SetCertificates(std::make_unique<updatetest::TestCertificates>(ORNAVO_UPDATE_HOST));
        updatetest::EnterPrivateNetwork(ORNAVO_UPDATE_HOST, updatetest::Certificates());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    updatetest::RemovePrivateNetworkScratch();
    updatetest::SetCertificates(nullptr);
    return result;
}
