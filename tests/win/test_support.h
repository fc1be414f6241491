#pragma once
// Files, directories and child processes for the Windows-side tests.

#include <vector>

#include "common/byte_string.h"
#include "common/win32.h"

// The directory of the running test executable, where the build puts
// homeurl.exe and the test modules; with its closing backslash.
ByteString BuildDirectory();
ByteString CurrentDirectory();

void WriteBytes(const ByteString& path, ByteView bytes);
ByteString ReadBytes(const ByteString& path);
void MakeDirectory(const ByteString& path);

// Copies a test module of the build, e.g. "journal_module.dll", to path.
void CopyModule(const char* module, const ByteString& path);

// Creates every directory along path, finding backslashes the way the ANSI
// code page does, so a double-byte name with 0x5C in it stays one name.
void MakeDirectories(const ByteString& path);

// Quotes an argument the way the runtime splits it back: backslashes right
// before the closing quote are doubled, or they would escape it.
ByteString Quoted(const ByteString& argument);

// What the journal module answers unless a row says otherwise.
inline const ByteString kUrl = "http://example.org/home/";
inline const ByteString kAnswer = "SHIORI/2.5 200 OK\r\nString: " + kUrl + "\r\n\r\n";

struct File {
  ByteString name;     // a closing backslash makes a directory
  ByteString content;  // "@name.dll": a copy of that test module
};
inline const File kModule{"shiori.dll", "@journal_module.dll"};

// Makes the module directory and its parents with kAnswer as the answer,
// then the files.
void MakeModuleDirectory(const ByteString& directory, const std::vector<File>& files);

// A fresh directory under the temporary directory, removed with all it holds
// when the holder goes. Its path ends with a backslash.
struct TempTree {
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ByteString root;
};

// The lines the journal module wrote in directory, in order.
std::vector<ByteString> JournalLines(const ByteString& directory);
// The journal's lines that start with word, e.g. "load".
std::vector<ByteString> JournalEntries(const ByteString& directory, ByteView word);
// The value of a journal line's field, e.g. "cwd": it runs to the next
// " name=" or to the line's end. Empty when the line has no such field.
ByteString JournalField(const ByteString& line, ByteView name);
ByteString Hex(ByteView bytes);

struct ToolRun {
  DWORD exitCode = 0;
  ByteString out;
  ByteString err;
};

// Runs homeurl.exe with the raw command-line text after its name, in
// workingDirectory, and collects the bytes it writes and its exit status.
// trace is what HOMEURL_TRACE is set to for it; empty leaves it unset.
ToolRun RunTool(ByteView arguments, const ByteString& workingDirectory, const ByteString& trace = {});

// The same run with the trace on must differ from it off only by the trace
// lines on standard error, the last of which gives the exit status; one of
// them holds phrase.
void ExpectTraceExplains(const ToolRun& off, const ToolRun& on, ByteView phrase);

// Runs the tool again as it ran for untraced, now with the trace on, and checks
// the two with ExpectTraceExplains; the journal module in moduleDirectory must
// also have seen exactly the same calls and blocks.
void ExpectSameRunTraced(const ToolRun& untraced, ByteView arguments, const ByteString& workingDirectory,
                         const ByteString& moduleDirectory, ByteView phrase);
