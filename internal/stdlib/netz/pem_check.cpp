// The test of a CA file's content. Apart from the client: it needs
// OpenSSL's certificate parser, which a program without the test should
// not carry.
#include "internal/stdlib/netz/http_client.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace brumo::stdlib::netz {

bool HasPemCertificate(std::string_view pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return false;
  bool found = false;
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_free(cert);
    found = true;
  }
  BIO_free(bio);
  return found;
}

}  // namespace brumo::stdlib::netz
