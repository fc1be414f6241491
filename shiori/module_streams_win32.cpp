#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include "common/trace.h"
#include "common/win32.h"
#include "shiori/module_streams.h"

namespace {

// Never closed: the process's standard handles point at it until the process
// ends, when a module may still write. Inherited, so that whatever process a
// module starts writes nowhere too.
HANDLE nul = nullptr;

// A stream the module writes to, when tracing: a pipe, and a thread that
// drains it into a tally as the module writes.
struct Capture {
  const char* name;
  DWORD standard;
  int descriptor;
  UniqueHandle read;
  UniqueHandle write;
  UniqueHandle thread;
  StreamTally tally;
};
Capture captures[] = {
    {"standard output", STD_OUTPUT_HANDLE, 1, {}, {}, {}, {}},
    {"standard error", STD_ERROR_HANDLE, 2, {}, {}, {}, {}},
};

// How long a report waits for a drain to end once every handle the tool gave
// out for it is closed: only a copy the module made itself keeps it open.
constexpr DWORD kDrainWait = 5000;

HANDLE OpenNul() {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE handle = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr);
  // cppcheck-suppress resourceLeak ; kept open until the process ends, as said at nul
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Points the runtime's descriptor, and then the process's standard handle, at
// handle. The runtime takes a copy of its own and closes what the descriptor
// held; for 0, 1 and 2 it also sets the standard handle to that copy, which
// is why the standard handle is set last.
void Point(DWORD standard, int descriptor, HANDLE handle) {
  const HANDLE process = GetCurrentProcess();
  HANDLE copy = nullptr;
  if (DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    const int flags = (descriptor == 0 ? _O_RDONLY : _O_WRONLY) | _O_TEXT;
    const int temporary = _open_osfhandle(reinterpret_cast<std::intptr_t>(copy), flags);
    if (temporary >= 0) {
      _dup2(temporary, descriptor);
      _close(temporary);
    } else {
      CloseHandle(copy);
    }
  }
  SetStdHandle(standard, handle);
}

DWORD WINAPI Drain(void* parameter) {
  Capture& capture = *static_cast<Capture*>(parameter);
  char buffer[4096];
  DWORD got = 0;
  // Ends with ERROR_BROKEN_PIPE once no write handle is left.
  while (ReadFile(capture.read.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    capture.tally.Add(ByteView(buffer, got));
  }
  return 0;
}

bool StartCapture(Capture& capture) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, nullptr, 0)) {
    Trace({"cannot watch the module's ", capture.name, ": ", SystemError(GetLastError()), "; it leads to NUL"});
    return false;
  }
  capture.read.reset(read);
  capture.write.reset(write);
  capture.tally = {};
  capture.thread.reset(CreateThread(nullptr, 0, Drain, &capture, 0, nullptr));
  if (!capture.thread) {
    Trace({"cannot watch the module's ", capture.name, ": ", SystemError(GetLastError()), "; it leads to NUL"});
    capture.write.reset();
    capture.read.reset();
    return false;
  }
  Point(capture.standard, capture.descriptor, capture.write.get());
  return true;
}

void Report(const Capture& capture) {
  const StreamTally& tally = capture.tally;
  if (tally.bytes == 0) return;
  Trace({"the module wrote ", Decimal(tally.bytes), tally.bytes == 1 ? " byte to " : " bytes to ", capture.name,
         ", kept out of the tool's own; first line: ", PrintableStart(tally.firstLine, tally.firstLineBytes)});
}

}  // namespace

void SilenceModuleStreams() {
  if (nul == nullptr) nul = OpenNul();
  Point(STD_INPUT_HANDLE, 0, nul);
  for (Capture& capture : captures) {
    if (!Tracing() || !StartCapture(capture)) Point(capture.standard, capture.descriptor, nul);
  }
}

void ReportModuleStreams() {
  for (Capture& capture : captures) {
    if (!capture.thread) continue;
    // What the module left in the shared runtime's buffer is its output too.
    std::fflush(capture.descriptor == 1 ? stdout : stderr);
    Point(capture.standard, capture.descriptor, nul);
    capture.write.reset();
    if (WaitForSingleObject(capture.thread.get(), kDrainWait) != WAIT_OBJECT_0) {
      // The thread still reads: its pipe and tally stay as they are.
      Trace({"the module keeps its ", capture.name, " open: what it wrote there is not counted"});
      continue;
    }
    capture.thread.reset();
    capture.read.reset();
    Report(capture);
  }
}
