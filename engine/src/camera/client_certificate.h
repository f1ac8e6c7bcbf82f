// The client's key and certificate for cameras that accept trusted clients
// only: `<base>.key` (a P-256 private key, PEM, readable by the owner only)
// and `<base>.crt` (a self-signed X.509 certificate, PEM, for the common
// name), in the certificate folder. An existing key is kept; the
// certificate is written anew for the common name asked for.
#pragma once

#include <filesystem>
#include <string>

namespace quarn::camera {

struct ClientCertificateFiles {
  std::filesystem::path key;
  std::filesystem::path certificate;
};

// Creates the folder (with its parents) when missing. Throws
// EngineError(ErrorCode::invalid_argument) for an empty base or common name,
// ErrorCode::file_write when a file cannot be written.
ClientCertificateFiles ensure_client_certificate(const std::filesystem::path& folder,
                                                 const std::string& base_name,
                                                 const std::string& common_name);

}  // namespace quarn::camera
