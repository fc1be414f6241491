// Whole traces of representative runs of the real homeurl.exe: what a person
// reads when a ghost prints nothing. The trace and the journal module's
// journal go to one file, so the module's calls stand between the trace's
// lines in the order they happened, cut to their name: "[module] load".

#include <gtest/gtest.h>

#include <algorithm>

#include "common/trace.h"
#include "test_support.h"
#include "tests/case_name.h"

namespace {

// Stand-ins in an expected trace:
//   {root}     the test's temporary directory, without its closing backslash
//   {bits}     32 or 64, as this build's homeurl.exe
//   {needs}    the bytes GetCurrentDirectoryA asks for the start directory
//   {message}  the system's message for an error. Wine and Windows word it
//              differently; it must be there, and in English (a localised
//              one would show as \xNN escapes).
constexpr ByteView kMessage = "{message}";

struct TraceCase {
  const char* name;
  UINT codePage;  // 0: any
  ByteString start;      // the working directory below {root}\, or "" for {root}
  ByteString argument;   // as typed; {root} as above
  ByteString directory;  // the module directory below {root}\, with its closing backslash
  std::vector<File> files;
  ByteString expected;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

ByteString Replaced(ByteString text, ByteView stand, ByteView by) {
  for (std::size_t at = text.find(stand); at != ByteString::npos; at = text.find(stand, at + by.size())) {
    text.replace(at, stand.size(), by);
  }
  return text;
}

// Three names of 45 kana each: under code page 932 a start directory too long
// for the tool's 260-byte buffer, while its UTF-16 form still fits a path.
ByteString KanaDirectory() {
  ByteString name;
  for (int i = 0; i < 45; ++i) name += "\x82\xA0";
  return name + "\\" + name + "\\" + name;
}


// How a run of "ghost" from {root} begins when ghost\ holds no descriptor files.
const ByteString kNoDescriptors = R"(homeurl: argument: ghost
homeurl: start directory: {root}
homeurl: module directory: {root}\ghost\ (no drive letter: start directory + \ + argument + \)
homeurl: cannot open {root}\ghost\alias.txt: error 2 ({message})
homeurl: cannot open {root}\ghost\descript.txt: error 2 ({message})
homeurl: alias.txt and descript.txt are both empty or unreadable: the module file stays shiori.dll
homeurl: loading {root}\ghost\shiori.dll
)";

// A module that loaded and was asked, up to its answer.
const ByteString kAsked = R"([module] attach
[module] load
homeurl: load returned 1: initialised
[module] request
)";

// The module shut down and released, in this order.
const ByteString kReleased = R"([module] unload
homeurl: unload called
[module] detach freelibrary
homeurl: library released
)";

// How a run from {root} ends.
const ByteString kRestored = R"(homeurl: working directory restored to {root}
homeurl: exit status 0
)";

