// Certificates made at test time with OpenSSL: a certificate authority of its own and a server
// certificate for one host name signed by it, valid from an hour ago for a day. Nothing is read from
// or written to the system's stores here.
#pragma once

#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace updatetest {

class TestCertificates {
public:
    // Makes the authority and the server's certificate (its subject and only alternative name the
    // DNS name hostName). Throws std::runtime_error with OpenSSL's reason when that fails.
    explicit TestCertificates(const std::string& hostName);
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // The authority's certificate in PEM form, as a CA bundle holds it.
    const std::string& AuthorityPem() const { return authorityPem_; }
    // The name a hashed certificate folder gives the authority: "<subject hash>.0".
    std::string AuthorityHashedName() const;

    // Owned here; valid while this object lives.
    X509* ServerCertificate() const { return serverCert_; }
    EVP_PKEY* ServerKey() const { return serverKey_; }

private:
    EVP_PKEY* authorityKey_ = nullptr;
    X509* authorityCert_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCert_ = nullptr;
    std::string authorityPem_;
};

}  // namespace updatetest
