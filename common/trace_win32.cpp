#include "common/trace.h"

#include "common/standard_streams.h"
#include "common/win32.h"

namespace {

// Where the lines of a traced run go: nowhere unless StartTrace found
// HOMEURL_TRACE set; to the trace file when there is one, else to the tool's
// standard error.
struct TraceOutput {
  bool on = false;
  UniqueFile file;
};
TraceOutput output;

}  // namespace

void StartTrace() {
  const TraceTarget target = ParseTraceSetting(EnvironmentValue("HOMEURL_TRACE"));
  if (target.kind == TraceTarget::Kind::kOff) return;

  output.on = true;
  if (target.kind != TraceTarget::Kind::kFile) return;
  // Appending only: each write lands whole at the end, whoever else appends.
  output.file.reset(CreateFileA(target.path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!output.file) {
    const DWORD error = GetLastError();
    Trace({"cannot open the trace file ", Printable(target.path), ": ", SystemError(error),
           "; tracing to standard error instead"});
  }
}

void StopTrace() {
  output.on = false;
  output.file.reset();
}

bool Tracing() { return output.on; }

void Trace(std::initializer_list<ByteView> parts) {
  if (!output.on) return;
  ByteString line = "homeurl: ";
  for (const ByteView part : parts) line.append(part);
  line.append("\r\n");
  if (!output.file) {
    WriteStandardError(line);
    return;
  }
  DWORD written = 0;
  WriteFile(output.file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

ByteString SystemError(unsigned long code) {
  // English where the system has it: a localised message would show as \xNN.
  char message[512];
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
  DWORD length = FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), message,
                                sizeof message, nullptr);
  if (length == 0) length = FormatMessageA(flags, nullptr, code, 0, message, sizeof message, nullptr);
  ByteView text(message, length);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  ByteString described = "error ";
  described.append(Decimal(code));
  if (!text.empty()) described.append(" (").append(Printable(text)).append(")");
  return described;
}
