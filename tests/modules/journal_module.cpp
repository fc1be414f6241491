// A SHIORI module for tests. It takes its behaviour from files beside it and
// appends every call it gets, with the exact bytes of every block, to
// "journal.txt" beside it. load, request and unload end their line with the C
// runtime locale in force when they were called (it is shared with the tool).
//   load-result.txt   what load returns (default 1)
//   answer.bin        the answer's bytes (default none: an empty block)
//   answer-length.txt the answer length reported instead of the real one
//   answer-block.txt  "null": answer with a null block
//   load-chdir.txt    a directory load switches the process to
//   load-locale.txt   a C runtime locale load selects
//   keep-blocks.txt   load and request keep the blocks they are given instead
//                     of freeing them; unload describes each again on a "kept"
//                     line, then frees it
//   check-answer.txt  when the module is released, an "answer" line says
//                     whether the block it answered with is still live
//   request-crash.txt request faults (writes through a null pointer)
//   journal-path.txt  the file to append the journal to instead
//   write.txt         lines "WHEN HOW STREAM": the module writes "WHEN HOW"
//                     and a line end to STREAM ("out" or "err") WHEN it is
//                     attached, in load, request or unload, detached by
//                     FreeLibrary, or at "exit" (it then pins itself, so that
//                     it is detached as the process ends). HOW: "crt" through
//                     the C runtime it shares with the tool, "fd" through the
//                     runtime's descriptor, "handle" through the process's
//                     standard handle, "cached" through the handle it found
//                     when attached, as a runtime of its own would
//   read-input.txt    load reads standard input through the C runtime and
//                     through the standard handle, and journals what it got
// Built without one export (OMIT_LOAD, OMIT_UNLOAD, OMIT_REQUEST) it stands in
// for a broken module; built with NEEDS_DEPENDENCY it imports from
// journal_dependency.dll, which the tests leave out, so it cannot load.

#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef NEEDS_DEPENDENCY
extern "C" __declspec(dllimport) int journal_dependency();
#endif

namespace {

std::string moduleDirectory;

std::string ReadFileBytes(const std::string& name, bool* found = nullptr) {
  std::string bytes;
  FILE* file = std::fopen((moduleDirectory + name).c_str(), "rb");
  if (found != nullptr) *found = file != nullptr;
  if (file == nullptr) return bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

std::string CurrentDirectory() {
  char buffer[MAX_PATH * 4];
  const DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
  return std::string(buffer, length < sizeof buffer ? length : 0);
}

std::string Hex(const void* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

void Journal(const std::string& line) {
  const std::string path = ReadFileBytes("journal-path.txt");
  FILE* file = std::fopen((path.empty() ? moduleDirectory + "journal.txt" : path).c_str(), "ab");
  if (file == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file);
  std::fputc('\n', file);
  std::fclose(file);
}

// The last field of a call's line: what setlocale reports for all categories.
std::string LocaleField() {
  const char* locale = std::setlocale(LC_ALL, nullptr);
  return std::string(" locale=") + (locale != nullptr ? locale : "");
}

// A block handed over: its length argument, the block's own size, its bytes.
std::string DescribeBlock(HGLOBAL block, long length) {
  const SIZE_T size = block != nullptr ? GlobalSize(block) : 0;
  const std::size_t shown = static_cast<std::size_t>(length) < size ? static_cast<std::size_t>(length) : size;
  return " length=" + std::to_string(length) + " size=" + std::to_string(size) +
         " bytes=" + Hex(block, block != nullptr ? shown : 0);
}

// A block the tool handed over, kept by keep-blocks.txt until unload.
struct KeptBlock {
  std::string call;
  HGLOBAL block;
  long length;
};
std::vector<KeptBlock> keptBlocks;

// Frees a block handed over, or keeps it when keep-blocks.txt says so.
void TakeBlock(const char* call, HGLOBAL block, long length) {
  bool keep = false;
  ReadFileBytes("keep-blocks.txt", &keep);
  if (keep) {
    keptBlocks.push_back({call, block, length});
  } else {
    GlobalFree(block);
  }
}

// Describes each kept block as it is now on a "kept" line, then frees it. The
// build without unload has no caller.
[[maybe_unused]] void ReleaseKeptBlocks() {
  for (const KeptBlock& kept : keptBlocks) {
    Journal("kept " + kept.call + DescribeBlock(kept.block, kept.length));
    GlobalFree(kept.block);
  }
  keptBlocks.clear();
}

// The standard handles as they were when the module was attached.
HANDLE attachedOut = nullptr;
HANDLE attachedErr = nullptr;

// Writes what write.txt asks for at this moment.
void WriteAsTold(const std::string& when) {
  const std::string lines = ReadFileBytes("write.txt");
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    char at[16] = "";
    char how[16] = "";
    char stream[16] = "";
    const std::string line = lines.substr(start, end - start);
    start = end + 1;
    if (std::sscanf(line.c_str(), "%15s %15s %15s", at, how, stream) != 3 || when != at) continue;
    const bool out = std::string(stream) == "out";
    const std::string text = when + " " + how;
    // The runtime's text mode adds the CR that a handle is given.
    if (std::string(how) == "crt") {
      std::fputs((text + "\n").c_str(), out ? stdout : stderr);
    } else if (std::string(how) == "fd") {
      _write(out ? 1 : 2, (text + "\n").data(), static_cast<unsigned>(text.size() + 1));
    } else {
      const HANDLE handle = std::string(how) == "cached"   ? (out ? attachedOut : attachedErr)
                            : GetStdHandle(out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
      const std::string bytes = text + "\r\n";
      DWORD written = 0;
      WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
  }
}

// What reading standard input gives: the runtime's first character (-1 at
// its end), and whether ReadFile on the standard handle succeeded, with how
// many bytes.
[[maybe_unused]] void ReadStandardInput() {
  const int first = std::fgetc(stdin);
  char byte = 0;
  DWORD got = 0;
  const BOOL read = ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr);
  Journal("read crt=" + std::to_string(first) + " handle=" + (read ? "ok" : "failed") + " got=" + std::to_string(got));
}

// The block request last answered with and the bytes it held then.
HGLOBAL answerBlock = nullptr;
std::string answerBytes;

// Whether the answer block is still the block we handed out. A freed block
// fails the heap's check; one reused since then has another size or bytes.
bool AnswerBlockIsLive() {
  if (!HeapValidate(GetProcessHeap(), 0, answerBlock)) return false;
  return GlobalSize(answerBlock) == answerBytes.size() &&
         std::memcmp(answerBlock, answerBytes.data(), answerBytes.size()) == 0;
}

}  // namespace

// cppcheck-suppress constParameter ; DllMain's signature is fixed by Windows
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(instance, path, sizeof path);
    moduleDirectory.assign(path, length);
    moduleDirectory.erase(moduleDirectory.find_last_of('\\') + 1);
    Journal("attach path=" + std::string(path, length) + " acp=" + std::to_string(GetACP()) +
            " errormode=" + std::to_string(GetErrorMode()) + " cwd=" + CurrentDirectory());
    attachedOut = GetStdHandle(STD_OUTPUT_HANDLE);
    attachedErr = GetStdHandle(STD_ERROR_HANDLE);
    if (ReadFileBytes("write.txt").find("exit ") != std::string::npos) {
      HMODULE pinned = nullptr;
      GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, path, &pinned);
    }
    WriteAsTold("attach");
  } else if (reason == DLL_PROCESS_DETACH) {
    WriteAsTold(reserved == nullptr ? "detach" : "exit");
    bool check = false;
    ReadFileBytes("check-answer.txt", &check);
    if (check && answerBlock != nullptr) {
      Journal(std::string("answer ") + (AnswerBlockIsLive() ? "live" : "freed"));
    }
    // A null reserved means FreeLibrary, anything else the process ending.
    Journal(std::string("detach ") + (reserved == nullptr ? "freelibrary" : "exit") +
            " cwd=" + CurrentDirectory());
  }
  return TRUE;
}

