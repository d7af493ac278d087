// URL checks, query building and header names of the netz client.
#include "internal/stdlib/netz/http_client.h"

#include <gtest/gtest.h>

namespace brumo::stdlib::netz {
namespace {

// Each row is either refused or accepted: a row with a problem compares only the error's Kind, so
// its empty hostPort is never looked at. The accepted row with "nutzer:pw@h:1" pins that the user
// part stays out of HostPort.
TEST(HttpClient, ValidateURL) {
  struct Case {
    std::string_view in;
    // Holding nullopt means the URL must be accepted.
    std::optional<UrlProblem> problem;
    std::string_view hostPort;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/x", std::nullopt, "127.0.0.1:8080"},
      {"HTTPS://beispiel.de/", std::nullopt, "beispiel.de"},
      {"http://nutzer:pw@h:1/", std::nullopt, "h:1"},
      {"", UrlProblem::Empty, ""},
      {" \t", UrlProblem::Empty, ""},
      {"ftp://h/x", UrlProblem::Scheme, ""},
      {"h/ohne", UrlProblem::Scheme, ""},
      {"http://", UrlProblem::NoHost, ""},
      {"http:///x", UrlProblem::NoHost, ""},
      {"http:x", UrlProblem::NoHost, ""},
      {"http://:80/", UrlProblem::NoHost, ""},
      {"http://[::1", UrlProblem::Parse, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    auto got = ValidateURL(c.in);
    if (c.problem) {
      // An ASSERT here ends the whole test at the first wrong row, which keeps error() from being
      // read on a success.
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().Kind, *c.problem);
    } else {
      ASSERT_TRUE(got);
      EXPECT_EQ(got->HostPort, c.hostPort);
    }
  }
}

// The comparison is on the exact string, so order and encoding both count. In the first row a=1
// replaces a=alt, c=3 stays, and the space becomes a plus. In the second both values of a survive
// because no parameter names that key.
TEST(HttpClient, WithQuerySortsReplacesAndEncodes) {
  struct Case {
    std::string_view url;
    HeaderList params;
    std::string_view want;
  };
  const Case cases[] = {
      {"http://h/p?c=3&a=alt",
       {{"b", "zwei worte"}, {"a", "1"}},
       "http://h/p?a=1&b=zwei+worte&c=3"},
      {"http://h/p?a=1&a=2&x=%zz&y;z=1", {{"b", "ä/&"}}, "http://h/p?a=1&a=2&b=%C3%A4%2F%26"},
      {"http://h/p#teil", {{"k", "v"}}, "http://h/p?k=v#teil"},
      {"http://h/p?leer", {{"k", ""}}, "http://h/p?k=&leer="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto got = WithQuery(std::string(c.url), c.params);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.want);
  }
}

TEST(HttpClient, CanonicalHeaderName) {
  // The last pair shows that a letter after any hyphen is raised, even when two hyphens stand
  // together.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"content-type", "Content-Type"},         {"X-PROBE", "X-Probe"}, {"accept", "Accept"},
      {"www-authenticate", "Www-Authenticate"}, {"a--b", "A--B"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CanonicalHeaderName(in), want) << in;
}

TEST(HttpClient, PemCertificates) {
  // Empty text and correct markers around unusable content both fail, so markers alone do not
  // count as a certificate.
  EXPECT_FALSE(HasPemCertificate(""));
  EXPECT_FALSE(
      HasPemCertificate("-----BEGIN CERTIFICATE-----\nkaputt\n-----END CERTIFICATE-----\n"));
}

}  // namespace
}  // namespace brumo::stdlib::netz
