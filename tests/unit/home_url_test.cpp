/*
 * Checks the fixed request for the home URL and how HomeUrlFromAnswer reads an answer's bytes into
 * a value and the field it came from. Each AnswerCase holds an answer, the value expected and the
 * Field, and the parameterized test runs every case through HomeUrlFromAnswer and compares both
 * results.
 */
#include <gtest/gtest.h>

#include "shiori/home_url.h"
#include "tests/case_name.h"

using namespace std::string_literals;

namespace {

TEST(HomeUrlRequest, IsTheExactSeventyFourBytes) {
  // 74 is the sum of the lines with their CRLFs: 23 for the request line, 13 for ID, 19 for
  // Chrset, 17 for Sender and 2 for the empty line.
  EXPECT_EQ(kHomeUrlRequest.size(), 74u);
  // cppcheck-suppress knownConditionTrueFalse ; pins the bytes the contract fixes against edits
  EXPECT_EQ(kHomeUrlRequest,
            "GET String SHIORI/2.5\r\nID: homeurl\r\nChrset: Shift_JIS\r\nSender: korvane\r\n\r\n");
}

using Field = HomeUrl::Field;

struct AnswerCase {
  const char* name;
  ByteString answer;
  ByteString printed;
  Field field;  // the line the value came from, as the trace reports it
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// As the cases fix it, String beats Word in either order and a later String wins. A value ends at
// the next ": " or CRLF, so LF-only lines run on. A name is found only at the start or after a
// CRLF and matches case-sensitively. The answer ends at its first NUL.
const AnswerCase kAnswerCases[] = {
    {"StringValue", "SHIORI/2.5 200 OK\r\nString: http://a/\r\n\r\n", "http://a/", Field::kString},
    {"StringOverWord", "SHIORI/2.5 200 OK\r\nWord: w\r\nString: s\r\n\r\n", "s", Field::kString},
    {"WordAlone", "SHIORI/2.5 200 OK\r\nWord: w\r\n\r\n", "w", Field::kWord},
    {"LaterStringWins", "SHIORI/2.5 200 OK\r\nString: a\r\nString: b\r\n\r\n", "b", Field::kString},
    {"ValueCutAtSecondSeparator", "SHIORI/2.5 200 OK\r\nString: a: b\r\n\r\n", "a", Field::kString},
    {"EmptyStringDoesNotFallBack", "SHIORI/2.5 200 OK\r\nString: : x\r\nWord: w\r\n\r\n", "", Field::kString},
    {"BareStringFallsBackToWord", "SHIORI/2.5 200 OK\r\nString: \r\nWord: w\r\n\r\n", "w", Field::kWord},
    {"LfOnlyNotFoundUnlessFirst", "SHIORI/2.5 200 OK\nString: http://a/\n\n", "", Field::kNeither},
    {"LfOnlyValueRunsOn", "String: http://a/\nWord: w\n", "http://a/\nWord", Field::kString},
    {"CutAtFirstNul", "String: http://a/\0tail\r\n"s, "http://a/", Field::kString},
    {"LfInValueKept", "String: a\nb", "a\nb", Field::kString},
    {"NoValue", "SHIORI/2.5 204 No Content\r\n\r\n", "", Field::kNeither},
    {"EmptyAnswer", "", "", Field::kNeither},
    {"CaseSensitiveName", "string: s\r\n", "", Field::kNeither},
    {"Shiori3ValueIsNeither", "SHIORI/3.0 200 OK\r\nValue: http://a/\r\n\r\n", "", Field::kNeither},
    {"ShiftJisValue", "String: \x95\x5C\x81\x40\r\n", "\x95\x5C\x81\x40", Field::kString},
};

class HomeUrlFromAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(HomeUrlFromAnswerTest, Printed) {
  const AnswerCase& c = GetParam();
  const HomeUrl url = HomeUrlFromAnswer(c.answer);
  EXPECT_EQ(url.value, c.printed);
  EXPECT_EQ(url.field, c.field);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeUrlFromAnswerTest, testing::ValuesIn(kAnswerCases), CaseName<AnswerCase>);

}  // namespace
