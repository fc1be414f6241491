// The real homeurl.exe, started as scripts start it, against module
// directories holding the journal module.

#include <gtest/gtest.h>

#include "driver/module_directory.h"
#include "test_support.h"
#include "tests/case_name.h"

using namespace std::string_literals;

namespace {

// Each test gets its own TempTree. Code below strips the last byte of tree.root to get the start
// directory, so tree.root ends with a backslash.
class HomeUrlTool : public testing::Test {
 protected:
  TempTree tree;
  // A reference to tree.root. It is declared after tree, so tree is built first and the reference
  // is bound to a constructed object.
  const ByteString& root = tree.root;

  // Runs the tool in the test's root. It passes no third argument, the one that the traced runs
  // below set.
  ToolRun RunIn(const ByteString& arguments) { return RunTool(arguments, root); }
};

// Usage and arguments.

struct UsageCase {
  const char* name;
  ByteString arguments;
  // Only an empty or all-blank argument gives 1. Every other case exits 0, and the reason shows in
  // the trace alone.
  DWORD exitCode;
  ByteString err;
  ByteString explains;  // a phrase of the trace line that explains the run
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// SeveralArguments shows that only the first word is taken. Its trace names just "nowhere".
const UsageCase kUsageCases[] = {
    {"NoArgument", "", 1, "usage: \r\n", "no argument"},
    {"OnlyBlanks", "   ", 1, "usage: \r\n", "no argument"},
    {"MissingDirectory", "nowhere", 0, "", "the module directory cannot be found"},
    {"EmptyQuotedArgument", "\"\"", 0, "", "argument: \r\n"},
    {"SeveralArguments", "nowhere and more", 0, "", "argument: nowhere\r\n"},
};

class UsageTest : public HomeUrlTool, public testing::WithParamInterface<UsageCase> {};

// Runs untraced first and checks the exit status and both streams. It then reruns with "1" and
// lets ExpectTraceExplains hold that traced run against the untraced one and the expected phrase.
TEST_P(UsageTest, ExitStatusAndStandardError) {
  const UsageCase& c = GetParam();
  const ToolRun run = RunIn(c.arguments);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.out, "");
  ExpectTraceExplains(run, RunTool(c.arguments, root, "1"), c.explains);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageTest, testing::ValuesIn(kUsageCases),
                         CaseName<UsageCase>);

// The climb buffer holds 259 bytes and a NUL; nothing longer may overrun it.
TEST_F(HomeUrlTool, LongArgumentsEndQuietly) {
  // 259 bytes plus the NUL just fills the buffer, and 260 is the first length that cannot. 4000 is
  // far past it.
  for (const std::size_t length : {259u, 260u, 4000u}) {
    for (const ByteString& start : {"C:\\"s, "rel\\"s}) {
      ByteString argument = start;
      while (argument.size() < length) argument += argument.size() % 8 == 0 ? '\\' : 'd';
      SCOPED_TRACE(argument.substr(0, 4) + " " + std::to_string(length));
      const ToolRun run = RunIn(Quoted(argument));
      EXPECT_EQ(run.exitCode, 0u);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "");
      // A relative start is refused for having no drive letter at any length. A drive path climbs
      // only while shorter than 260.
      const char* explains = start == "rel\\" ? "no drive letter"
                             : length < 260   ? "base directory: C:\\dddd"
                                              : "too long to climb";
      ExpectTraceExplains(run, RunTool(Quoted(argument), root, "1"), explains);
    }
  }
}

// HOMEURL_TRACE read as git reads GIT_TRACE.
struct TraceSettingCase {
  const char* name;
  ByteString value;
  bool traces;
};

void PrintTo(const TraceSettingCase& c, std::ostream* os) { *os << c.name; }

// Empty, "0" and "false" in any case turn tracing off. Any other value, even "yes", turns it on.
const TraceSettingCase kTraceSettingCases[] = {
    {"Unset", "", false},   {"Zero", "0", false},     {"False", "false", false},
    {"FalseUpper", "FALSE", false}, {"One", "1", true}, {"True", "true", true},
    {"AnyOtherValue", "yes", true},
};

class TraceSettingTest : public HomeUrlTool, public testing::WithParamInterface<TraceSettingCase> {};

