// A small HTTP(S) server on 127.0.0.1 for the end-to-end cases of netz. It
// takes a free port, writes it to --port-file, and serves fixed routes
// until /stop or until its lifetime runs out, so that a case that fails
// half-way leaves nothing running.
//
//   brumo-netz-testserver --port-file F [--cert C --key K] [--lifetime-ms N]
//                         [--files DIR]
//
// With --files, the files of DIR are served for the toolchain download
// cases, whole or in the faulty ways a download can meet.
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// A server nobody stops ends by itself after this long.
constexpr int DefaultLifetimeMs = 30000;

std::string gzipped(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Everything the client sent, one "name: value" line each, headers sorted
// by lower-case name (the header lines the client library adds by itself
// are left out so that the cases do not depend on them).
std::string describe(const httplib::Request& req) {
  std::string out = "methode: " + req.method + "\npfad: " + req.path + "\n";
  std::string query;
  for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
  out += "query: " + query + "\n";
  std::map<std::string, std::string> headers;
  for (const auto& [k, v] : req.headers) {
    std::string lower = k;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "host" || lower == "remote_addr" || lower == "remote_port" ||
        lower == "local_addr" || lower == "local_port") {
      continue;
    }
    headers[lower] += headers[lower].empty() ? v : ", " + v;
  }
  for (const auto& [k, v] : headers) out += "header " + k + ": " + v + "\n";
  out += "body: " + req.body + "\n";
  return out;
}

void routes(httplib::Server& s) {
  s.Get("/text", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hallo welt", "text/plain; charset=utf-8");
  });
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(describe(req), "text/plain");
  };
  for (const char* path : {"/echo", "/echo/.*"}) {
    s.Get(path, echo);
    s.Post(path, echo);
    s.Put(path, echo);
    s.Delete(path, echo);
    s.Patch(path, echo);
    s.Options(path, echo);
  }
  // /status/404?body=... answers with that status and body.
  s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::atoi(req.matches[1].str().c_str());
    res.set_content(req.has_param("body") ? req.get_param_value("body") : "", "text/plain");
  });
  // /kette/N redirects N times before the target; /kette/0 is the target.
  s.Get(R"(/kette/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int n = std::atoi(req.matches[1].str().c_str());
    if (n == 0) {
      res.set_content("ziel erreicht", "text/plain");
      return;
    }
    res.set_redirect("/kette/" + std::to_string(n - 1), 302);
  });
  // /umleitung/CODE?ziel=URL answers CODE with that Location.
  auto redirect = [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::atoi(req.matches[1].str().c_str());
    res.set_header("Location", req.get_param_value("ziel"));
    res.set_content("weiter", "text/plain");
  };
  s.Get(R"(/umleitung/(\d+))", redirect);
  s.Post(R"(/umleitung/(\d+))", redirect);
  s.Put(R"(/umleitung/(\d+))", redirect);
  s.Get("/langsam", [](const httplib::Request& req, httplib::Response& res) {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::atoi(req.get_param_value("ms").c_str())));
    res.set_content("endlich", "text/plain");
  });
  // /stockend?ms=N sends the head and a first piece, then waits N ms.
  s.Get("/stockend", [](const httplib::Request& req, httplib::Response& res) {
    const int ms = std::atoi(req.get_param_value("ms").c_str());
    res.set_chunked_content_provider("text/plain", [ms](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("anfang", 6);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      sink.write("ende", 4);
      sink.done();
      return true;
    });
  });
  // /endlos sends a body without end, until the client hangs up.
  s.Get("/endlos", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      static const std::string piece(64 << 10, 'e');
      return sink.write(piece.data(), piece.size());
    });
  });
  s.Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
    const std::string text(2000, 'g');
    if (req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(gzipped(text), "application/x-brumo-probe");
    } else {
      res.set_content(text, "application/x-brumo-probe");
    }
  });
  s.Get("/roh", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("\xff\xfe\x00\x41", 4), "application/octet-stream");
  });
  s.Get("/kekse", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "a=1");
    res.set_header("Set-Cookie", "b=2");
    res.set_content("", "text/plain");
  });
}

std::string readFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  *ok = static_cast<bool>(in) || in.eof();
  return bytes;
}

