// The version resource of the homeurl.exe beside this test, read back the way
// Windows reads it for a file's properties: the fixed numbers, the language
// and code page, then each string under that language and code page.

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "test_support.h"
#include "tests/case_name.h"

#include <winver.h>

namespace {

class VersionResource : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const ByteString exe = BuildDirectory() + "homeurl.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    block_.assign(size, 0);
    if (size == 0 || !GetFileVersionInfoA(exe.c_str(), 0, size, block_.data())) block_.clear();
  }

  void SetUp() override { ASSERT_FALSE(block_.empty()) << "homeurl.exe has no version resource"; }

  // The value at path in the resource, and its length in the units
  // VerQueryValueA counts (bytes for binary values, characters for strings).
  static std::pair<const void*, UINT> Query(const char* path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block_.data(), path, &value, &length)) return {nullptr, 0};
    return {value, length};
  }

  // "\StringFileInfo\<language><code page>\" of the first translation.
  static ByteString StringTable() {
    const auto [value, length] = Query("\\VarFileInfo\\Translation");
    if (value == nullptr || length < 2 * sizeof(WORD)) return "";
    const auto* translation = static_cast<const WORD*>(value);
    char table[64];
    std::snprintf(table, sizeof table, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    return table;
  }

 private:
  static std::vector<char> block_;
};

std::vector<char> VersionResource::block_;

TEST_F(VersionResource, FixedNumbersAreTheProjectVersion) {
  const auto [value, length] = Query("\\");
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD high = MAKELONG(HOMEURL_VERSION_MINOR, HOMEURL_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, HOMEURL_VERSION_PATCH);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  // winver.h's VOS_NT_WINDOWS32 and VFT_APP, spelt out: its own spelling
  // carries a lowercase l suffix, which clang-tidy rejects.
  EXPECT_EQ(fixed->dwFileOS, 0x40004u);
  EXPECT_EQ(fixed->dwFileType, 1u);
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched";
}

// One language, US English, with Unicode strings: the table Explorer shows.
TEST_F(VersionResource, OneTranslationUsEnglishUnicode) {
  const auto [value, length] = Query("\\VarFileInfo\\Translation");
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(length, 2 * sizeof(WORD));
  const auto* translation = static_cast<const WORD*>(value);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);
}

struct StringCase {
  const char* name;
  const char* expected;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

const StringCase kStringCases[] = {
    {"FileVersion", HOMEURL_VERSION},
    {"ProductVersion", HOMEURL_VERSION},
    {"ProductName", "homeurl"},
    {"FileDescription", "Asks a SHIORI module for its home URL"},
    {"OriginalFilename", "homeurl.exe"},
    {"LegalCopyright", HOMEURL_COPYRIGHT},
};

class VersionStringTest : public VersionResource, public testing::WithParamInterface<StringCase> {};

TEST_P(VersionStringTest, ReadsAsExpected) {
  const StringCase& c = GetParam();
  const ByteString table = StringTable();
  ASSERT_NE(table, "");
  const void* value = Query((table + c.name).c_str()).first;
  ASSERT_NE(value, nullptr) << table << c.name << " is missing";
  EXPECT_EQ(ByteString(static_cast<const char*>(value)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Strings, VersionStringTest, testing::ValuesIn(kStringCases),
                         CaseName<StringCase>);

}  // namespace
