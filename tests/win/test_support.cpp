/*
 * Helpers for the Windows tests: locating the build directory, byte-exact file reads and writes,
 * directory creation, and temporary trees that are removed with their holder. They also parse the
 * journal module's journal.txt and start homeurl.exe as a child with redirected streams. Helpers
 * that ASSERT record the failure and return from themselves only, so the calling test goes on.
 * RunTool writes the child's streams into its own TempTree and reads them back with ReadBytes.
 * ExpectSameRunTraced repeats a run through RunTool, checks it with ExpectTraceExplains, and
 * compares the journals.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

// The name is cut after its last backslash, keeping that backslash. A name with no backslash gives
// npos + 1 = 0 and so an empty string.
ByteString BuildDirectory() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  ByteString directory(path, length);
  return directory.erase(directory.find_last_of('\\') + 1);
}

// GetCurrentDirectoryA returns the size it needs when the buffer is too small, and 0 on failure;
// both cases give an empty string.
ByteString CurrentDirectory() {
  char path[MAX_PATH * 4];
  const DWORD length = GetCurrentDirectoryA(sizeof path, path);
  return ByteString(path, length < sizeof path ? length : 0);
}

// CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while writing. The
// size is cast to DWORD, so one write covers the whole view.
void WriteBytes(const ByteString& path, ByteView bytes) {
  const UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << path;
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

// Write sharing lets a file still held open for writing be read. A missing file and an empty file
// both read as empty. The loop stops at end of file (got 0) or on a read error.
ByteString ReadBytes(const ByteString& path) {
  const UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  ByteString bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return bytes;
}

void MakeDirectory(const ByteString& path) {
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path << " error " << GetLastError();
}

void CopyModule(const char* module, const ByteString& path) {
  ASSERT_TRUE(CopyFileA((BuildDirectory() + module).c_str(), path.c_str(), FALSE))
      << module << " -> " << path << " error " << GetLastError();
}

// A DBCS lead byte skips its trail byte, so a 0x5C trail is not taken as a separator. at > 2 skips
// the drive root's backslash in "C:\". Errors, such as an existing directory, are ignored. Only
// prefixes ending before a backslash are created, so the last name is made only when path ends
// with one.
void MakeDirectories(const ByteString& path) {
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[at]))) {
      ++at;
    } else if (path[at] == '\\' && at > 2) {
      CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    }
  }
  ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
}

// trailing counts the closing backslashes. For a\b\, the last non-backslash is at 2 of 4, giving
// 4-2-1=1, so one more is added. An empty argument gives 0 - npos - 1 = 0, which is "".
ByteString Quoted(const ByteString& argument) {
  const std::size_t trailing = argument.size() - argument.find_last_not_of('\\') - 1;
  return ByteString("\"").append(argument).append(trailing, '\\').append("\"");
}

// answer.bin is written before the files, so a row named answer.bin replaces kAnswer. Directory
// rows use MakeDirectory, so a parent row must come before its children.
void MakeModuleDirectory(const ByteString& directory, const std::vector<File>& files) {
  MakeDirectories(directory);
  WriteBytes(directory + "answer.bin", kAnswer);
  for (const File& file : files) {
    if (file.name.back() == '\\') {
      MakeDirectory(directory + file.name);
    } else if (file.content.starts_with('@')) {
      CopyModule(file.content.c_str() + 1, directory + file.name);
    } else {
      WriteBytes(directory + file.name, file.content);
    }
  }
}

namespace {

// directory must end with a backslash. The read-only attribute is cleared so DeleteFileA can
// remove the file. Every error is ignored, so a missing directory is a no-op.
void RemoveTree(const ByteString& directory) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((directory + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const ByteString name = found.cFileName;
      if (name == "." || name == "..") continue;
      const ByteString path = directory + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + "\\");
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(directory.c_str());
}

}  // namespace

// The process id and the counter give each TempTree in this run its own name. A tree left by an
// earlier process with the same id is removed first. If the drive root refuses the directory, the
// same name is used under the temporary directory itself.
TempTree::TempTree() {
  static std::atomic<int> counter{0};
  // At the root of the temporary directory's drive, so that a path below it
  // can be short enough to climb fewer than five names.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  root = ByteString(temp, 3) + "homeurl-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(counter++) + "\\";
  RemoveTree(root);
  if (!CreateDirectoryA(root.c_str(), nullptr)) {
    root = ByteString(temp) + root.substr(3);
    CreateDirectoryA(root.c_str(), nullptr);
  }
}

TempTree::~TempTree() { RemoveTree(root); }

// Lines are split on '\n' alone, so a '\r' stays in the line. A last line without '\n' is kept,
// and a final '\n' adds no empty line. A missing journal gives no lines.
std::vector<ByteString> JournalLines(const ByteString& directory) {
  std::vector<ByteString> lines;
  const ByteString journal = ReadBytes(directory + "journal.txt");
  for (std::size_t start = 0; start < journal.size();) {
    const std::size_t end = journal.find('\n', start);
    lines.push_back(journal.substr(start, end - start));
    if (end == ByteString::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<ByteString> JournalEntries(const ByteString& directory, ByteView word) {
  std::vector<ByteString> entries;
  for (const ByteString& line : JournalLines(directory)) {
    // word must be followed by a space, so "load" matches neither "loadx ..." nor a bare "load".
    if (line.compare(0, word.size(), word) == 0 && line.size() > word.size() && line[word.size()] == ' ') {
      entries.push_back(line);
    }
  }
  return entries;
}

// The leading space in key keeps "cwd" from matching "xcwd=". For "load cwd=C:\a b x=1", the space
// after C:\a is followed by "b " rather than letters then '=', so the search goes on to " x=" and
// the value is "C:\a b".
ByteString JournalField(const ByteString& line, ByteView name) {
  const ByteString key = ByteString(" ").append(name).append("=");
  const std::size_t found = line.find(key);
  if (found == ByteString::npos) return {};
  const std::size_t start = found + key.size();
  std::size_t end = line.find(' ', start);
  for (; end != ByteString::npos; end = line.find(' ', end + 1)) {
    std::size_t at = end + 1;
    while (at < line.size() && line[at] >= 'a' && line[at] <= 'z') ++at;
    if (at > end + 1 && at < line.size() && line[at] == '=') break;
  }
  return line.substr(start, end - start);  // npos - start still runs to the end
}

// Two lowercase digits per byte, high nibble first: 0x0A gives "0a".
ByteString Hex(ByteView bytes) {
  static const char kDigits[] = "0123456789abcdef";
  ByteString hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

ToolRun RunTool(ByteView arguments, const ByteString& workingDirectory, const ByteString& trace) {
  ToolRun run;
  // The outputs live in a tree of their own, removed on return after they are read.
  const TempTree outputs;
  const ByteString outPath = outputs.root + "out.bin";
  const ByteString errPath = outputs.root + "err.bin";
  {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const UniqueFile out(CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const UniqueFile err(CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The handles are closed at the end of this block, before the files are read back.
    EXPECT_TRUE(out && err);

    // Standard input is a pipe nobody writes to or closes while the tool
    // runs, as in a script's pipeline: whatever reads it would wait.
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    EXPECT_TRUE(CreatePipe(&inputRead, &inputWrite, &inherit, 0));
    const UniqueHandle input(inputRead);
    const UniqueHandle held(inputWrite);
    // Only the read end is inherited. This process keeps the write end open until the block ends,
    // so a read by the child waits rather than seeing end of file.
    SetHandleInformation(held.get(), HANDLE_FLAG_INHERIT, 0);

    ByteString commandLine = ByteString("\"").append(BuildDirectory()).append("homeurl.exe\"");
    // arguments are appended verbatim after one space; quoting is the caller's, for example with
    // Quoted.
    if (!arguments.empty()) commandLine.append(" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    // The child inherits the variable; a developer's own setting must not leak in.
    SetEnvironmentVariableA("HOMEURL_TRACE", trace.empty() ? nullptr : trace.c_str());
    // Wine now and then loses a new process before it has run any of its
    // code and reports error 1359 (seen on a busy single core): that start
    // is tried again, said in the log. Any other error fails the test.
    BOOL started = FALSE;
    DWORD error = 0;
    // Up to three attempts, and only ERROR_INTERNAL_ERROR leads to another one. The variable is
    // cleared afterwards whether the start succeeded or not.
    for (int attempt = 1; attempt <= 3; ++attempt) {
      started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               workingDirectory.c_str(), &startup, &process);
      error = started ? 0 : GetLastError();
      if (error != ERROR_INTERNAL_ERROR) break;
      std::printf("note: starting %s failed with error 1359 (attempt %d)\n", commandLine.c_str(), attempt);
    }
    SetEnvironmentVariableA("HOMEURL_TRACE", nullptr);
    if (!started) {
      ADD_FAILURE() << "cannot start " << commandLine << " error " << error;
      // A failed start returns exit code 0 with empty out and err, alongside the recorded failure.
      return run;
    }
    // A hung run fails its test instead of holding up the whole suite.
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
      // A run that is not finished after 60 s is killed with exit code 259, which
      // GetExitCodeProcess then reports.
      TerminateProcess(process.hProcess, 259);
      ADD_FAILURE() << "still running after a minute: " << commandLine;
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.out = ReadBytes(outPath);
  run.err = ReadBytes(errPath);
  return run;
}

void ExpectTraceExplains(const ToolRun& off, const ToolRun& on, ByteView phrase) {
  EXPECT_EQ(on.exitCode, off.exitCode);
  EXPECT_TRUE(on.out == off.out) << "the trace changed standard output";
  ByteString untraced;
  ByteString lastTraceLine;
  bool explained = false;
  // Lines keep their CRLF, and a last line without one is kept as it is. Lines starting "homeurl:
  // " count as trace; the rest, joined, must equal the untraced standard error byte for byte.
  for (std::size_t start = 0; start < on.err.size();) {
    std::size_t end = on.err.find("\r\n", start);
    end = end == ByteString::npos ? on.err.size() : end + 2;
    const ByteString line = on.err.substr(start, end - start);
    if (line.starts_with("homeurl: ")) {
      lastTraceLine = line;
      explained = explained || line.find(phrase) != ByteString::npos;
    } else {
      untraced += line;
    }
    start = end;
  }
  EXPECT_EQ(untraced, off.err);
  // The last trace line must be exactly the status, for example "homeurl: exit status 1\r\n".
  EXPECT_EQ(lastTraceLine, "homeurl: exit status " + std::to_string(off.exitCode) + "\r\n");
  EXPECT_TRUE(explained) << "no line says \"" << phrase << "\" in\n" << on.err;
}

void ExpectSameRunTraced(const ToolRun& untraced, ByteView arguments, const ByteString& workingDirectory,
                         const ByteString& moduleDirectory, ByteView phrase) {
  const ByteString journal = moduleDirectory + "journal.txt";
  // The untraced journal is saved and deleted, so the traced run's module writes a fresh one to
  // compare byte for byte. No journal on either side compares as empty.
  const ByteString untracedJournal = ReadBytes(journal);
  DeleteFileA(journal.c_str());
  ExpectTraceExplains(untraced, RunTool(arguments, workingDirectory, "1"), phrase);
  EXPECT_TRUE(ReadBytes(journal) == untracedJournal) << "the trace changed what the module saw";
}
