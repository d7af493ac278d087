// Token, Host, Origin and content-type checks of the loopback servers.
#include "internal/ide/loopback.h"

#include "internal/ide/messages.h"

#include <httplib.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

namespace brumo::ide {

std::string NewToken() {
  unsigned char bytes[16] = {};
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::random_device rd;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += Hex[b >> 4];
    out += Hex[b & 15];
  }
  return out;
}

// Compares without stopping at the first difference, so that the time of
// a refusal tells nothing about the token.
static bool sameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::optional<Rejection> LoopbackGuard::Check(const httplib::Request& req,
                                              std::string& rest) const {
  const std::string self = "127.0.0.1:" + std::to_string(port);
  if (req.get_header_value("Host") != self) return Rejection{403, std::string(msg::BadHost)};
  // The token is the first path part: "/TOKEN" or "/TOKEN/...".
  std::string_view path = req.path;
  std::string_view first = path.substr(path.empty() ? 0 : 1);
  first = first.substr(0, first.find('/'));
  if (!sameSecret(first, token)) return Rejection{403, std::string(msg::BadToken)};
  rest = std::string(path.substr(1 + first.size()));
  if (rest.empty()) rest = "/";
  if (req.method == "GET" || req.method == "HEAD") return std::nullopt;
  if (req.has_header("Origin") && req.get_header_value("Origin") != "http://" + self) {
    return Rejection{403, std::string(msg::ForeignOrigin)};
  }
  std::string type = req.get_header_value("Content-Type");
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  if (type != "application/json") return Rejection{415, std::string(msg::NotJson)};
  return std::nullopt;
}

}  // namespace brumo::ide
