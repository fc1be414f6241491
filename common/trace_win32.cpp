#include "common/trace.h"

#include "common/win32.h"

namespace {

// Where the lines of a traced run go: nowhere (null) unless StartTrace found
// HOMEURL_TRACE set, and the trace file when they go to one.
struct TraceOutput {
  HANDLE handle = nullptr;
  UniqueFile file;
};
TraceOutput output;

// Empty when unset.
ByteString EnvironmentValue(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);  // with its NUL
  if (size == 0) return {};
  ByteString value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace

void StartTrace() {
  const TraceTarget target = ParseTraceSetting(EnvironmentValue("HOMEURL_TRACE"));
  if (target.kind == TraceTarget::Kind::kOff) return;

  DWORD fileError = NO_ERROR;
  if (target.kind == TraceTarget::Kind::kFile) {
    // Appending only: each write lands whole at the end, whoever else appends.
    output.file.reset(CreateFileA(target.path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (output.file) {
      output.handle = output.file.get();
      return;
    }
    fileError = GetLastError();
  }
  const HANDLE standardError = GetStdHandle(STD_ERROR_HANDLE);
  output.handle = standardError == INVALID_HANDLE_VALUE ? nullptr : standardError;
  if (fileError != NO_ERROR && Tracing()) {
    Trace({"cannot open the trace file ", Printable(target.path), ": ", SystemError(fileError),
           "; tracing to standard error instead"});
  }
}

void StopTrace() {
  output.handle = nullptr;
  output.file.reset();
}

bool Tracing() { return output.handle != nullptr; }

void Trace(std::initializer_list<ByteView> parts) {
  if (output.handle == nullptr) return;
  ByteString line = "homeurl: ";
  for (const ByteView part : parts) line.append(part);
  line.append("\r\n");
  DWORD written = 0;
  WriteFile(output.handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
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
