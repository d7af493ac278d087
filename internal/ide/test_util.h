// Helpers of the IDE's tests: a scratch folder per test (also the
// temporary folder of the children) and small fake `brumo` programs.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "internal/ide/context.h"
#include "internal/platform/files.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

namespace brumo::ide::testing {

// The JSON of an answer's body; a body that is no JSON fails the test.
inline Json BodyJson(const std::string& body) {
  auto parsed = ParseJson(body);
  if (!parsed) {
    ADD_FAILURE() << parsed.error().Text() << ": " << body;
    return Json();
  }
  return std::move(*parsed);
}

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = platform::MakeTempDir("brumo-ide-test-");
    ASSERT_TRUE(made) << made.error().Text();
    root = *made;
    tmp = root + "/tmp";
    ASSERT_TRUE(platform::MakeDir(tmp, 0755));
    savedTmp = platform::GetEnv("TMPDIR");
    savedPath = platform::GetEnv("PATH");
    ASSERT_TRUE(platform::SetEnv("TMPDIR", tmp));
  }
  void TearDown() override {
    if (savedTmp) {
      (void)platform::SetEnv("TMPDIR", *savedTmp);
    } else {
      (void)platform::UnsetEnv("TMPDIR");
    }
    if (savedPath) (void)platform::SetEnv("PATH", *savedPath);
    (void)platform::RemoveAll(root);
  }
  // Writes the file below root (folders made as needed); returns its path.
  std::string Write(const std::string& rel, const std::string& content) {
    std::string path = root + "/" + rel;
    EXPECT_TRUE(platform::MakeDirAll(platform::DirName(path), 0755));
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Puts a shell script named brumo first on the search path, so that a
  // new service finds it instead of the real one.
  std::string FakeBrumo(const std::string& script) {
    std::string path = Write("fake/brumo", "#!/bin/sh\n" + script);
    ::chmod(path.c_str(), 0755);
    (void)platform::SetEnv("PATH", root + "/fake:" + savedPath.value_or(""));
    return path;
  }
  // Names in the temporary folder of the children.
  std::vector<std::string> TempEntries() { return *platform::ListDir(tmp); }

  std::string root, tmp;
  std::optional<std::string> savedTmp, savedPath;
};

}  // namespace brumo::ide::testing
