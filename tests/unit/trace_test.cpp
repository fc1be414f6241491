#include <gtest/gtest.h>

#include "common/trace.h"
#include "tests/case_name.h"

namespace {

using Kind = TraceTarget::Kind;

struct SettingCase {
  const char* name;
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
};

class TraceSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(TraceSettingTest, Target) {
  const SettingCase& c = GetParam();
  const TraceTarget target = ParseTraceSetting(c.value);
  EXPECT_EQ(target.kind, c.kind);
  EXPECT_EQ(target.path, c.kind == Kind::kFile ? c.value : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceSettingTest, testing::ValuesIn(kSettingCases), CaseName<SettingCase>);

struct PrintableCase {
  const char* name;
  ByteString bytes;
  std::size_t limit;
  ByteString shown;
};

void PrintTo(const PrintableCase& c, std::ostream* os) { *os << c.name; }

const PrintableCase kPrintableCases[] = {
    {"Empty", "", 10, ""},
    {"AsciiAsItIs", "C:\\a b\\x.dll", 100, "C:\\a b\\x.dll"},
    {"ShiftJisEscaped", "C:\\\x83\x7C\\", 100, "C:\\\\x83|\\"},
    {"ControlBytesEscaped", std::string("a\r\n\t\0\x7F", 6), 100, "a\\x0d\\x0a\\x09\\x00\\x7f"},
    {"HighBytesEscaped", "\x80\xFF", 100, "\\x80\\xff"},
    {"CutAtLimit", "abcdefgh", 3, "abc... (5 more bytes)"},
    {"ExactlyTheLimit", "abc", 3, "abc"},
    {"CutCountsBytesNotEscapes", "\x81\x82\x83", 1, "\\x81... (2 more bytes)"},
};

class PrintableTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTest, Shown) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(Printable(c.bytes, c.limit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintableTest, testing::ValuesIn(kPrintableCases), CaseName<PrintableCase>);

}  // namespace
