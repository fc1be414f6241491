/*
 * Reads files whole into byte strings and, from those, lets alias.txt and descript.txt choose the
 * module file, tracing each outcome when tracing is on. ReadWholeFile returns an empty string on
 * every failure, so to ChooseModuleFile an unreadable file looks like an empty one, and
 * TraceChoice words its messages to cover both. Each trace helper is called only after Tracing()
 * says yes, so its formatting costs nothing otherwise.
 */
#include "text/read_whole_file.h"

#include "common/trace.h"
#include "common/win32.h"
#include "text/module_file.h"
#include "text/split.h"

namespace {

void TraceFailure(const char* what, const ByteString& path) {
  Trace({what, Printable(path.c_str()), ": ", SystemError(GetLastError())});
}

void TraceRead(const ByteString& path, DWORD size, DWORD bytesRead) {
  const ByteString shown = Printable(path.c_str());
  // A zero size is reported as empty, with no byte counts.
  if (size == 0) {
    Trace({"read ", shown, ": empty"});
  } else if (bytesRead < size) {
    Trace({"read ", shown, ": ", Decimal(size), " bytes, of which only ", Decimal(bytesRead),
           " were delivered; the rest reads as zero bytes"});
  } else {
    Trace({"read ", shown, ": ", Decimal(size), " bytes"});
  }
}

}  // namespace

ByteString ReadWholeFile(const ByteString& path) {
  // Others may keep reading; a file someone is writing to is not read at all.
  const UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    if (Tracing()) TraceFailure("cannot open ", path);
    return {};
  }

  // Low 32 bits only. INVALID_FILE_SIZE is also a real size, so only the
  // error code tells a failure from a file of 4 GiB - 1 bytes.
  const DWORD size = GetFileSize(file.get(), nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    if (Tracing()) TraceFailure("cannot size ", path);
    return {};
  }

  const UniqueGlobal block(GlobalAlloc(GMEM_ZEROINIT, size));
  if (!block) {
    if (Tracing()) TraceFailure("no memory to read ", path);
    return {};
  }
  // A short read is not noticed: what it did not deliver stays zero bytes.
  DWORD bytesRead = 0;
  ReadFile(file.get(), block.get(), size, &bytesRead, nullptr);
  if (Tracing()) TraceRead(path, size, bytesRead);
  // The copy always takes all size bytes from the zero-filled block, so a short read still gives a
  // string of the file's full length.
  return ByteString(static_cast<const char*>(block.get()), size);
}

namespace {

void TraceChoice(ByteView aliasText, ByteView descriptText, const ModuleFileChoice& choice,
                 const ByteString& moduleFile) {
  using Decider = ModuleFileChoice::Decider;
  if (choice.decider == Decider::kNeither) {
    Trace({"alias.txt and descript.txt are both empty or unreadable: the module file stays ",
           Printable(moduleFile)});
    return;
  }
  // The LF-alone note is tested on the deciding text only, since only that text was parsed.
  const bool alias = choice.decider == Decider::kAlias;
  const ByteView decides = alias ? "alias.txt decides (descript.txt is not consulted)"
                                 : "alias.txt is empty or unreadable, so descript.txt decides";
  const ByteView lfAlone =
      HasOnlyLfLineEnds(alias ? aliasText : descriptText) ? "; its lines end in LF alone, so it reads as one line" : "";
  // named is false both when no line has the key and when the whole text reads as one line that
  // does not start with it.
  if (!choice.named) {
    Trace({decides, ", and it has no shiori entry (a line \"shiori,<file>\"): the module file stays ",
           Printable(moduleFile), lfAlone});
  } else if (moduleFile.empty()) {
    Trace({decides, ": its shiori entry is empty, so the module path is the module directory alone", lfAlone});
  } else {
    Trace({decides, ": shiori entry ", Printable(moduleFile), lfAlone});
  }
}

}  // namespace

// moduleFile comes in holding the fallback, which stays unless the deciding text has a shiori
// entry.
void SelectModuleFile(const ByteString& moduleDirectory, ByteString& moduleFile) {
  // Both files are read before either is looked at.
  const ByteString aliasText = ReadWholeFile(moduleDirectory + "alias.txt");
  // The name goes straight after moduleDirectory, so the directory must already end in its
  // separator.
  const ByteString descriptText = ReadWholeFile(moduleDirectory + "descript.txt");
  const ModuleFileChoice choice = ChooseModuleFile(aliasText, descriptText, moduleFile);
  // moduleFile is passed after the choice, so the trace shows the result rather than the input.
  if (Tracing()) TraceChoice(aliasText, descriptText, choice, moduleFile);
}
