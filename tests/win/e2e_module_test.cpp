// The real homeurl.exe against module directories: which module file it
// picks, how it drives the module, and what it prints of the answer.

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/trace.h"
#include "test_support.h"
#include "tests/case_name.h"

// After windows.h, which test_support.h brings.
#include <winioctl.h>

using namespace std::string_literals;

namespace {

const ByteString kFullRun = "attach load request unload free";

// The request's bytes written out here, not taken from the tool's constant:
// a change to that constant must fail these tests, not move them along.
const ByteString kRequest =
    "GET String SHIORI/2.5\r\nID: homeurl\r\nChrset: Shift_JIS\r\nSender: korvane\r\n\r\n";

ByteString Answer(const ByteString& headers) { return "SHIORI/2.5 200 OK\r\n" + headers + "\r\n"; }

struct ModuleCase {
  const char* name;
  std::vector<File> files;  // answer.bin defaults to kAnswer
  ByteString out;
  ByteString calls;       // the journal's calls in order; "free" is FreeLibrary's detach
  ByteString loadedFile;  // the module file that was loaded, if any
  ByteString explains;    // a phrase of the trace line that explains the run
};

void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.name; }

const ByteString kLine200 = "SHIORI/2.5 200 OK " + ByteString(182, 'x');

const ModuleCase kModuleCases[] = {
    // Loading and initialising.
    {"NoModuleFile", {}, "", "", "", "error 126"},
    {"NoLoadExport", {{"shiori.dll", "@journal_no_load.dll"}}, "", "attach free", "shiori.dll", "no export \"load\""},
    {"NoUnloadExport", {{"shiori.dll", "@journal_no_unload.dll"}}, "", "attach free", "shiori.dll", "no export \"unload\""},
    {"NoRequestExport", {{"shiori.dll", "@journal_no_request.dll"}}, "", "attach free", "shiori.dll", "no export \"request\""},
    {"LoadReturnsZero", {kModule, {"load-result.txt", "0"}}, "", "attach load free", "shiori.dll", "load returned 0, not 1"},
    {"LoadReturnsTwo", {kModule, {"load-result.txt", "2"}}, "", "attach load free", "shiori.dll", "load returned 2, not 1"},
    {"LoadReturnsOne", {kModule}, kUrl, kFullRun, "shiori.dll", "String value: " + kUrl},
    {"AnswerOfLengthZero", {kModule, {"answer.bin", ""}}, "", kFullRun, "shiori.dll", "with length 0: the answer is empty"},
    {"DependencyMissing", {{"shiori.dll", "@journal_needs_dependency.dll"}}, "", "", "", "error 126"},
    // The loader looks beside the module for the DLLs it imports.
    {"DependencyBesideModule", {{"shiori.dll", "@journal_needs_dependency.dll"},
                                {"journal_dependency.dll", "@dependency\\journal_dependency.dll"}},
     kUrl, kFullRun, "shiori.dll", "String value: " + kUrl},
    {"DependencyOfDependencyMissing", {{"shiori.dll", "@journal_needs_dependency.dll"},
                                       {"journal_dependency.dll", "@dependency\\journal_dependency_deep.dll"}},
     "", "", "", "journal_dependency.dll imports journal_deeper.dll, which is neither beside the module"},
    // A file name without a '.' is looked for with ".dll" added.
    {"NameWithoutExtension", {{"descript.txt", "shiori,engine\r\n"}, {"engine", "@journal_module.dll"}},
     "", "", "", "the file name has no extension, so the loader looked for "},
    {"NameWithoutExtensionLoadsItsDll", {{"descript.txt", "shiori,engine\r\n"}, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "shiori entry engine\r\n"},
    // Under wine as on Windows: a 32-bit module in the 64-bit exe, and the
    // other way round, fails with "bad exe format".
    {"OtherArchitecture", {{"shiori.dll", "@journal_foreign.dll"}}, "", "", "", "not a module for this architecture"},
    {"ModuleIsAText", {{"shiori.dll", "MZ but not really"}}, "", "", "", "error 193"},
    {"ModuleIsADirectory", {{"shiori.dll\\", ""}}, "", "", "", "error 5"},

    // Reading the answer; the output stream writes LF as CR LF.
    {"StringOverWord", {kModule, {"answer.bin", Answer("Word: w\r\nString: s\r\n")}}, "s", kFullRun, "shiori.dll", "String value: s"},
    {"WordAlone", {kModule, {"answer.bin", Answer("Word: w\r\n")}}, "w", kFullRun, "shiori.dll", "no String line; Word value: w"},
    {"LaterStringWins", {kModule, {"answer.bin", Answer("String: a\r\nString: b\r\n")}}, "b", kFullRun, "shiori.dll", "String value: b"},
    {"ValueCutAtSecondSeparator", {kModule, {"answer.bin", Answer("String: a: b\r\n")}}, "a", kFullRun, "shiori.dll", "String value: a\r\n"},
    {"EmptyStringDoesNotFallBack", {kModule, {"answer.bin", Answer("String: : x\r\nWord: w\r\n")}}, "", kFullRun, "shiori.dll", "(empty: nothing printed)"},
    {"BareStringFallsBackToWord", {kModule, {"answer.bin", Answer("String: \r\nWord: w\r\n")}}, "w", kFullRun, "shiori.dll", "no String line; Word value: w"},
    {"LfOnlyAnswerHidesString", {kModule, {"answer.bin", "SHIORI/2.5 200 OK\nString: u\n\n"}}, "", kFullRun, "shiori.dll", "lines end in LF alone"},
    {"LfOnlyValueRunsOn", {kModule, {"answer.bin", "String: u\nWord: w\n"}}, "u\r\nWord", kFullRun, "shiori.dll", "String value: u\\x0aWord"},
    {"NulEndsValue", {kModule, {"answer.bin", Answer("String: ab\0cd\r\n"s)}}, "ab", kFullRun, "shiori.dll", "String value: ab\r\n"},
    {"LfInValueBecomesCrLf", {kModule, {"answer.bin", "String: a\nb\r\n"}}, "a\r\nb", kFullRun, "shiori.dll", "String value: a\\x0ab"},
    {"ShiftJisBytesUnchanged", {kModule, {"answer.bin", Answer("String: \x95\x5C\x83\x7C\r\n")}}, "\x95\x5C\x83\x7C", kFullRun, "shiori.dll", "String value: \\x95\\\\x83|"},

    // Answers no module should give: nothing is read beyond the block.
    {"NullBlockWithLength", {kModule, {"answer-block.txt", "null"}, {"answer-length.txt", "40"}}, "", kFullRun, "shiori.dll", "a null block with length 40"},
    {"NullBlockWithoutLength", {kModule, {"answer-block.txt", "null"}, {"answer-length.txt", "0"}}, "", kFullRun, "shiori.dll", "a null block with length 0"},
    {"NegativeLength", {kModule, {"answer-length.txt", "-5"}}, "", kFullRun, "shiori.dll", "with length -5"},
    {"LengthBeyondBlock", {kModule, {"answer-length.txt", "1000000"}}, kUrl, kFullRun, "shiori.dll", "reported 1000000 bytes in a block of"},
    {"LargestLength", {kModule, {"answer-length.txt", "2147483647"}}, kUrl, kFullRun, "shiori.dll", "reported 2147483647 bytes in a block of"},
    {"LengthShortOfValue", {kModule, {"answer-length.txt", "34"}}, "http://", kFullRun, "shiori.dll", "answer: 34 bytes"},
    {"Shiori3Answer", {kModule, {"answer.bin", "SHIORI/3.0 200 OK\r\nValue: " + kUrl + "\r\n\r\n"}}, "", kFullRun,
     "shiori.dll", "the module answered in SHIORI/3.0"},
    // A long first line or value is cut in the trace, never in the output.
    {"FirstLineOf200Bytes", {kModule, {"answer.bin", kLine200 + "\r\nString: u\r\n"}}, "u", kFullRun, "shiori.dll",
     "first line " + kLine200 + "\r\n"},
    {"FirstLineOf201Bytes", {kModule, {"answer.bin", kLine200 + "y\r\nString: u\r\n"}}, "u", kFullRun, "shiori.dll",
     "first line " + kLine200 + "... (1 more byte)\r\n"},
    {"ValueOf300Bytes", {kModule, {"answer.bin", Answer("String: " + ByteString(300, 'u') + "\r\n")}},
     ByteString(300, 'u'), kFullRun, "shiori.dll", "String value: " + ByteString(300, 'u') + "\r\n"},
    {"ValueOf301Bytes", {kModule, {"answer.bin", Answer("String: " + ByteString(301, 'u') + "\r\n")}},
     ByteString(301, 'u'), kFullRun, "shiori.dll", "String value: " + ByteString(300, 'u') + "... (1 more byte)\r\n"},
    {"MebibyteAnswer", {kModule, {"answer.bin", Answer("String: " + ByteString(1 << 20, 'u') + "\r\n")}},
     ByteString(1 << 20, 'u'), kFullRun, "shiori.dll", "String value: uuuu"},
    // A module that selects another C runtime locale: splitting selects
    // "japanese" again, so the CR LF after a lone lead byte still joins lines.
    // The descriptor makes the tool's first selection come before load.
    {"ModuleChangesLocale", {kModule, {"descript.txt", "name,x\r\n"}, {"load-locale.txt", "C"},
                             {"answer.bin", "String: \x81\r\nWord: w\r\n"}},
     "\x81\r\r\nWord", kFullRun, "shiori.dll", "String value: \\x81\\x0d\\x0aWord"},

    // Choosing the module file.
    {"DescriptNamesModule", {{"descript.txt", "name,x\r\nshiori,engine.dll\r\n"}, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "descript.txt decides: shiori entry engine.dll"},
    {"AliasWins", {{"alias.txt", "shiori,alias.dll\r\n"}, {"descript.txt", "shiori,engine.dll\r\n"},
                   {"alias.dll", "@journal_module.dll"}, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "alias.dll", "alias.txt decides (descript.txt is not consulted): shiori entry alias.dll"},
    {"AliasWithoutKeyKeepsDefault", {{"alias.txt", "name,x\r\n"}, {"descript.txt", "shiori,engine.dll\r\n"},
                                     kModule, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "shiori.dll", "alias.txt decides (descript.txt is not consulted), and it has no shiori entry"},
    {"EmptyAliasDefersToDescript", {{"alias.txt", ""}, {"descript.txt", "shiori,engine.dll\r\n"},
                                    kModule, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "alias.txt is empty or unreadable, so descript.txt decides: shiori entry engine.dll"},
    {"KeyIsCaseSensitive", {{"descript.txt", "Shiori,engine.dll\r\n"}, kModule, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "shiori.dll", "no shiori entry"},
    {"LeadingBlankKept", {{"descript.txt", "shiori, engine.dll\r\n"}, kModule, {" engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, " engine.dll", "shiori entry  engine.dll"},
    {"EmptyValueLoadsNothing", {{"descript.txt", "shiori,,x\r\n"}, kModule}, "", "", "", "shiori entry is empty"},
    {"CommaAtEndIgnored", {{"descript.txt", "shiori,\r\n"}, kModule}, kUrl, kFullRun, "shiori.dll", "no shiori entry"},
    {"LaterLineWins", {{"descript.txt", "shiori,a.dll\r\nshiori,engine.dll\r\n"}, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "shiori entry engine.dll"},
    {"LfOnlyValueNamesNoFile", {{"descript.txt", "shiori,engine.dll\nname,x\n"}, kModule,
                                {"engine.dll", "@journal_module.dll"}},
     "", "", "", "lines end in LF alone"},
    {"NulEndsModulePath", {{"descript.txt", "shiori,engine.dll\0junk\r\n"s}, {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "shiori entry engine.dll\\x00junk"},
    {"DescriptorIsADirectory", {{"descript.txt\\", ""}, {"alias.txt\\", ""}, kModule}, kUrl, kFullRun, "shiori.dll", "descript.txt: error 5"},
    {"DescriptorFullOfLeadBytes", {{"descript.txt", ByteString(3 << 20, '\x81') + "\r\nshiori,engine.dll"},
                                   {"engine.dll", "@journal_module.dll"}},
     kUrl, kFullRun, "engine.dll", "descript.txt: 3145747 bytes"},
};

// The journal's calls, one word each, and the file of the module that wrote it.
std::pair<ByteString, ByteString> JournalSummary(const ByteString& directory) {
  ByteString calls;
  ByteString file;
  for (const ByteString& line : JournalLines(directory)) {
    ByteString call = line.substr(0, line.find(' '));
    if (call == "detach") call = line.compare(0, 18, "detach freelibrary") == 0 ? "free" : "exit";
    if (call == "attach") {
      const std::size_t path = line.find("path=") + 5;
      const ByteString loaded = line.substr(path, line.find(" acp=") - path);
      file = loaded.substr(loaded.find_last_of('\\') + 1);
    }
    calls += (calls.empty() ? "" : " ") + call;
  }
  return {calls, file};
}

// A fresh tree for each test, with the module directory "ghost\" in it.
struct GhostTree {
  TempTree tree;
  const ByteString moduleDirectory = tree.root + "ghost\\";
};

class ModuleTest : public testing::TestWithParam<ModuleCase>, protected GhostTree {};

TEST_P(ModuleTest, PrintsAndCalls) {
  const ModuleCase& c = GetParam();
  MakeModuleDirectory(moduleDirectory, c.files);

  const ToolRun run = RunTool(moduleDirectory, tree.root);

  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.size(), c.out.size());
  EXPECT_TRUE(run.out == c.out) << "printed " << run.out.substr(0, 200);
  const auto [calls, loadedFile] = JournalSummary(moduleDirectory);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(loadedFile, c.loadedFile);

  ExpectSameRunTraced(run, moduleDirectory, tree.root, moduleDirectory, c.explains);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleTest, testing::ValuesIn(kModuleCases),
                         CaseName<ModuleCase>);

// The C runtime locale (shared with every module that uses msvcrt) that the
// module finds in force at each call: the tool selects "japanese" for all
// categories before each split, and only then, and leaves it in force.
struct LocaleCase {
  const char* name;
  std::vector<File> files;  // beside kModule
  ByteString load;
  ByteString request;
  ByteString unload;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

const ByteString kJapanese = "Japanese_Japan.932";
const File kDescriptor{"descript.txt", "name,x\r\n"};

const LocaleCase kLocaleCases[] = {
    {"DescriptorIsSplitBeforeLoad", {kDescriptor}, kJapanese, kJapanese, kJapanese},
    // Nothing to split before load: the module starts under the process's
    // start locale, and the answer is the first split.
    {"NoDescriptorFile", {}, "C", "C", kJapanese},
    {"EmptyDescriptorFiles", {{"alias.txt", ""}, {"descript.txt", ""}}, "C", "C", kJapanese},
    // An empty answer is not split: the module's own choice from load stays.
    {"EmptyAnswerKeepsModuleLocale", {kDescriptor, {"load-locale.txt", "C"}, {"answer.bin", ""}},
     kJapanese, "C", "C"},
    {"AnswerIsSplitUnderJapaneseAgain", {kDescriptor, {"load-locale.txt", "C"}}, kJapanese, "C", kJapanese},
};

class LocaleTest : public testing::TestWithParam<LocaleCase>, protected GhostTree {};

TEST_P(LocaleTest, InForceAtEachCall) {
  const LocaleCase& c = GetParam();
  std::vector<File> files = c.files;
  files.push_back(kModule);
  MakeModuleDirectory(moduleDirectory, files);

  RunTool(moduleDirectory, tree.root);

  const std::pair<const char*, const ByteString*> calls[] = {
      {"load", &c.load}, {"request", &c.request}, {"unload", &c.unload}};
  for (const auto& [call, locale] : calls) {
    const auto entries = JournalEntries(moduleDirectory, call);
    ASSERT_EQ(entries.size(), 1u) << call;
    EXPECT_EQ(JournalField(entries[0], "locale"), *locale) << entries[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LocaleTest, testing::ValuesIn(kLocaleCases), CaseName<LocaleCase>);

class ModuleBlocksTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeDirectory(moduleDirectory);
    WriteBytes(moduleDirectory + "answer.bin", kAnswer);
    CopyModule("journal_module.dll", moduleDirectory + "shiori.dll");
  }
  TempTree tree;
  const ByteString moduleDirectory = tree.root + "ghost\\";
};

TEST_F(ModuleBlocksTest, LoadAndRequestGetExactlyTheirBytesWithNoNul) {
  RunTool(moduleDirectory, tree.root);
  const ByteString directory = Hex(moduleDirectory);
  const ByteString request = Hex(kRequest);
  const ByteString directoryLength = std::to_string(moduleDirectory.size());
  EXPECT_EQ(JournalEntries(moduleDirectory, "load"),
            std::vector<ByteString>{"load cwd=" + tree.root.substr(0, tree.root.size() - 1) + " length=" + directoryLength +
                                    " size=" + directoryLength + " bytes=" + directory + " locale=C"});
  const auto requests = JournalEntries(moduleDirectory, "request");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find(" length=74 size=74 bytes=" + request), ByteString::npos) << requests[0];
}

TEST_F(ModuleBlocksTest, NoSystemDialogCanWaitForAClick) {
  RunTool(moduleDirectory, tree.root);
  const auto attaches = JournalEntries(moduleDirectory, "attach");
  ASSERT_EQ(attaches.size(), 1u);
  const ByteString field = JournalField(attaches[0], "errormode");
  ASSERT_FALSE(field.empty()) << attaches[0];
  const unsigned long mode = std::strtoul(field.c_str(), nullptr, 10);
  constexpr unsigned long kNoDialogs = SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX;
  EXPECT_EQ(mode & kNoDialogs, kNoDialogs) << attaches[0];
}

// No dialog waits for a click, but a crash is still no success.
TEST_F(ModuleBlocksTest, CrashInRequestEndsWithTheCrashStatus) {
  WriteBytes(moduleDirectory + "request-crash.txt", "");
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.exitCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_EQ(run.out, "");
}

// The blocks handed over are the module's: kept until unload, they still have
// their size and bytes, so the tool has neither freed nor reused them.
TEST_F(ModuleBlocksTest, BlocksKeptUntilUnloadAreIntact) {
  WriteBytes(moduleDirectory + "keep-blocks.txt", "");
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.out, kUrl);
  const ByteString length = std::to_string(moduleDirectory.size());
  EXPECT_EQ(JournalEntries(moduleDirectory, "kept"),
            (std::vector<ByteString>{
                "kept load length=" + length + " size=" + length + " bytes=" + Hex(moduleDirectory),
                "kept request length=74 size=74 bytes=" + Hex(kRequest)}));
}

// The block the answer comes back in becomes the tool's, which frees it: by
// the time the module is released it is no live block any more.
TEST_F(ModuleBlocksTest, AnswerBlockIsFreedBeforeTheModuleIsReleased) {
  WriteBytes(moduleDirectory + "check-answer.txt", "");
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.out, kUrl);
  EXPECT_EQ(JournalEntries(moduleDirectory, "answer"), std::vector<ByteString>{"answer freed"});
}

TEST_F(ModuleBlocksTest, DescriptorHeldWithoutReadSharingReadsEmpty) {
  WriteBytes(moduleDirectory + "descript.txt", "shiori,engine.dll\r\n");
  const UniqueFile held(CreateFileA((moduleDirectory + "descript.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.out, kUrl);  // from shiori.dll: engine.dll does not exist
}

// A descriptor larger than any block a 32-bit process can have reads as
// empty: the module it names is not loaded, shiori.dll is. Sparse, so that it
// takes no room on disk; a 64-bit process could hold it.
TEST_F(ModuleBlocksTest, DescriptorTooLargeForMemoryReadsEmpty) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "needs a 32-bit process";
  CopyModule("journal_module.dll", moduleDirectory + "engine.dll");
  const ByteString descriptor = moduleDirectory + "descript.txt";
  {
    const UniqueFile file(CreateFileA(descriptor.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD returned = 0;
    DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    const ByteView line = "shiori,engine.dll\r\n";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr));
    LARGE_INTEGER size{};
    size.QuadPart = 3LL << 30;
    ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file.get()));
  }
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, kUrl);
  EXPECT_EQ(JournalSummary(moduleDirectory), std::make_pair(kFullRun, "shiori.dll"s));
  ExpectSameRunTraced(run, moduleDirectory, tree.root, moduleDirectory,
                      "no memory to read " + Printable(descriptor) + ": error ");
}

// Where the module runs, its working directory serves its DLLs as ever; beside
// it, too. The base directory here is {root}\a.
TEST(DependencyTest, FoundBesideTheModuleOrInTheBaseDirectory) {
  const std::pair<const char*, const char*> placements[] = {
      {"beside", "a\\b\\c\\d\\ghost\\"}, {"base", "a\\"}, {"nowhere", nullptr}};
  for (const auto& [name, directory] : placements) {
    SCOPED_TRACE(name);
    const TempTree tree;
    const ByteString moduleDirectory = tree.root + "a\\b\\c\\d\\ghost\\";
    MakeModuleDirectory(moduleDirectory, {{"shiori.dll", "@journal_needs_dependency.dll"}});
    if (directory != nullptr) CopyModule("dependency\\journal_dependency.dll", tree.root + directory + "journal_dependency.dll");
    const ToolRun run = RunTool(Quoted(moduleDirectory), tree.root);
    EXPECT_EQ(run.out, directory != nullptr ? kUrl : "");
  }
}

TEST_F(ModuleBlocksTest, HundredMebibyteDescriptor) {
  CopyModule("journal_module.dll", moduleDirectory + "engine.dll");
  WriteBytes(moduleDirectory + "descript.txt", "shiori,engine.dll\r\n" + ByteString(100 << 20, 'x'));
  const ToolRun run = RunTool(moduleDirectory, tree.root);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.out, kUrl);
  EXPECT_EQ(JournalSummary(moduleDirectory), std::make_pair(kFullRun, "engine.dll"s));
}

}  // namespace
