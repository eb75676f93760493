/*
 * Builds a throwaway certificate chain in memory: a self-signed P-256 authority, then a server
 * certificate signed with the authority's key. NewCertificate fills in the basic fields,
 * AddExtension adds the extensions, and signing comes last because the signature covers all of
 * them. The authority is finished first, since the server certificate takes its issuer name and
 * key identifier from it. OpenSSL failures that are checked end in Fail, which throws.
 */
#include "support/TestCertificates.hpp"

#include <cstdio>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace updatetest {

namespace {

[[noreturn]] void Fail(const char* what)
{
    // Takes the oldest entry in OpenSSL's error queue, usually the root cause.
    char reason[256] = "";
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    throw std::runtime_error(std::string("test certificates: ") + what + ": " + reason);
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context tells OpenSSL where computed values come from: "hash" uses the key of cert,
    // "keyid" the identifier of issuer. For a self-signed certificate both are the same object.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr)
        Fail(value);
    // X509_add_ext stores a copy, so ext is freed here whether or not the call succeeded.
    const int added = X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    if (added != 1)
        Fail("X509_add_ext");
}

// A certificate for key with the given common name and serial, valid from an hour ago for a day;
// issued by issuer (null: by itself). Not yet signed.
X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer)
{
    // Version numbers count from zero: 2 means X.509 v3, the version that allows extensions.
    X509* cert = X509_new();
    if (cert == nullptr || X509_set_version(cert, 2) != 1)
        Fail("X509_new");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    if (X509_set_pubkey(cert, key) != 1)
        Fail("X509_set_pubkey");
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    return cert;
}

}  // namespace

TestCertificates::TestCertificates(const std::string& hostName)
{
    authorityKey_ = EVP_EC_gen("P-256");
    serverKey_ = EVP_EC_gen("P-256");
    if (authorityKey_ == nullptr || serverKey_ == nullptr)
        Fail("EVP_EC_gen");

    authorityCert_ = NewCertificate(authorityKey_, "Update test authority", 1, nullptr);
    AddExtension(authorityCert_, authorityCert_, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(authorityCert_, authorityCert_, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(authorityCert_, authorityCert_, NID_subject_key_identifier, "hash");
    if (X509_sign(authorityCert_, authorityKey_, EVP_sha256()) == 0)
        Fail("X509_sign (authority)");

    serverCert_ = NewCertificate(serverKey_, hostName.c_str(), 2, authorityCert_);
    AddExtension(serverCert_, authorityCert_, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(serverCert_, authorityCert_, NID_key_usage, "critical,digitalSignature");
    AddExtension(serverCert_, authorityCert_, NID_ext_key_usage, "serverAuth");
    AddExtension(serverCert_, authorityCert_, NID_subject_key_identifier, "hash");
    // Copies the authority's subject key identifier and fails if there is none, so that extension
    // must already be on the authority.
    AddExtension(serverCert_, authorityCert_, NID_authority_key_identifier, "keyid:always");
    // TLS clients match the host against this name, in preference to the common name.
    AddExtension(serverCert_, authorityCert_, NID_subject_alt_name, ("DNS:" + hostName).c_str());
    if (X509_sign(serverCert_, authorityKey_, EVP_sha256()) == 0)
        Fail("X509_sign (server)");

    BIO* pem = BIO_new(BIO_s_mem());
    if (pem == nullptr || PEM_write_bio_X509(pem, authorityCert_) != 1)
        Fail("PEM_write_bio_X509");
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
    const long size = BIO_get_mem_data(pem, &data);
    authorityPem_.assign(data, static_cast<std::size_t>(size));
    BIO_free(pem);
}

TestCertificates::~TestCertificates()
{
    X509_free(serverCert_);
    EVP_PKEY_free(serverKey_);
    X509_free(authorityCert_);
    EVP_PKEY_free(authorityKey_);
}

std::string TestCertificates::AuthorityHashedName() const
{
    char name[32];
    // Pads the hash to eight hex digits: 0x1a2b3c gives "001a2b3c.0". The suffix numbers
    // certificates that share a hash, starting at 0.
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(authorityCert_));
    return name;
}

}  // namespace updatetest
