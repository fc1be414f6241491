#include "text/read_whole_file.h"

#include <string>

#include "common/trace.h"
#include "common/win32.h"
#include "text/module_file.h"
#include "text/split.h"

ByteString ReadWholeFile(const ByteString& path) {
  // Others may keep reading; a file someone is writing to is not read at all.
  const UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    if (Tracing()) Trace("cannot open " + Printable(path.c_str()) + ": " + SystemError(GetLastError()));
    return {};
  }

  // Low 32 bits only. INVALID_FILE_SIZE is also a real size, so only the
  // error code tells a failure from a file of 4 GiB - 1 bytes.
  const DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    if (Tracing()) Trace("cannot size " + Printable(path.c_str()) + ": " + SystemError(GetLastError()));
    return {};
  }

  const UniqueGlobal block(GlobalAlloc(GMEM_ZEROINIT, size));
  if (!block) {
    if (Tracing()) Trace("no memory for the " + std::to_string(size) + " bytes of " + Printable(path.c_str()));
    return {};
  }
  // A short read is not noticed: what it did not deliver stays zero bytes.
  DWORD bytesRead = 0;
  ReadFile(file.get(), block.get(), size, &bytesRead, nullptr);
  if (Tracing()) {
    Trace("read " + Printable(path.c_str()) + ": " + (size == 0 ? ByteString("empty") : std::to_string(size) + " bytes") +
          (bytesRead < size ? " (only " + std::to_string(bytesRead) + " delivered, the rest reads as zero bytes)"
                            : ByteString()));
  }
  return ByteString(static_cast<const char*>(block.get()), size);
}

namespace {

void TraceChoice(ByteView aliasText, ByteView descriptText, const ModuleFileChoice& choice,
                 const ByteString& moduleFile) {
  using Decider = ModuleFileChoice::Decider;
  if (choice.decider == Decider::kNeither) {
    Trace("alias.txt and descript.txt are both empty or unreadable: the module file stays " +
          Printable(moduleFile));
    return;
  }
  const bool alias = choice.decider == Decider::kAlias;
  const ByteView text = alias ? aliasText : descriptText;
  ByteString line = alias ? "alias.txt decides (descript.txt is not consulted)"
                          : "alias.txt is empty or unreadable, so descript.txt decides";
  if (choice.named && moduleFile.empty()) {
    line += ": its shiori entry is empty, so the module path is the module directory alone";
  } else if (choice.named) {
    line += ": shiori entry " + Printable(moduleFile);
  } else {
    line += ", and it has no shiori entry (a line \"shiori,<file>\"): the module file stays " + Printable(moduleFile);
  }
  if (HasOnlyLfLineEnds(text)) line += "; its lines end in LF alone, so it reads as one line";
  Trace(line);
}

}  // namespace

void SelectModuleFile(const ByteString& moduleDirectory, ByteString& moduleFile) {
  // Both files are read before either is looked at.
  const ByteString aliasText = ReadWholeFile(moduleDirectory + "alias.txt");
  const ByteString descriptText = ReadWholeFile(moduleDirectory + "descript.txt");
  const ModuleFileChoice choice = ChooseModuleFile(aliasText, descriptText, moduleFile);
  if (Tracing()) TraceChoice(aliasText, descriptText, choice, moduleFile);
}