extern "C" {

#ifndef OMIT_LOAD
__declspec(dllexport) int __cdecl load(HGLOBAL directory, long length) {
  Journal("load cwd=" + CurrentDirectory() + DescribeBlock(directory, length) + LocaleField());
  TakeBlock("load", directory, length);
  WriteAsTold("load");
  bool read = false;
  ReadFileBytes("read-input.txt", &read);
  if (read) ReadStandardInput();
#ifdef NEEDS_DEPENDENCY
  journal_dependency();
#endif
  const std::string chdir = ReadFileBytes("load-chdir.txt");
  if (!chdir.empty()) SetCurrentDirectoryA(chdir.c_str());
  bool haveLocale = false;
  const std::string locale = ReadFileBytes("load-locale.txt", &haveLocale);
  if (haveLocale) std::setlocale(LC_ALL, locale.c_str());
  bool haveResult = false;
  const std::string result = ReadFileBytes("load-result.txt", &haveResult);
  return haveResult ? static_cast<int>(std::strtol(result.c_str(), nullptr, 10)) : 1;
}
#endif

#ifndef OMIT_UNLOAD
__declspec(dllexport) int __cdecl unload() {
  Journal("unload cwd=" + CurrentDirectory() + LocaleField());
  WriteAsTold("unload");
  ReleaseKeptBlocks();
  return 1;
}
#endif

#ifndef OMIT_REQUEST
__declspec(dllexport) HGLOBAL __cdecl request(HGLOBAL text, long* length) {
  Journal("request cwd=" + CurrentDirectory() + DescribeBlock(text, *length) + LocaleField());
  TakeBlock("request", text, *length);
  WriteAsTold("request");
  bool crash = false;
  ReadFileBytes("request-crash.txt", &crash);
  // The crash is the behaviour under test.
  // cppcheck-suppress nullPointer
  if (crash) *static_cast<volatile int*>(nullptr) = 0;  // NOLINT(clang-analyzer-core.NullDereference)
  const std::string answer = ReadFileBytes("answer.bin");
  bool haveLength = false;
  const std::string reported = ReadFileBytes("answer-length.txt", &haveLength);
  *length = haveLength ? std::strtol(reported.c_str(), nullptr, 10) : static_cast<long>(answer.size());
  if (ReadFileBytes("answer-block.txt") == "null") return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, answer.size());
  if (block != nullptr) CopyMemory(block, answer.data(), answer.size());
  answerBlock = block;
  answerBytes = answer;
  return block;
}
#endif

}  // extern "C"
