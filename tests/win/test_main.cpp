// main of the Windows test programs: gtest's own, plus a closing count that
// run-tests.cmd reads from each program's log with find:
//
//   cases: 170 passed, 0 failed, 3 skipped
//   skipped: 3 needs code page 1252
//
// one "skipped:" line per distinct reason. A log without the "cases:" line
// is a program that did not get to the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace {

// The reason a skipped case gave: the first line of its GTEST_SKIP message.
// Characters that cmd.exe treats specially become '_', so the script can
// carry the reason through its variables unchanged.
std::string SkipReason(const testing::TestResult& result) {
  for (int i = 0; i < result.total_part_count(); ++i) {
    const testing::TestPartResult& part = result.GetTestPartResult(i);
    if (!part.skipped()) continue;
    std::string reason = part.message();
    reason.erase(std::min(reason.find_first_of("\r\n"), reason.size()));
    for (char& c : reason) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte > 0x7E || std::string_view("\"%!^&|<>").find(c) != std::string_view::npos) c = '_';
    }
    if (!reason.empty()) return reason;
  }
  return "no reason given";
}

class CountsPrinter : public testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const testing::TestInfo& test) override {
    if (test.result()->Skipped()) ++skips_[SkipReason(*test.result())];
  }

  void OnTestProgramEnd(const testing::UnitTest& unit) override {
    std::printf("cases: %d passed, %d failed, %d skipped\n", unit.successful_test_count(),
                unit.failed_test_count(), unit.skipped_test_count());
    for (const auto& [reason, count] : skips_) std::printf("skipped: %d %s\n", count, reason.c_str());
    std::fflush(stdout);
  }

 private:
  std::map<std::string, int> skips_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new CountsPrinter);  // gtest owns it
  return RUN_ALL_TESTS();
}
