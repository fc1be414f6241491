#include "shiori/load_failure.h"

#include "common/trace.h"
#include "common/win32.h"
#include "shiori/module_path.h"

namespace {

bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The loader gives one code for a module file it cannot find and for a DLL
// the module needs that it cannot find; what is at the path tells them apart.
// Sets file to the file the loader took, when it is there.
ByteString NotFoundHint(const char* path, ByteString& file) {
  const DWORD attributes = GetFileAttributesA(path);
  if (IsDirectory(attributes)) return "the path is a directory, not a module file";
  if (LoaderAddsDllExtension(path, AnsiCodePageLeadBytes())) {
    const ByteString withExtension = ByteString(path) + ".dll";
    if (GetFileAttributesA(withExtension.c_str()) == INVALID_FILE_ATTRIBUTES) {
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
  static_cast<void>(searchBeside);
}
