#include "driver/run.h"

#include <new>
#include <optional>

#include "common/standard_streams.h"
#include "common/trace.h"
#include "common/win32.h"
#include "driver/module_directory.h"
#include "shiori/module_streams.h"
#include "shiori/query_home_url.h"
#include "shiori/shiori_module.h"
#include "text/module_file.h"

namespace {

// The tool runs unattended in scripts: no loader, drive or crash dialog may
// wait for a click. A crash still ends the process with its own status.
void KeepSystemDialogsAway() {
  SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void TraceNoStartDirectory(DWORD length) {
  constexpr ByteView kSo = "; a relative argument is taken from \".\" and nothing is restored";
  if (length == 0) {
    Trace({"no start directory: ", SystemError(GetLastError()), kSo});
  } else {
    Trace({"no start directory: it needs ", Decimal(length), " bytes, more than the buffer's ",
           Decimal(kPathBufferSize), kSo});
  }
}

// Fills directory when the working directory fits the buffer, and returns
// GetCurrentDirectoryA's length: the directory's, or what it would need with
// its NUL when it does not fit (the buffer is then left unfilled), or 0.
DWORD ReadWorkingDirectory(ByteString& directory) {
  char buffer[kPathBufferSize];
  const DWORD length = GetCurrentDirectoryA(kPathBufferSize, buffer);
  if (length > 0 && length < kPathBufferSize) directory.assign(buffer, length);
  return length;
}

// Nothing when the directory cannot be read or needs more than the buffer.
std::optional<ByteString> CurrentDirectory() {
  ByteString directory;
  const DWORD length = ReadWorkingDirectory(directory);
  if (length == 0 || length >= kPathBufferSize) {
    if (Tracing()) TraceNoStartDirectory(length);
    return std::nullopt;
  }
  if (Tracing()) Trace({"start directory: ", Printable(directory)});
  return directory;
}

ByteString AskModuleForHomeUrl(ByteView argument, const std::optional<ByteString>& startDirectory) {
  const ByteString moduleDirectory =
      ResolveModuleDirectory(argument, startDirectory ? *startDirectory : kUnknownStartDirectory);
  ByteString moduleFile(kDefaultModuleFile);
  SelectModuleFile(moduleDirectory, moduleFile);

  SilenceModuleStreams();
  ByteString url;
  {
    ShioriModule module;
    module.Load(moduleDirectory, moduleFile);
    url = QueryHomeUrl(module);
  }  // unload and release happen here, before the directory comes back
  ReportModuleStreams();
  return url;
}

void RestoreDirectory(const ByteString& startDirectory) {
  const BOOL restored = SetCurrentDirectoryA(startDirectory.c_str());
  if (Tracing()) {
    if (restored) {
      // Read back, so the line tells where the process is, not where it was sent.
      ByteString now;
      ReadWorkingDirectory(now);
      Trace({"working directory restored to ", Printable(now)});
    } else {
      Trace({"cannot restore the working directory ", Printable(startDirectory), ": ", SystemError(GetLastError())});
    }
  }
}

int AskAndRestore(const char* argument, ByteString& url) {
  if (Tracing()) Trace({"argument: ", Printable(argument)});
  const std::optional<ByteString> startDirectory = CurrentDirectory();
  try {
    url = AskModuleForHomeUrl(argument, startDirectory);
  } catch (const std::bad_alloc&) {
    // Out of memory on a huge descriptor file or answer: nothing to print,
    // but the working directory still comes back.
    if (Tracing()) Trace({"out of memory: nothing printed"});
  }
  if (startDirectory) RestoreDirectory(*startDirectory);
  return 0;
}

int Usage() {
  if (Tracing()) Trace({"no argument: printing the usage line"});
  WriteStandardError(TextModeBytes("usage: \n"));
  return 1;
}

}  // namespace

int Run(int argc, char** argv) {
  KeepSystemDialogsAway();
  KeepStandardStreams();
  StartTrace();
  ByteString url;
  const int status = argc < 2 ? Usage() : AskAndRestore(argv[1], url);
  if (Tracing()) Trace({"exit status ", Decimal(status)});
  StopTrace();
  // Last, where the buffered stream this stands for wrote it, at exit: after
  // every trace line, and never by a run that crashed.
  WriteStandardOutput(TextModeBytes(url));
  return status;
}