// /datei/NAME: the file with its length; /ohne-laenge/NAME: chunked, no
// length; /abbruch/NAME: the full length announced, half the bytes sent,
// then the connection closed; /zu-lang/NAME: half the length announced and
// every byte sent; /tor/NAME: half the bytes, then the rest once a file
// NAME.offen appears in the folder (downloads that run at once).
void fileRoutes(httplib::Server& s, const std::string& dir) {
  auto load = [dir](const httplib::Request& req, httplib::Response& res,
                    std::shared_ptr<std::string>& bytes) {
    bool ok = false;
    bytes = std::make_shared<std::string>(readFile(dir + "/" + req.matches[1].str(), &ok));
    if (!ok) res.status = 404;
    return ok;
  };
  const std::string name = R"(([A-Za-z0-9_.-]+))";
  s.Get("/datei/" + name, [load](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<std::string> bytes;
    if (load(req, res, bytes)) res.set_content(*bytes, "application/zip");
  });
  s.Get("/ohne-laenge/" + name, [load](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<std::string> bytes;
    if (!load(req, res, bytes)) return;
    res.set_chunked_content_provider(
        "application/zip", [bytes](size_t offset, httplib::DataSink& sink) {
          const size_t n = std::min<size_t>(8192, bytes->size() - offset);
          if (n > 0) sink.write(bytes->data() + offset, n);
          if (offset + n == bytes->size()) sink.done();
          return true;
        });
  });
  s.Get("/abbruch/" + name, [load](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<std::string> bytes;
    if (!load(req, res, bytes)) return;
    res.set_content_provider(bytes->size(), "application/zip",
                             [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset >= bytes->size() / 2) return false;
                               sink.write(bytes->data(), bytes->size() / 2);
                               return true;
                             });
  });
  s.Get("/tor/" + name, [load, dir](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<std::string> bytes;
    if (!load(req, res, bytes)) return;
    const std::string tor = dir + "/" + req.matches[1].str() + ".offen";
    res.set_content_provider(bytes->size(), "application/zip",
                             [bytes, tor](size_t offset, size_t, httplib::DataSink& sink) {
                               const size_t half = bytes->size() / 2;
                               if (offset < half) return sink.write(bytes->data(), half);
                               // Bounded, so that a test that never opens the gate still ends.
                               for (int i = 0; i < 6000 && !std::ifstream(tor).good(); i++) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               }
                               return sink.write(bytes->data() + half, bytes->size() - half);
                             });
  });
  s.Get("/zu-lang/" + name, [load](const httplib::Request& req, httplib::Response& res) {
    std::shared_ptr<std::string> bytes;
    if (!load(req, res, bytes)) return;
    res.set_content_provider(bytes->size() / 2, "application/zip",
                             [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(bytes->data(), bytes->size());
                               return true;
                             });
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string portFile, cert, key, files;
  int lifetimeMs = DefaultLifetimeMs;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--port-file") portFile = argv[i + 1];
    if (flag == "--cert") cert = argv[i + 1];
    if (flag == "--key") key = argv[i + 1];
    if (flag == "--lifetime-ms") lifetimeMs = std::atoi(argv[i + 1]);
    if (flag == "--files") files = argv[i + 1];
  }
  if (portFile.empty()) {
    std::fprintf(stderr, "usage: %s --port-file F [--cert C --key K] [--lifetime-ms N]\n", argv[0]);
    return 2;
  }
  std::unique_ptr<httplib::Server> server;
  if (!cert.empty()) {
    server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
  } else {
    server = std::make_unique<httplib::Server>();
  }
  if (!server->is_valid()) {
    std::fprintf(stderr, "server setup failed\n");
    return 1;
  }
  server->set_tcp_nodelay(true);
  routes(*server);
  if (!files.empty()) fileRoutes(*server, files);
  httplib::Server* raw = server.get();
  server->Get("/stop", [raw](const httplib::Request&, httplib::Response& res) {
    res.set_content("tschüss", "text/plain");
    raw->stop();
  });
  const int port = server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  {
    const std::string tmp = portFile + ".tmp";
    std::ofstream(tmp) << port << "\n";
    std::rename(tmp.c_str(), portFile.c_str());
  }
  std::thread watchdog([raw, lifetimeMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs));
    raw->stop();
  });
  watchdog.detach();
  server->listen_after_bind();
  return 0;
}
