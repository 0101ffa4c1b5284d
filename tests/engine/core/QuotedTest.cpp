#include "engine/core/Quoted.h"

#include <gtest/gtest.h>

namespace {

TEST(Quoted, EscapesWhatATerminalWouldObey) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"Gas", "'Gas'"},
      {"", "''"},
      {"a\x1b[2Jb", "'a\\x1b[2Jb'"},
      {"line\r\nbell\a", "'line\\r\\nbell\\x07'"},
      {"tab\tdel\x7f", "'tab\\tdel\\x7f'"},
      {std::string("nul\0x", 5), "'nul\\x00x'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      {"Größe ✓ 🚗", "'Größe ✓ 🚗'"},
      {"\xc2\x9b"
       "31m",
       "'\\xc2\\x9b31m'"},                                       // C1 control (CSI)
      {"\xff\xfe bad \xc0\xaf", "'\\xff\\xfe bad \\xc0\\xaf'"},  // not UTF-8, overlong
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},                     // a surrogate
      {"cut \xe2\x9c", "'cut \\xe2\\x9c'"},                      // a sequence the text cuts
  };
  for (const auto& c : cases) EXPECT_EQ(sky::Quoted(c.text), c.quoted) << c.quoted;
  EXPECT_EQ(sky::Printable("dir/it's\n.txt"), "dir/it's\\n.txt");
}

TEST(Quoted, CutsLongTextAndGivesItsLength) {
  const std::string huge(10 * 1024 * 1024, 'x');
  EXPECT_EQ(sky::Quoted(huge), "'" + std::string(sky::kQuotedLimit, 'x') + "...' (10485760 bytes)");
  EXPECT_EQ(sky::Quoted(std::string(sky::kQuotedLimit, 'y')),
            "'" + std::string(sky::kQuotedLimit, 'y') + "'");
  // A character the limit would split is left out whole.
  const std::string accents = std::string(sky::kQuotedLimit - 1, 'a') + "é" + "tail";
  EXPECT_EQ(sky::Quoted(accents), "'" + std::string(sky::kQuotedLimit - 1, 'a') + "...' (" +
                                      std::to_string(accents.size()) + " bytes)");
  // Escapes make a line longer, never unbounded: four bytes shown for each byte at most.
  EXPECT_LE(sky::Quoted(std::string(1 << 20, '\x1b')).size(), 4 * sky::kQuotedLimit + 32);
}

}  // namespace
