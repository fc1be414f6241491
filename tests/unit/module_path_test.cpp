/*
 * Tests three readings of a module path as the loader reads it: IsFullyQualifiedPath,
 * DirectoryPart under a code page's lead bytes, and LoaderAddsDllExtension, all three checked on
 * each PathCase.
 */
#include <gtest/gtest.h>

#include "shiori/module_path.h"
#include "tests/case_name.h"

namespace {

constexpr LeadBytes kShiftJis = ShiftJisLeadBytes();

// directory is what DirectoryPart should return; addsDll says whether the loader should append
// ".dll".
struct PathCase {
  const char* name;
  ByteString path;
  const LeadBytes* lead;
  bool fullyQualified;
  ByteString directory;
  bool addsDll;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// As the cases fix it, only a letter followed by ":\" or a leading pair of backslashes is fully
// qualified. The directory runs through the last backslash that is a character of its own, no
// slash ends one, and without such a backslash it is empty. The '.' test also looks past a slash,
// so "g.v2/engine" still gets ".dll".
const PathCase kPathCases[] = {
    {"DriveRoot", "C:\\g\\shiori.dll", &kShiftJis, true, "C:\\g\\", false},
    {"LowerDrive", "z:\\shiori.dll", &kShiftJis, true, "z:\\", false},
    {"Share", "\\\\server\\share\\g\\shiori.dll", &kShiftJis, true, "\\\\server\\share\\g\\", false},
    {"DriveRelative", "C:g\\shiori.dll", &kShiftJis, false, "C:g\\", false},
    {"RootRelative", "\\g\\shiori.dll", &kShiftJis, false, "\\g\\", false},
    {"Relative", ".\\mod\\shiori.dll", &kShiftJis, false, ".\\mod\\", false},
    // The loader's own rule leaves a path with slashes undefined.
    {"DriveSlash", "C:/g/shiori.dll", &kShiftJis, false, "", false},
    {"TwoSlashes", "//server/share/shiori.dll", &kShiftJis, false, "", false},
    {"NotADriveLetter", "1:\\shiori.dll", &kShiftJis, false, "1:\\", false},
    {"DriveAlone", "C:", &kShiftJis, false, "", true},
    {"Empty", "", &kShiftJis, false, "", true},
    // A name without a '.' is looked for with ".dll"; a '.' at its end stops that.
    {"NoExtension", "C:\\g\\engine", &kShiftJis, true, "C:\\g\\", true},
    {"TrailingDot", "C:\\g\\engine.", &kShiftJis, true, "C:\\g\\", false},
    {"DotInDirectoryOnly", "C:\\g.v2\\engine", &kShiftJis, true, "C:\\g.v2\\", true},
    {"DotInSlashedDirectoryOnly", "C:\\g.v2/engine", &kShiftJis, true, "C:\\", true},
    {"DirectoryItself", "C:\\g\\", &kShiftJis, true, "C:\\g\\", true},
    // Under 932, 0x95 0x5C is one character: its 0x5C ends no directory.
    {"DoubleByteNameUnder932", "C:\\g\\\x95\\", &kShiftJis, true, "C:\\g\\", true},
    {"SameBytesUnder1252", "C:\\g\\\x95\\", &kSingleByteLeadBytes, true, "C:\\g\\\x95\\", true},
    {"DoubleByteNameWithDll", "C:\\\x95\\.dll", &kShiftJis, true, "C:\\", false},
};

class PathTest : public testing::TestWithParam<PathCase> {};

// c.lead is needed only by the two calls that split at backslashes.
TEST_P(PathTest, ReadAsTheLoaderReadsIt) {
  const PathCase& c = GetParam();
  EXPECT_EQ(IsFullyQualifiedPath(c.path), c.fullyQualified);
  EXPECT_EQ(DirectoryPart(c.path, *c.lead), c.directory);
  EXPECT_EQ(LoaderAddsDllExtension(c.path, *c.lead), c.addsDll);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathTest, testing::ValuesIn(kPathCases), CaseName<PathCase>);

}  // namespace
