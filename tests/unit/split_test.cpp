/*
 * Checks the byte-string splitter and the key and value lookup tables through table-driven gtest
 * cases. SplitText cuts a text at each occurrence of a delimiter unless the byte before that
 * occurrence is a Shift_JIS lead byte, and it drops a trailing empty piece. Each split case runs
 * twice, once with an explicit lead-byte table and once without, and both runs must give the same
 * pieces. BuildTable turns lines of key, separator and value into a table for FindValue, and
 * FirstLine and HasOnlyLfLineEnds report on a text's line ends.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/case_name.h"
#include "text/split.h"

using namespace std::string_literals;

namespace {

// The exact pieces expected for text under delimiter; name only labels the case.
struct SplitCase {
  const char* name;
  ByteString text;
  ByteString delimiter;
  PieceList pieces;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// Pieces under Shift_JIS lead bytes. The same table runs natively and on
// Windows, where the lead bytes come from the runtime's "japanese" locale.
const SplitCase kSplitCases[] = {
    {"EmptyTextIsOneEmptyPiece", "", "\r\n", {""}},
    {"NoDelimiter", "a", "\r\n", {"a"}},
    {"DelimiterAtEndAddsNoPiece", "a\r\n", "\r\n", {"a"}},
    {"DelimiterAloneIsOneEmptyPiece", "\r\n", "\r\n", {""}},
    {"TwoDelimitersAreTwoEmptyPieces", "\r\n\r\n", "\r\n", {"", ""}},
    {"TwoLines", "a\r\nb", "\r\n", {"a", "b"}},
    {"EmptyLineInside", "a\r\n\r\nb\r\n", "\r\n", {"a", "", "b"}},
    {"LineEndAfterLoneLeadByteIsGuarded", "\x61\x81\r\n\x62", "\r\n", {"\x61\x81\r\n\x62"}},
    {"CommaAtEnd", "x,", ",", {"x"}},
    {"CommaAtStart", ",x", ",", {"", "x"}},
    {"ThreeFields", "a,b,c", ",", {"a", "b", "c"}},
    {"LeadBytePairBeforeCommaSplits", "\x93\xFA,\x41", ",", {"\x93\xFA", "\x41"}},
    {"CommaAfterLoneLeadByteIsGuarded", "\x41\x81,\x42", ",", {"\x41\x81,\x42"}},
    // The edges of both lead-byte ranges, 0x81-0x9F and 0xE0-0xFC, from inside and out.
    {"CommaAfter0x80Splits", "\x41\x80,\x42", ",", {"\x41\x80", "\x42"}},
    {"CommaAfter0x9FIsGuarded", "\x41\x9F,\x42", ",", {"\x41\x9F,\x42"}},
    {"CommaAfter0xA0Splits", "\x41\xA0,\x42", ",", {"\x41\xA0", "\x42"}},
    {"CommaAfter0xDFSplits", "\x41\xDF,\x42", ",", {"\x41\xDF", "\x42"}},
    {"CommaAfter0xE0IsGuarded", "\x41\xE0,\x42", ",", {"\x41\xE0,\x42"}},
    {"CommaAfter0xFCIsGuarded", "\x41\xFC,\x42", ",", {"\x41\xFC,\x42"}},
    {"CommaAfter0xFDSplits", "\x41\xFD,\x42", ",", {"\x41\xFD", "\x42"}},
    {"GuardedAtPositionOne", "\x81,", ",", {"\x81,"}},
    {"GuardedAtVeryEnd", "\x41\x81,", ",", {"\x41\x81,"}},
    {"SearchStepsOverGuardedOccurrence", "\x81,,x", ",", {"\x81,", "x"}},
    {"GuardedTwoByteSeparator", "\x81: x: y", ": ", {"\x81: x", "y"}},
    {"OccurrencesDoNotOverlap", "aaa", "aa", {"", "a"}},
    {"LoneLeadByteLast", "a,\x81", ",", {"a", "\x81"}},
    {"NulBytesAreOrdinary", "a\0b,\0"s, ",", {"a\0b"s, "\0"s}},
    {"EmptyDelimiterCutsNothing", "a,b", "", {"a,b"}},
};

class SplitTextTest : public testing::TestWithParam<SplitCase> {};

// For example, in "\x81,,x" the first comma follows a lead byte, so it is kept and the search goes
// on to the second comma, giving "\x81," and "x". In "aaa" cut at "aa", the search resumes after
// the match, so the pieces are "" and "a".
TEST_P(SplitTextTest, PiecesUnderShiftJisTable) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitText(c.text, c.delimiter, ShiftJisLeadBytes()), c.pieces);
}

// With no table given, SplitText uses the locale's lead bytes, so any byte the two tables judge
// differently makes this test fail while the one above passes.
TEST_P(SplitTextTest, PiecesUnderJapaneseLocale) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitText(c.text, c.delimiter), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTextTest, testing::ValuesIn(kSplitCases), CaseName<SplitCase>);

// Inputs that the Shift_JIS table keeps whole are split here, because this table guards no byte.
TEST(SplitText, SingleByteTableNeverGuards) {
  EXPECT_EQ(SplitText("\x41\x81,\x42", ",", kSingleByteLeadBytes), (PieceList{"\x41\x81", "\x42"}));
  EXPECT_EQ(SplitText("\x61\x81\r\n\x62", "\r\n", kSingleByteLeadBytes),
            (PieceList{"\x61\x81", "\x62"}));
}

// A nullopt value means FindValue must find no entry at all, which is not the same as an empty
// value.
struct TableCase {
  const char* name;
  ByteString text;
  ByteString separator;
  ByteString key;
  std::optional<ByteString> value;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// A line gives an entry only if it has a second field. For example, "a," leaves one piece, as in
// the CommaAtEnd split, so it gives nothing, while "a,,b" gives an empty value. Lines break only
// at CR LF, so "shiori,a.dll\nname,x" is a single line, and its value runs on to the next comma.
const TableCase kTableCases[] = {
    {"LaterLineWins", "shiori,a.dll\r\nshiori,b.dll", ",", "shiori", "b.dll"},
    {"BlankBelongsToValue", "shiori, a.dll", ",", "shiori", " a.dll"},
    {"FieldsAfterSecondIgnored", "shiori,a.dll,extra", ",", "shiori", "a.dll"},
    {"EmptyKey", ",x", ",", "", "x"},
    {"EmptySecondField", "a,,b", ",", "a", ""},
    {"SeparatorAtEndIsOneField", "a,", ",", "a", std::nullopt},
    {"LineWithoutSeparatorIgnored", "shiori\r\nx,y", ",", "shiori", std::nullopt},
    {"KeyIsCaseSensitive", "Shiori,engine.dll", ",", "shiori", std::nullopt},
    {"KeyIsNotTrimmed", " shiori,engine.dll", ",", "shiori", std::nullopt},
    {"LfOnlyRunsAcrossLines", "shiori,a.dll\nname,x", ",", "shiori", "a.dll\nname"},
    {"LfOnlyHidesLaterKey", "name,x\nshiori,a.dll", ",", "shiori", std::nullopt},
    {"ValueCutAtSecondSeparator", "String: a: b", ": ", "String", "a"},
    {"SeparatorAloneAtEndIsIgnored", "String: \r\nWord: w", ": ", "String", std::nullopt},
    {"EmptyValueFromDoubleSeparator", "String: : x", ": ", "String", ""},
    {"StatusLineCarriesNothing", "SHIORI/3.0 200 OK\r\n", ": ", "SHIORI/3.0 200 OK", std::nullopt},
    {"LoneLeadByteJoinsLines", "a,\x81\r\nshiori,x.dll", ",", "a", "\x81\r\nshiori"},
    {"NulInKeyCompared", "k\0,v\r\nk,w"s, ",", "k\0"s, "v"},
};

class BuildTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(BuildTableTest, ValueUnderKey) {
  const TableCase& c = GetParam();
  const KeyValueTable table = BuildTable(c.text, c.separator);
  const std::optional<ByteView> found = FindValue(table, c.key);
  // The presence check comes first, so *c.value is read only when the case expects a value.
  ASSERT_EQ(found.has_value(), c.value.has_value());
  if (found) {
    EXPECT_EQ(*found, *c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildTableTest, testing::ValuesIn(kTableCases), CaseName<TableCase>);

// The table must own its bytes. The text is overwritten and then destroyed before the lookup, so a
// table that still pointed into it could not give back "engine.dll".
TEST(BuildTable, OutlivesTheTextItWasBuiltFrom) {
  KeyValueTable table;
  {
    ByteString text = "shiori,engine.dll\r\n";
    table = BuildTable(text, ",");
    text.assign(text.size(), 'x');
  }
  EXPECT_EQ(FindValue(table, "shiori"), std::optional<ByteView>("engine.dll"));
}

// What the trace says of a text that gave nothing.
struct LineEndCase {
  const char* name;
  ByteString text;
  // The part before the first CR or LF, where a lone CR also ends the line ("a\rb" gives "a"); the
  // whole text if it has neither.
  ByteString firstLine;
  // True only when there is an LF and no CR LF. A single CR LF among LFs, a lone CR, or no line
  // end at all each give false.
  bool onlyLf;
};

void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

const LineEndCase kLineEndCases[] = {
    {"Empty", "", "", false},
    {"NoLineEnd", "SHIORI/3.0 200 OK", "SHIORI/3.0 200 OK", false},
    {"CrLf", "SHIORI/2.5 200 OK\r\nString: u\r\n", "SHIORI/2.5 200 OK", false},
    {"LfAlone", "SHIORI/2.5 200 OK\nString: u\n", "SHIORI/2.5 200 OK", true},
    {"CrAlone", "a\rb", "a", false},
    {"OneCrLfAmongLfs", "a\nb\r\nc\n", "a", false},
    {"LeadingLineEnd", "\r\nx", "", false},
};

class LineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, FirstLineAndLfAlone) {
  const LineEndCase& c = GetParam();
  EXPECT_EQ(FirstLine(c.text), c.firstLine);
  EXPECT_EQ(HasOnlyLfLineEnds(c.text), c.onlyLf);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEndTest, testing::ValuesIn(kLineEndCases), CaseName<LineEndCase>);

}  // namespace
