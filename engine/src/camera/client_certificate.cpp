/*
 * Keeps one private key on disk and issues a new self-signed certificate for it on each call.
 * ensure_client_certificate checks the names, makes the folder, then loads the key or generates
 * and stores one; the certificate is built from that key in memory and written last. OpenSSL
 * objects sit in unique_ptr aliases, so an exception at any step still frees them.
 */
#include "camera/client_certificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "base/engine_error.h"
#include "io/file_io.h"

namespace quarn::camera {

namespace {

template <typename T, void (*Free)(T*)>
struct OpenSslFree {
  void operator()(T* object) const noexcept { Free(object); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree<EVP_PKEY, EVP_PKEY_free>>;
using CertificatePtr = std::unique_ptr<X509, OpenSslFree<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslFree<BIO, BIO_free_all>>;

[[noreturn]] void fail(const std::string& what) {
  throw EngineError(ErrorCode::internal, "client certificate: " + what);
}

// BIO_get_mem_data points into the BIO's own buffer, so the bytes are copied and stay valid after
// the BIO is freed.
std::vector<uint8_t> bio_bytes(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::vector<uint8_t>(data, data + size);
}

// Returns null both when the file cannot be opened and when no key can be parsed from it; the
// caller makes a new key in either case.
KeyPtr read_key(const std::filesystem::path& path) {
  BioPtr file(BIO_new_file(path.c_str(), "r"));
  if (!file) return nullptr;
  return KeyPtr(PEM_read_bio_PrivateKey(file.get(), nullptr, nullptr, nullptr));
}

// Writes a file readable by its owner only, replacing it atomically.
void write_private(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (!std::filesystem::exists(path)) {
    // Creating the file empty with mode 0600 settles its permissions before any key bytes reach
    // the disk. O_EXCL makes the open fail if something appeared at the path after the exists
    // check.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw EngineError(ErrorCode::file_write, "cannot create " + path.string());
    ::close(fd);
  }
  write_file_atomically(path, bytes);  // keeps the owner-only mode
}

KeyPtr make_key() {
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("no key could be generated");
  return key;
}

CertificatePtr make_certificate(EVP_PKEY* key, const std::string& common_name) {
  CertificatePtr certificate(X509_new());
  if (!certificate) fail("out of memory");
  // X.509 counts versions from zero, so 2 means v3.
  X509_set_version(certificate.get(), 2);
  // Every certificate made here for one common name has the same issuer, so a random serial is
  // what tells reissued ones apart.
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) fail("no random serial number");
  serial[0] &= 0x7F;  // positive
  std::unique_ptr<BIGNUM, OpenSslFree<BIGNUM, BN_free>> number(BN_bin2bn(serial, sizeof serial, nullptr));
  BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate.get()));
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  // The offset is in seconds from now: 10 * 365 * 24 * 3600 = 315,360,000, ten years without leap
  // days.
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  // Signing comes last because the signature covers the fields set above.
  if (X509_sign(certificate.get(), key, EVP_sha256()) == 0) fail("the certificate could not be signed");
  return certificate;
}

}  // namespace

ClientCertificateFiles ensure_client_certificate(const std::filesystem::path& folder,
                                                 const std::string& base_name,
                                                 const std::string& common_name) {
  // The name is joined to the folder, so a slash could lead out of it: "../x" would give
  // folder/../x.key.
  if (base_name.empty() || base_name.find('/') != std::string::npos || base_name == "." ||
      base_name == "..") {
    throw EngineError(ErrorCode::invalid_argument, "the certificate base name must be a plain file name");
  }
  if (common_name.empty()) throw EngineError(ErrorCode::invalid_argument, "the common name is empty");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw EngineError(ErrorCode::file_write, "cannot create " + folder.string() + ": " + error.message());

  ClientCertificateFiles files{folder / (base_name + ".key"), folder / (base_name + ".crt")};
  KeyPtr key = read_key(files.key);
  if (!key) {
    key = make_key();
    BioPtr out(BIO_new(BIO_s_mem()));
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
      fail("the key could not be encoded");
    }
    write_private(files.key, bio_bytes(out.get()));
  }
  // The key outlives the certificate: a later call with another common name changes the subject
  // but keeps the public key.
  CertificatePtr certificate = make_certificate(key.get(), common_name);
  BioPtr out(BIO_new(BIO_s_mem()));
  if (!out || PEM_write_bio_X509(out.get(), certificate.get()) != 1)
    fail("the certificate could not be encoded");
  write_file_atomically(files.certificate, bio_bytes(out.get()));
  return files;
}

}  // namespace quarn::camera