TEST_P(TraceSettingTest, TracesOnStandardErrorOnlyWhenAsked) {
  const TraceSettingCase& c = GetParam();
  // The third argument is the trace setting. "nowhere" gives a short run that still exits 0.
  const ToolRun run = RunTool("nowhere", root, c.value);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, "");
  if (c.traces) {
    EXPECT_TRUE(run.err.starts_with("homeurl: argument: nowhere\r\n")) << run.err;
    EXPECT_TRUE(run.err.ends_with("homeurl: exit status 0\r\n")) << run.err;
  } else {
    EXPECT_EQ(run.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceSettingTest, testing::ValuesIn(kTraceSettingCases),
                         CaseName<TraceSettingCase>);

// Counts non-overlapping occurrences, since each search resumes after the previous match: "aaaa"
// holds "aa" twice.
std::size_t Count(const ByteString& text, ByteView part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != ByteString::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(HomeUrlTool, TraceFileGetsEachRunAppended) {
  const ByteString traceFile = root + "trace.log";
  // The existing line must survive, which proves the trace file is appended to and not truncated.
  WriteBytes(traceFile, "kept\r\n");
  for (int run = 0; run < 2; ++run) {
    const ToolRun traced = RunTool("nowhere", root, traceFile);
    EXPECT_EQ(traced.err, "");
    EXPECT_EQ(traced.out, "");
  }
  const ByteString trace = ReadBytes(traceFile);
  EXPECT_TRUE(trace.starts_with("kept\r\nhomeurl: argument: nowhere\r\n")) << trace;
  EXPECT_EQ(Count(trace, "homeurl: argument: nowhere\r\n"), 2u) << trace;
  EXPECT_EQ(Count(trace, "homeurl: exit status 0\r\n"), 2u) << trace;
}

TEST_F(HomeUrlTool, TraceFileThatCannotBeOpenedFallsBackToStandardError) {
  // The "missing" directory does not exist, so the file cannot be created. The trace then goes to
  // standard error.
  const ToolRun run = RunTool("nowhere", root, root + "missing\\trace.log");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("homeurl: cannot open the trace file ")) << run.err;
  EXPECT_TRUE(run.err.ends_with("homeurl: exit status 0\r\n")) << run.err;
}

// Module directory and working directory, seen by the module.

ByteString LoadedDirectory(const ByteString& moduleDirectory) {
  // Anything other than exactly one load yields a text such as "0 loads". That text never equals a
  // Hex value, so the comparison fails and shows the count.
  const auto loads = JournalEntries(moduleDirectory, "load");
  if (loads.size() != 1) return std::to_string(loads.size()) + " loads";
  return JournalField(loads[0], "bytes");
}

TEST_F(HomeUrlTool, RelativeArgumentIsUnderTheStartDirectory) {
  const ByteString moduleDirectory = root + "sub\\mod\\";
  MakeDirectories(moduleDirectory);
  CopyModule("journal_module.dll", moduleDirectory + "shiori.dll");
  // The start directory is root without its closing backslash.
  const ByteString startDirectory = root.substr(0, root.size() - 1);

  // The second form shows that words after the first do not change the module directory.
  for (const ByteString& arguments : {"sub\\mod"s, "sub\\mod extra \"more args\""s}) {
    SCOPED_TRACE(arguments);
    // The journal is removed before each run, so the first run's entries cannot make a second
    // load.
    DeleteFileA((moduleDirectory + "journal.txt").c_str());
    const ToolRun run = RunTool(arguments, startDirectory);
    EXPECT_EQ(run.exitCode, 0u);
    // The module directory is built as start directory + "\" + argument + "\".
    EXPECT_EQ(LoadedDirectory(moduleDirectory), Hex(startDirectory + "\\sub\\mod\\"));
    // The prefix length counts "load " (5 bytes) and "cwd=" (4 bytes), followed by the start
    // directory itself.
    EXPECT_EQ(JournalEntries(moduleDirectory, "load")[0].substr(0, 5 + 4 + startDirectory.size()),
              "load cwd=" + startDirectory);
  }
}

// Three names of 45 kana each make the start directory's ANSI form 260 bytes
// or more under code page 932, while its UTF-16 form still fits a path. The
// tool cannot read it into its buffer, so the relative argument is taken
// relative to "." and the module still answers.
TEST_F(HomeUrlTool, StartDirectoryTooLongForTheBufferResolvesAgainstDot) {
  if (GetACP() != 932) GTEST_SKIP() << "needs code page 932";
  ByteString kana;
  // Each pair is two bytes, so a name is 90 bytes. The three names plus two backslashes add 272
  // bytes to root.
  for (int i = 0; i < 45; ++i) kana += "\x82\xA0";
  const ByteString startDirectory = root + kana + "\\" + kana + "\\" + kana;
  ASSERT_GE(startDirectory.size(), kPathBufferSize);
  const ByteString moduleDirectory = startDirectory + "\\mod\\";
  MakeDirectories(moduleDirectory);
  CopyModule("journal_module.dll", moduleDirectory + "shiori.dll");
  // The module returns this block, and the tool prints its String value.
  WriteBytes(moduleDirectory + "answer.bin", "SHIORI/2.5 200 OK\r\nString: http://example.org/\r\n\r\n");

  const ToolRun run = RunTool("mod", startDirectory);

  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, "http://example.org/");
  // With no start directory the module directory is relative to ".". The unload entry shows the
  // process still working in the start directory.
  EXPECT_EQ(LoadedDirectory(moduleDirectory), Hex(".\\mod\\"));
  const auto unloads = JournalEntries(moduleDirectory, "unload");
  ASSERT_EQ(unloads.size(), 1u);
  EXPECT_EQ(JournalField(unloads[0], "cwd"), startDirectory);
  ExpectSameRunTraced(run, "mod", startDirectory, moduleDirectory, "no start directory: it needs");
}

