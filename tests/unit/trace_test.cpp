/*
 * Checks how a trace setting is parsed and how bytes are shown in trace lines, using table-driven
 * gtest cases. ParseTraceSetting treats an empty value, "0" and "false" in any case as off. It
 * takes a drive letter with a colon and a slash, or two backslashes followed by more, as a file
 * path, and it sends anything else to standard error. Printable escapes control and high bytes as
 * \xNN and cuts the text at a byte limit, then counts what was left out. PrintableStart does the
 * same when only the start of a longer text is at hand.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/trace.h"
#include "tests/case_name.h"

namespace {

using Kind = TraceTarget::Kind;

// name is a std::string here because SettingCases builds names at run time.
struct SettingCase {
  std::string name;
  ByteString value;
  Kind kind;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

const SettingCase kSettingCases[] = {
    {"Unset", "", Kind::kOff},
    {"Zero", "0", Kind::kOff},
    {"False", "false", Kind::kOff},
    {"FalseAnyCase", "FaLsE", Kind::kOff},
    {"One", "1", Kind::kStandardError},
    {"True", "true", Kind::kStandardError},
    {"TrueAnyCase", "TRUE", Kind::kStandardError},
    {"AnyOtherWord", "yes", Kind::kStandardError},
    {"Two", "2", Kind::kStandardError},
    {"FalseWithBlank", "false ", Kind::kStandardError},
    {"DriveRoot", "C:\\trace.log", Kind::kFile},
    {"LowerDriveSlash", "z:/tmp/trace.log", Kind::kFile},
    {"Share", "\\\\server\\share\\trace.log", Kind::kFile},
    {"DriveRelative", "C:trace.log", Kind::kStandardError},
    {"Relative", "logs\\trace.log", Kind::kStandardError},
    {"RootRelative", "\\trace.log", Kind::kStandardError},
    {"NotADriveLetter", "1:\\trace.log", Kind::kStandardError},
    // The bytes on either side of each run of letters.
    {"BeforeA", "@:\\trace.log", Kind::kStandardError},
    {"AfterZ", "[:\\trace.log", Kind::kStandardError},
    {"BeforeLowerA", "`:\\trace.log", Kind::kStandardError},
    {"AfterLowerZ", "{:\\trace.log", Kind::kStandardError},
    {"TwoBackslashesAlone", "\\\\", Kind::kStandardError},
    {"TwoSlashesAlone", "//", Kind::kStandardError},
    {"ShortestShare", "\\\\s", Kind::kFile},
};

// The table, and every drive letter in either case as a file path.
std::vector<SettingCase> SettingCases() {
  // The fixed table is copied so the generated cases can be added after it. For 'C', the loop adds
  // "DriveC" with "C:\trace.log" and "DriveLowerC" with "c:\trace.log", 52 file cases in all. The
  // lowercase letter comes from the offset, which relies on letters being contiguous, as they are
  // in ASCII.
  std::vector<SettingCase> cases(std::begin(kSettingCases), std::end(kSettingCases));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char lower = static_cast<char>(letter - 'A' + 'a');
    cases.push_back({std::string("Drive") + letter, std::string(1, letter) + ":\\trace.log", Kind::kFile});
    cases.push_back({std::string("DriveLower") + letter, std::string(1, lower) + ":\\trace.log", Kind::kFile});
  }
  return cases;
}

class TraceSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(TraceSettingTest, Target) {
  const SettingCase& c = GetParam();
  const TraceTarget target = ParseTraceSetting(c.value);
  EXPECT_EQ(target.kind, c.kind);
  // A file target must carry the setting unchanged as its path, and any other kind must carry an
  // empty path.
  EXPECT_EQ(target.path, c.kind == Kind::kFile ? c.value : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceSettingTest, testing::ValuesIn(SettingCases()), CaseName<SettingCase>);

struct PrintableCase {
  const char* name;
  ByteString bytes;
  std::size_t limit;  // 0: the default, 300 bytes
  ByteString shown;
};

void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

// CutCountsBytesNotEscapes shows that the limit counts input bytes. Limit 1 keeps the single byte
// 0x81, shown as four characters, and then reports the 2 bytes left out. One byte left out reads
// "1 more byte", in the singular.
const PrintableCase kPrintableCases[] = {
    {"Empty", "", 10, ""},
    {"AsciiAsItIs", "C:\\a b\\x.dll", 100, "C:\\a b\\x.dll"},
    {"ShiftJisEscaped", "C:\\\x83\x7C\\", 100, "C:\\\\x83|\\"},
    {"ControlBytesEscaped", std::string("a\r\n\t\0\x7F", 6), 100, "a\\x0d\\x0a\\x09\\x00\\x7f"},
    {"HighBytesEscaped", "\x80\xFF", 100, "\\x80\\xff"},
    {"CutAtLimit", "abcdefgh", 3, "abc... (5 more bytes)"},
    {"ExactlyTheLimit", "abc", 3, "abc"},
    {"CutCountsBytesNotEscapes", "\x81\x82\x83", 1, "\\x81... (2 more bytes)"},
    {"OneByteLeftOut", "abcd", 3, "abc... (1 more byte)"},
    {"DefaultLimitShowsThreeHundredBytes", ByteString(300, 'v'), 0, ByteString(300, 'v')},
    {"DefaultLimitCutsTheNext", ByteString(301, 'v'), 0, ByteString(300, 'v') + "... (1 more byte)"},
};

class PrintableTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, Shown) {
  const PrintableCase& c = GetParam();
  // A limit of 0 selects the one-argument overload, so the default limit is tested through the
  // same table.
  EXPECT_EQ(c.limit == 0 ? Printable(c.bytes) : Printable(c.bytes, c.limit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintableTest, testing::ValuesIn(kPrintableCases), CaseName<PrintableCase>);

// The start of something longer that is not at hand: all of the start, and
// what follows it counted from the whole size.
TEST(PrintableStartTest, CountsWhatIsNotAtHand) {
  EXPECT_EQ(PrintableStart("abc", 3), "abc");
  EXPECT_EQ(PrintableStart("abc", 4), "abc... (1 more byte)");
  // The whole size goes beyond 32 bits, so the count must not be narrowed: 5000000000 minus the 2
  // bytes shown gives 4999999998.
  EXPECT_EQ(PrintableStart("a\x01", 5000000000ULL), "a\\x01... (4999999998 more bytes)");
  // An empty start prints only the count of bytes left out.
  EXPECT_EQ(PrintableStart("", 2), "... (2 more bytes)");
  EXPECT_EQ(PrintableStart("abc", 1), "abc");  // a start longer than the whole is shown as it is
}

}  // namespace
