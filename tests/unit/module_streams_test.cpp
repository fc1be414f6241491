/*
 * Tests TextModeBytes, which turns each LF into CRLF as a text-mode stream of the C runtime would,
 * and StreamTally, which counts every byte a module writes and keeps its first line without the
 * line end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/standard_streams.h"
#include "shiori/module_streams.h"
#include "tests/case_name.h"

namespace {

// What a text-mode stream of the C runtime makes of the URL's bytes.
TEST(TextModeBytesTest, EachLfBecomesCrLf) {
  // A NUL ends nothing here; those two strings are built with explicit lengths of 4 and 5 so that
  // it stays in.
  const std::pair<ByteString, ByteString> cases[] = {
      {"", ""},
      {"http://example.org/", "http://example.org/"},
      {"\n", "\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\r\nb"},  // a CR before it is no exception
      {"\n\n", "\r\n\r\n"},
      {std::string("a\0\nb", 4), std::string("a\0\r\nb", 5)},
      {"\x95\x0a", "\x95\r\x0a"},  // bytes, not characters
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(TextModeBytes(text), bytes) << text;
  }
}

struct TallyCase {
  const char* name;
  std::vector<ByteString> pieces;  // as the module's writes arrive
  std::uint64_t bytes;
  ByteString firstLine;
  std::uint64_t firstLineBytes;
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

// kLong fills exactly the kept part of a first line.
const ByteString kLong(StreamTally::kKept, 'x');

// As the cases fix it, the first line ends at the first LF, even one arriving in a later write,
// and drops a CR only right before that LF. firstLine keeps at most kKept bytes while
// firstLineBytes counts the whole line, so kLong followed by "yz" counts kKept + 2.
const TallyCase kTallyCases[] = {
    {"Nothing", {}, 0, "", 0},
    {"OneLine", {"command_code\t:1\r\nnext\r\n"}, 23, "command_code\t:1", 15},
    {"LfAlone", {"a\nb\n"}, 4, "a", 1},
    {"NoLineEnd", {"abc"}, 3, "abc", 3},
    {"EmptyFirstLine", {"\r\nsecond"}, 8, "", 0},
    {"CrLfSplitAcrossWrites", {"abc\r", "\nnext"}, 9, "abc", 3},
    {"LineSplitAcrossWrites", {"ab", "", "c", "d\nxy"}, 7, "abcd", 4},
    {"CrInsideLineKept", {"a\rb\r\n"}, 5, "a\rb", 3},
    {"CrAtEndOfOutputKept", {"abc\r"}, 4, "abc\r", 4},
    {"LaterCrLfNoPartOfFirstLine", {"a\n", "b\r\n"}, 5, "a", 1},
    {"LineOfExactlyTheKeptLength", {kLong + "\r\n"}, StreamTally::kKept + 2, kLong, StreamTally::kKept},
    {"LongerLineCountedWhole", {kLong, "yz\r\n"}, StreamTally::kKept + 4, kLong, StreamTally::kKept + 2},
    {"LongerLineCrPastTheKeptBytes", {kLong + "\r", "\n"}, StreamTally::kKept + 2, kLong, StreamTally::kKept},
};

class TallyTest : public testing::TestWithParam<TallyCase> {};

TEST_P(TallyTest, CountsBytesAndKeepsTheFirstLine) {
  const TallyCase& c = GetParam();
  StreamTally tally;
  // Each piece is a separate Add call, empty ones included, so splits across writes are exercised.
  for (const ByteString& piece : c.pieces) tally.Add(piece);
  EXPECT_EQ(tally.bytes, c.bytes);
  EXPECT_EQ(tally.firstLine, c.firstLine);
  EXPECT_EQ(tally.firstLineBytes, c.firstLineBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TallyTest, testing::ValuesIn(kTallyCases), CaseName<TallyCase>);

}  // namespace
