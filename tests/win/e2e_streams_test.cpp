// What a module writes to its standard output and error, and reads from its
// standard input: the real homeurl.exe against the journal module, which
// writes in each way a module can, at each moment it can.

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

struct WriteCase {
  ByteString when;  // the journal module's moment: attach, load, ... exit
  ByteString how;   // crt, fd, handle or cached
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.when << " " << c.how; }

// Every way at every moment.
std::vector<WriteCase> WriteCases() {
  std::vector<WriteCase> cases;
  for (const char* when : {"attach", "load", "request", "unload", "detach", "exit"}) {
    for (const char* how : {"crt", "fd", "handle", "cached"}) cases.push_back({when, how});
  }
  return cases;
}

std::string WriteCaseName(const testing::TestParamInfo<WriteCase>& info) {
  return info.param.when + "_" + info.param.how;
}

class WriteTest : public testing::TestWithParam<WriteCase> {
 protected:
  TempTree tree;
  const ByteString moduleDirectory = tree.root + "ghost\\";
};

// Standard output is the URL's alone and standard error empty, whatever the
// module writes; traced, standard error holds trace lines only, and they say
// what the module wrote, up to the release.
TEST_P(WriteTest, NeverReachesTheToolsStreams) {
  const WriteCase& c = GetParam();
  const ByteString lines = c.when + " " + c.how + " out\r\n" + c.when + " " + c.how + " err\r\n";
  MakeModuleDirectory(moduleDirectory, {kModule, {"write.txt", lines}});

  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, kUrl);
  EXPECT_EQ(run.err, "");

  const ToolRun traced = RunTool(moduleDirectory, tree.root, "1");
  const ByteString written = std::to_string(c.when.size() + c.how.size() + 3) + " bytes to standard ";
  const ByteString firstLine = " first line: " + c.when + " " + c.how + "\r\n";
  if (c.when == "exit") {
    // After the last trace line: it goes nowhere, and no line speaks of it.
    ExpectTraceExplains(run, traced, "homeurl: library released\r\n");
    EXPECT_EQ(traced.err.find("the module wrote"), ByteString::npos) << traced.err;
  } else {
    ExpectTraceExplains(run, traced, "the module wrote " + written + "output, kept out of the tool's own;" + firstLine);
    ExpectTraceExplains(run, traced, "the module wrote " + written + "error, kept out of the tool's own;" + firstLine);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, WriteTest, testing::ValuesIn(WriteCases()), WriteCaseName);

class InputTest : public testing::Test {
 protected:
  TempTree tree;
  const ByteString moduleDirectory = tree.root + "ghost\\";
};

// The tool's standard input is a pipe that stays open and empty; the module
// reading its own finds it at its end at once, traced or not.
TEST_F(InputTest, ModuleReadingStandardInputNeverWaits) {
  MakeModuleDirectory(moduleDirectory, {kModule, {"read-input.txt", ""}});
  for (const ByteString& trace : {ByteString(), ByteString("1")}) {
    SCOPED_TRACE(trace.empty() ? "untraced" : "traced");
    DeleteFileA((moduleDirectory + "journal.txt").c_str());
    const ToolRun run = RunTool(moduleDirectory, tree.root, trace);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, kUrl);
    EXPECT_EQ(JournalEntries(moduleDirectory, "read"), std::vector<ByteString>{"read crt=-1 handle=ok got=0"});
  }
}

}  // namespace