const TraceCase kTraceCases[] = {
    {"ClimbsToTheBaseAndComesBack", 0, "", R"({root}\a\b\c\d\ghost\)", "a\\b\\c\\d\\ghost\\",
     {{"descript.txt", "shiori,engine.dll\r\n"}, {"engine.dll", "@journal_module.dll"}},
     R"(homeurl: argument: {root}\a\b\c\d\ghost\
homeurl: start directory: {root}
homeurl: module directory: {root}\a\b\c\d\ghost\ (a drive-letter path, used as it stands)
homeurl: base directory: {root}\a (the argument cut five times at a backslash)
homeurl: working directory changed to the base directory
homeurl: cannot open {root}\a\b\c\d\ghost\alias.txt: error 2 ({message})
homeurl: read {root}\a\b\c\d\ghost\descript.txt: 19 bytes
homeurl: alias.txt is empty or unreadable, so descript.txt decides: shiori entry engine.dll
homeurl: loading {root}\a\b\c\d\ghost\engine.dll
[module] attach
[module] load
homeurl: load returned 1: initialised
[module] request
homeurl: answer: 55 bytes, first line SHIORI/2.5 200 OK
homeurl: String value: http://example.org/home/
[module] unload
homeurl: unload called
[module] detach freelibrary
homeurl: library released
)" + kRestored},

    {"NoDescriptorFilesAndNoModule", 0, "", "ghost", "ghost\\", {},
     kNoDescriptors + R"(homeurl: LoadLibraryExA failed: error 126 ({message}): there is no module file at that path
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"AliasWithoutShioriEntry", 0, "", "ghost", "ghost\\",
     {{"alias.txt", "name,x\r\n"}, {"descript.txt", "shiori,engine.dll\r\n"}, {"engine.dll", "@journal_module.dll"}},
     R"(homeurl: argument: ghost
homeurl: start directory: {root}
homeurl: module directory: {root}\ghost\ (no drive letter: start directory + \ + argument + \)
homeurl: read {root}\ghost\alias.txt: 8 bytes
homeurl: read {root}\ghost\descript.txt: 19 bytes
homeurl: alias.txt decides (descript.txt is not consulted), and it has no shiori entry (a line "shiori,<file>"): the module file stays shiori.dll
homeurl: loading {root}\ghost\shiori.dll
homeurl: LoadLibraryExA failed: error 126 ({message}): there is no module file at that path
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"DependencyMissing", 0, "", "ghost", "ghost\\", {{"shiori.dll", "@journal_needs_dependency.dll"}},
     kNoDescriptors + R"(homeurl: LoadLibraryExA failed: error 126 ({message}): the module file is there, so a DLL it needs was not found
homeurl: the module imports journal_dependency.dll, which is neither beside the module nor in the system directories, the working directory or on PATH
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"DependencyOfDependencyMissing", 0, "", "ghost", "ghost\\",
     {{"shiori.dll", "@journal_needs_dependency.dll"}, {"journal_dependency.dll", "@dependency\\journal_dependency_deep.dll"}},
     kNoDescriptors + R"(homeurl: LoadLibraryExA failed: error 126 ({message}): the module file is there, so a DLL it needs was not found
homeurl: {root}\ghost\journal_dependency.dll imports journal_deeper.dll, which is neither beside the module nor in the system directories, the working directory or on PATH
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"NameWithoutExtension", 0, "", "ghost", "ghost\\", {{"descript.txt", "shiori,engine\r\n"}, {"engine", "@journal_module.dll"}},
     R"(homeurl: argument: ghost
homeurl: start directory: {root}
homeurl: module directory: {root}\ghost\ (no drive letter: start directory + \ + argument + \)
homeurl: cannot open {root}\ghost\alias.txt: error 2 ({message})
homeurl: read {root}\ghost\descript.txt: 15 bytes
homeurl: alias.txt is empty or unreadable, so descript.txt decides: shiori entry engine
homeurl: loading {root}\ghost\engine
homeurl: LoadLibraryExA failed: error 126 ({message}): the file name has no extension, so the loader looked for {root}\ghost\engine.dll, and there is no such file
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"OtherArchitecture", 0, "", "ghost", "ghost\\", {{"shiori.dll", "@journal_foreign.dll"}},
     kNoDescriptors + R"(homeurl: LoadLibraryExA failed: error 193 ({message}): not a module for this architecture, or no DLL at all: this homeurl.exe is {bits}-bit and loads {bits}-bit modules only
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
)" + kRestored},

    {"MissingExport", 0, "", "ghost", "ghost\\", {{"shiori.dll", "@journal_no_request.dll"}},
     kNoDescriptors + R"([module] attach
homeurl: the module has no export "request"
homeurl: not a SHIORI module: load is not called
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
[module] detach freelibrary
homeurl: library released
)" + kRestored},

    {"LoadReturnsZero", 0, "", "ghost", "ghost\\", {kModule, {"load-result.txt", "0"}},
     kNoDescriptors + R"([module] attach
[module] load
homeurl: load returned 0, not 1: the module is not initialised, is sent no request and is not unloaded
homeurl: no request sent: the module is not initialised
homeurl: the answer is empty: nothing printed
[module] detach freelibrary
homeurl: library released
)" + kRestored},

    {"Shiori3Answer", 0, "", "ghost", "ghost\\",
     {kModule, {"answer.bin", "SHIORI/3.0 200 OK\r\nValue: http://example.org/home/\r\n\r\n"}},
     kNoDescriptors + kAsked + R"(homeurl: answer: 54 bytes, first line SHIORI/3.0 200 OK
homeurl: the answer has neither a String nor a Word line: nothing printed; the module answered in SHIORI/3.0, and this tool asks in SHIORI/2.5
)" + kReleased + kRestored},

    {"NullAnswer", 0, "", "ghost", "ghost\\", {kModule, {"answer-block.txt", "null"}, {"answer-length.txt", "40"}},
     kNoDescriptors + kAsked + R"(homeurl: request returned a null block with length 40: the answer is empty
homeurl: the answer is empty: nothing printed
)" + kReleased + kRestored},

    {"LengthPastTheBlock", 0, "", "ghost", "ghost\\", {kModule, {"answer-length.txt", "1000000"}},
     kNoDescriptors + kAsked + R"(homeurl: request reported 1000000 bytes in a block of 55: only the block is read
homeurl: answer: 55 bytes, first line SHIORI/2.5 200 OK
homeurl: String value: http://example.org/home/
)" + kReleased + kRestored},

    // What the module writes is counted up to its release; at exit it is
    // gone, and no line speaks of it. Pinned, it is detached only at exit.
    {"ModuleWritesToItsStreams", 0, "", "ghost", "ghost\\",
     {kModule, {"write.txt", "load crt out\r\nrequest handle err\r\nexit handle out\r\n"}},
     kNoDescriptors + kAsked + R"(homeurl: answer: 55 bytes, first line SHIORI/2.5 200 OK
homeurl: String value: http://example.org/home/
[module] unload
homeurl: unload called
homeurl: library released
homeurl: the module wrote 10 bytes to standard output, kept out of the tool's own; first line: load crt
homeurl: the module wrote 16 bytes to standard error, kept out of the tool's own; first line: request handle
)" + kRestored + "[module] detach exit\n"},

    {"NoStartDirectory", 932, KanaDirectory(), "mod", KanaDirectory() + "\\mod\\", {kModule},
     R"(homeurl: argument: mod
homeurl: no start directory: it needs {needs} bytes, more than the buffer's 260; a relative argument is taken from "." and nothing is restored
homeurl: module directory: .\mod\ (no drive letter: start directory + \ + argument + \)
homeurl: cannot open .\mod\alias.txt: error 2 ({message})
homeurl: cannot open .\mod\descript.txt: error 2 ({message})
homeurl: alias.txt and descript.txt are both empty or unreadable: the module file stays shiori.dll
homeurl: loading .\mod\shiori.dll
)" + kAsked + R"(homeurl: answer: 55 bytes, first line SHIORI/2.5 200 OK
homeurl: String value: http://example.org/home/
)" + kReleased + "homeurl: exit status 0\n"},
};

