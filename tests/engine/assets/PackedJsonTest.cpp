// The page's copy of the assets is packed by web/pack-assets.mjs: each JSON file reads as the
// same document as its text, and a file the game reports by line and column is copied as written.
// Skipped where node is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Json.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using sky::Json;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each (name, text) as a file of its own, packed; the packed files' bytes by name.
struct Packed : testing::Test {
  void SetUp() override {
    if (std::system("node --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no node";
  }
  std::vector<std::string> Pack(const std::vector<std::pair<std::string, std::string>>& files) {
    const fs::path from = folder.Path() / "from", to = folder.Path() / "to";
    fs::create_directories(from);
    for (const auto& [name, text] : files) std::ofstream(from / name, std::ios::binary) << text;
    const std::string command = "node '" SKYRAMP_SOURCE_DIR "/web/pack-assets.mjs' '" +
                                from.string() + "' '" + to.string() + "' '" +
                                (folder.Path() / "stamp").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> packed;
    for (const auto& [name, text] : files) packed.push_back(Bytes(to / name));
    return packed;
  }
  skyramp_test::TestFolder folder{"skyramp-packed"};
};

// The same kind everywhere (integer, unsigned, double) and the same bits in every double.
void ExpectSame(const Json& a, const Json& b, const std::string& at) {
  ASSERT_EQ(a.type(), b.type()) << at;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << at << "/" << it.key();
      ExpectSame(*it, b[it.key()], at + "/" + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (std::size_t i = 0; i < a.size(); ++i) ExpectSame(a[i], b[i], at + "/" + std::to_string(i));
  } else if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << at << ": " << x << " vs " << y;
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

TEST_F(Packed, EachFileReadsAsTheSameDocument) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"kinds.json",
       R"({"unsigned": 5, "negative": -5, "fraction": 0.1, "exponent": 1E2, "small": 0.5,
           "third": 0.333333333333333314829616256247, "max": 18446744073709551615,
           "beyond": 18446744073709551616, "min": -9223372036854775808,
           "below": -9223372036854775809, "yes": true, "no": false, "none": null,
           "text": "caf\u00e9 \"quoted\" \\ \n é", "": "", "nested": [[], {}, [1, [2.5, {"a": "b"}]]]})"},
      {"array.json", " [1, -1, 1.5]\n"},
      {"Main.json", Bytes(SKYRAMP_SOURCE_DIR "/assets/scenes/Main.json")},
  };
  const std::vector<std::string> packed = Pack(files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].first);
    ASSERT_TRUE(sky::json::IsPacked(packed[i]));
    Json fromText, fromPacked;
    ASSERT_TRUE(sky::json::Parse(files[i].second, fromText));
    ASSERT_TRUE(sky::json::ParsePacked(packed[i], fromPacked));
    ExpectSame(fromText, fromPacked, "");
  }
}

TEST_F(Packed, AKeyGivenTwiceFailsAsInItsText) {
  const std::string text = R"({"objects": [{"name": "a"}, {"name": "b", "name": "c"}]})";
  const std::string packed = Pack({{"twice.json", text}})[0];
  Json document;
  auto fromText = sky::json::Parse(text, document);
  auto fromPacked = sky::json::ParsePacked(packed, document);
  ASSERT_FALSE(fromText);
  ASSERT_FALSE(fromPacked);
  EXPECT_EQ(fromPacked.Error().path, "/objects/1/name");
  EXPECT_EQ(fromPacked.Error().path, fromText.Error().path);
  EXPECT_EQ(fromPacked.Error().message, fromText.Error().message);
}

// A syntax error, a number out of range, a lone surrogate, bytes that are not UTF-8, and the
// integer -0 (which CBOR has no integer for) keep their text.
TEST_F(Packed, WhatThePackedFormCannotSayIsCopiedAsWritten) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"syntax.json", "{\"a\": }"},        {"range.json", "{\"a\": 1e400}"},
      {"surrogate.json", "[\"\\ud800\"]"}, {"bytes.json", "[\"\xff\"]"},
      {"zero.json", "{\"a\": -0}"},
  };
  const std::vector<std::string> packed = Pack(files);
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(packed[i], files[i].second) << files[i].first;
}

// A desktop build reads what is written as JSON only.
TEST_F(Packed, ADesktopBuildDoesNotTakeThePackedForm) {
  const std::string packed = Pack({{"a.json", "{\"a\": 1}"}})[0];
  Json document;
  EXPECT_FALSE(sky::json::Parse(packed, document));
}

}  // namespace
