// The checks every loopback HTTP server of the IDE makes before it answers
// (live-output viewer, test host): a random per-session token as the first
// path part, the Host it listens on, and for writes no foreign Origin and a
// JSON body. So no other web page, nor a name rebound to 127.0.0.1, can
// read the output or type into the program.
#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace brumo::ide {

// 32 hex digits from the system's random source.
std::string NewToken();

struct Rejection {
  int Status;
  std::string Text;  // the plain-text body without its line feed
};

class LoopbackGuard {
 public:
  LoopbackGuard(std::string token, int port) : token(std::move(token)), port(port) {}
  // The request's path below "/TOKEN" ("/" at least), or why it is refused.
  std::optional<Rejection> Check(const httplib::Request& req, std::string& rest) const;
  // "/TOKEN/", the start of every address the server answers.
  std::string Prefix() const { return "/" + token + "/"; }

 private:
  std::string token;
  int port;
};

}  // namespace brumo::ide