struct ClimbCase {
  const char* name;
  UINT codePage;             // 0: any
  ByteString moduleBelowRoot;  // with its closing backslash, or without
  ByteString baseBelowRoot;    // "-" for the root without its backslash
  // Whether load, request and unload should run in the base and not in the start directory.
  bool moves;
  ByteString explains;  // a phrase of the trace line that explains the run
};

void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }

// Cutting root+"a\b\c\d\mod\" from the end drops the closing backslash, then "\mod", "\d", "\c"
// and "\b", which leaves root+"a".
const ClimbCase kClimbCases[] = {
    {"FiveCutsFromClosingBackslash", 0, "a\\b\\c\\d\\mod\\", "a", true, "working directory changed to the base"},
    {"FewerThanFiveCutsStays", 0, "a\\mod\\", "", false, "fewer than five backslashes"},
    {"SlashIsNoCutPoint", 0, "a/b/c/d/mod/", "", false, "fewer than five backslashes"},
    {"BlanksInNames", 0, "a b\\c d\\e\\f\\mod\\", "a b", true, "working directory changed to the base"},
    // Under 932, 0x95 0x5C is one character, so its 0x5C is no cut point;
    // under 1252 it is a name 0x95 followed by a backslash.
    // The trace shows the byte escaped, the backslash after it as it is.
    {"DoubleByteNameUnder932", 932, "p\\\x95\\q\\r\\mod\\", "-", true, "p\\\\x95\\q\\r\\mod\\ (a drive-letter path"},
    {"SameBytesUnder1252", 1252, "p\\\x95\\q\\r\\mod\\", "p", true, "p\\\\x95\\q\\r\\mod\\ (a drive-letter path"},
};

class ClimbTest : public HomeUrlTool, public testing::WithParamInterface<ClimbCase> {};

TEST_P(ClimbTest, ModuleRunsInTheBaseDirectory) {
  const ClimbCase& c = GetParam();
  if (c.codePage != 0 && c.codePage != GetACP()) GTEST_SKIP() << "needs code page " << c.codePage;
  ByteString moduleDirectory = root + c.moduleBelowRoot;
  // Slashes become backslashes only for creating the directories. The argument keeps them, so the
  // tool sees slashes.
  for (char& byte : moduleDirectory) {
    if (byte == '/') byte = '\\';
  }
  MakeDirectories(moduleDirectory);
  CopyModule("journal_module.dll", moduleDirectory + "shiori.dll");
  const ByteString argument = root + c.moduleBelowRoot;
  const ByteString startDirectory = root.substr(0, root.size() - 1);
  const ByteString base = c.baseBelowRoot == "-" ? startDirectory : root + c.baseBelowRoot;
  // Where each module call must find the working directory.
  const ByteString expected = c.moves ? base : startDirectory;

  const ToolRun run = RunTool(Quoted(argument), startDirectory);
  EXPECT_EQ(run.exitCode, 0u);
  // The module is loaded from the argument exactly as typed.
  EXPECT_EQ(LoadedDirectory(moduleDirectory), Hex(argument));
  for (const char* call : {"load", "request", "unload"}) {
    const auto entries = JournalEntries(moduleDirectory, call);
    ASSERT_EQ(entries.size(), 1u) << call;
    // One entry per call proves each of load, request and unload ran once and in the expected
    // directory.
    EXPECT_EQ(JournalField(entries[0], "cwd"), expected) << entries[0];
  }
  // The library is released before the working directory comes back.
  EXPECT_EQ(JournalEntries(moduleDirectory, "detach"),
            std::vector<ByteString>{"detach freelibrary cwd=" + expected});

  // Reruns traced and checks the phrase that says whether and why the directory moved.
  ExpectSameRunTraced(run, Quoted(argument), startDirectory, moduleDirectory, c.explains);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClimbTest, testing::ValuesIn(kClimbCases),
                         CaseName<ClimbCase>);

}  // namespace