// The lines of text, without their LF.
std::vector<ByteView> Lines(ByteView text) {
  std::vector<ByteView> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The trace file as a person reads it: the tool's lines (CR LF) as they are,
// the module's (LF) cut to the words before the first "name=value" field.
ByteString Rendered(ByteView file) {
  ByteString shown;
  for (const ByteView line : Lines(file)) {
    if (line.starts_with("homeurl: ") && line.ends_with('\r')) {
      shown.append(line.substr(0, line.size() - 1));
    } else {
      const std::size_t field = line.find('=');
      const std::size_t cut = field == ByteView::npos ? line.size() : line.rfind(' ', field);
      shown.append("[module] ").append(line.substr(0, cut));
    }
    shown += '\n';
  }
  return shown;
}

// An expected line with {message} in it matches any line that has something
// in its place, as long as no byte of it had to be escaped.
bool LineMatches(ByteView actual, ByteView expected) {
  const std::size_t hole = expected.find(kMessage);
  if (hole == ByteView::npos) return actual == expected;
  const ByteView before = expected.substr(0, hole);
  const ByteView after = expected.substr(hole + kMessage.size());
  if (actual.size() <= before.size() + after.size() || !actual.starts_with(before) || !actual.ends_with(after)) {
    return false;
  }
  const ByteView message = actual.substr(before.size(), actual.size() - before.size() - after.size());
  return message.find("\\x") == ByteView::npos;
}

void ExpectWholeTrace(const ByteString& actual, const ByteString& expected) {
  const std::vector<ByteView> got = Lines(actual);
  const std::vector<ByteView> want = Lines(expected);
  std::size_t line = 0;
  while (line < got.size() && line < want.size() && LineMatches(got[line], want[line])) ++line;
  if (line == got.size() && line == want.size()) return;
  ADD_FAILURE() << "the trace differs from line " << line + 1 << " on\n--- expected\n"
                << expected << "--- actual\n" << actual;
}

class WholeTraceTest : public testing::TestWithParam<TraceCase> {
 protected:
  TempTree tree;
};

TEST_P(WholeTraceTest, SaysWhatHappened) {
  const TraceCase& c = GetParam();
  if (c.codePage != 0 && c.codePage != GetACP()) GTEST_SKIP() << "needs code page " << c.codePage;
  const ByteString root = tree.root.substr(0, tree.root.size() - 1);
  const ByteString start = c.start.empty() ? root : tree.root + c.start;
  const ByteString moduleDirectory = tree.root + c.directory;
  const ByteString traceFile = tree.root + "trace.log";
  std::vector<File> files = c.files;
  files.push_back({"journal-path.txt", traceFile});
  MakeModuleDirectory(moduleDirectory, files);

  const ToolRun run = RunTool(Quoted(Replaced(c.argument, "{root}", root)), start, traceFile);

  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.err, "");
  ByteString expected = Replaced(c.expected, "{root}", Printable(root));
  expected = Replaced(expected, "{bits}", std::to_string(sizeof(void*) * 8));
  expected = Replaced(expected, "{needs}", std::to_string(start.size() + 1));
  ExpectWholeTrace(Rendered(ReadBytes(traceFile)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeTraceTest, testing::ValuesIn(kTraceCases), CaseName<TraceCase>);

}  // namespace
