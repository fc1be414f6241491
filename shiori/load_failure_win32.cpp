#include "shiori/load_failure.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/trace.h"
#include "common/win32.h"
#include "shiori/module_path.h"
#include "shiori/pe_imports.h"

namespace {

struct ViewTraits {
  using Handle = const void*;
  static Handle Empty() noexcept { return nullptr; }
  static void Close(Handle view) noexcept { UnmapViewOfFile(view); }
};

// A whole file, mapped for reading: only the pages the import reader touches
// are read.
struct MappedFile {
  UniqueFile file;
  UniqueHandle mapping;
  UniqueResource<ViewTraits> view;
  ByteView bytes;
  DWORD error = NO_ERROR;
};

void Map(const ByteString& path, MappedFile& mapped) {
  mapped.file.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!mapped.file || !GetFileSizeEx(mapped.file.get(), &size)) {
    mapped.error = GetLastError();
    return;
  }
  // An empty file cannot be mapped, and an empty image imports nothing.
  if (size.QuadPart == 0 || static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) return;
  mapped.mapping.reset(CreateFileMappingA(mapped.file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (mapped.mapping) mapped.view.reset(MapViewOfFile(mapped.mapping.get(), FILE_MAP_READ, 0, 0, 0));
  if (!mapped.view) {
    mapped.error = GetLastError();
    return;
  }
  mapped.bytes = ByteView(static_cast<const char*>(mapped.view.get()), static_cast<std::size_t>(size.QuadPart));
}

bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const ByteString& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !IsDirectory(attributes);
}

ByteString Lower(ByteView text) {
  ByteString lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

ByteString SystemDirectory(UINT(WINAPI* get)(LPSTR, UINT)) {
  char buffer[MAX_PATH];
  const UINT length = get(buffer, MAX_PATH);
  return length > 0 && length < MAX_PATH ? ByteString(buffer, length) + "\\" : ByteString();
}

// Where the loader looks for the DLLs a module imports, in its order: the
// module's own directory (or homeurl.exe's, for the plain search), the system
// directory, the 16-bit system directory, the Windows directory, the working
// directory, then PATH. The system's own come second to fourth.
struct DllSearch {
  std::vector<ByteString> directories;  // each ready for a file name
  ByteView firstPlace;                  // the first directory, for a person

  bool IsSystemDirectory(std::size_t index) const { return index >= 1 && index <= 3; }
};

DllSearch SearchFor(const char* path, bool searchBeside) {
  DllSearch search;
  if (searchBeside) {
    search.directories.emplace_back(DirectoryPart(path, AnsiCodePageLeadBytes()));
    search.firstPlace = "beside the module";
  } else {
    char exe[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    search.directories.emplace_back(DirectoryPart(ByteView(exe, length < MAX_PATH ? length : 0),
                                                  AnsiCodePageLeadBytes()));
    search.firstPlace = "beside homeurl.exe";
  }
  const ByteString windows = SystemDirectory(GetWindowsDirectoryA);
  search.directories.push_back(SystemDirectory(GetSystemDirectoryA));
  search.directories.push_back(windows.empty() ? ByteString() : windows + "System\\");
  search.directories.push_back(windows);
  search.directories.emplace_back(".\\");
  const ByteString variable = EnvironmentValue("PATH");
  for (std::size_t start = 0; start < variable.size();) {
    const std::size_t end = std::min(variable.find(';', start), variable.size());
    // A doubled backslash, where the entry ends with one, is read as one.
    if (end > start) search.directories.push_back(variable.substr(start, end - start) + "\\");
    start = end + 1;
  }
  return search;
}

// Names each DLL that file imports and the search cannot find, then looks in
// turn at the imports of each it found outside the system's own directories.
class MissingDlls {
 public:
  MissingDlls(const char* path, bool searchBeside) : search_(SearchFor(path, searchBeside)) {}

  // Returns how many were not found, or nothing when the module's own import
  // table cannot be read.
  std::optional<int> Look(const ByteString& file, const ByteString& who);

 private:
  // Bounds the files read for a module whose DLLs import without end.
  static constexpr int kMostFiles = 64;

  DllSearch search_;
  std::vector<ByteString> seen_;  // lower-case names
  int files_ = 0;
  int missing_ = 0;
};

std::optional<int> MissingDlls::Look(const ByteString& file, const ByteString& who) {
  MappedFile mapped;
  Map(file, mapped);
  const std::optional<std::vector<ByteString>> imports =
      mapped.error == NO_ERROR ? ReadImportedDlls(mapped.bytes) : std::nullopt;
  ++files_;
  if (!imports) {
    Trace({"cannot read the DLLs ", who, " imports: ",
           mapped.error == NO_ERROR ? ByteString("no import table this tool can read") : SystemError(mapped.error)});
    return std::nullopt;
  }
  std::vector<ByteString> found;
  for (const ByteString& name : *imports) {
    const ByteString lower = Lower(name);
    if (std::find(seen_.begin(), seen_.end(), lower) != seen_.end()) continue;
    seen_.push_back(lower);
    // API sets are no files: the system resolves them. A DLL this process
    // already has is not looked for again.
    if (lower.starts_with("api-") || lower.starts_with("ext-") || GetModuleHandleA(name.c_str()) != nullptr) {
      continue;
    }
    std::size_t at = 0;
    while (at < search_.directories.size() &&
           (search_.directories[at].empty() || !IsFile(search_.directories[at] + name))) {
      ++at;
    }
    if (at == search_.directories.size()) {
      Trace({who, " imports ", Printable(name), ", which is neither ", search_.firstPlace,
             " nor in the system directories, the working directory or on PATH"});
      ++missing_;
    } else if (!search_.IsSystemDirectory(at)) {
      found.push_back(search_.directories[at] + name);
    }
  }
  for (const ByteString& dll : found) {
    if (files_ < kMostFiles) Look(dll, Printable(dll));
  }
  return missing_;
}

// The loader gives one code for a module file it cannot find and for a DLL
// the module needs that it cannot find; what is at the path tells them apart.
// Sets file to the file the loader took, when it is there.
ByteString NotFoundHint(const char* path, ByteString& file) {
  const DWORD attributes = GetFileAttributesA(path);
  if (IsDirectory(attributes)) return "the path is a directory, not a module file";
  if (LoaderAddsDllExtension(path, AnsiCodePageLeadBytes())) {
    const ByteString withExtension = ByteString(path) + ".dll";
    if (!IsFile(withExtension)) {
      return "the file name has no extension, so the loader looked for " + Printable(withExtension) +
             ", and there is no such file";
    }
    file = withExtension;
    return "the file name has no extension, so the loader took " + Printable(withExtension) +
           ", which is there, so a DLL it needs was not found";
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) return "there is no module file at that path";
  file = path;
  return "the module file is there, so a DLL it needs was not found";
}

ByteString Hint(DWORD error, const char* path, ByteString& file) {
  switch (error) {
    case ERROR_MOD_NOT_FOUND:
      return NotFoundHint(path, file);
    case ERROR_BAD_EXE_FORMAT:
      return sizeof(void*) == 4 ? "not a module for this architecture, or no DLL at all: "
                                  "this homeurl.exe is 32-bit and loads 32-bit modules only"
                                : "not a module for this architecture, or no DLL at all: "
                                  "this homeurl.exe is 64-bit and loads 64-bit modules only";
    case ERROR_PROC_NOT_FOUND:
      return "a DLL the module needs lacks a function the module imports from it";
    case ERROR_ACCESS_DENIED:
      return "the module file cannot be read, or is a directory";
    case ERROR_DLL_INIT_FAILED:
      return "the module's own start-up code failed";
    default:
      return {};
  }
}

}  // namespace

void TraceLoadFailure(unsigned long error, const char* path, bool searchBeside) {
  ByteString file;
  const ByteString hint = Hint(error, path, file);
  Trace({"LoadLibraryExA failed: ", SystemError(error), hint.empty() ? "" : ": ", hint});
  if (file.empty()) return;
  MissingDlls missing(path, searchBeside);
  if (missing.Look(file, "the module") == 0) {
    Trace({"every DLL the module imports, and every DLL those import, was found: one of them may not load"});
  }
}
