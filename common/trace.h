#pragma once
// An explanation of the run, for a person whose module prints nothing. Off
// unless HOMEURL_TRACE asks for it; when off, nothing is formatted or written
// and the run is exactly what it is without it.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "common/byte_string.h"

// Where HOMEURL_TRACE sends the trace, as git reads GIT_TRACE: unset, empty,
// "0" or "false" (any case) turn it off; an absolute path ("C:\...",
// "\\server\...") appends to that file; any other value, "1" and "true"
// among them, writes to standard error.
struct TraceTarget {
  enum class Kind { kOff, kStandardError, kFile };
  Kind kind = Kind::kOff;
  ByteString path;  // for kFile
};
TraceTarget ParseTraceSetting(ByteView value);  // unset reads as empty

// Bytes as a trace line shows them: printable ASCII as it is, every other byte
// as \xNN, so a Shift_JIS path stays readable and no control byte reaches a
// terminal. Past limit bytes the rest is cut, with a marker saying how much.
//   Printable("C:\\\x83\x7C\\") -> "C:\\\\x83|\\"
inline constexpr std::size_t kTraceValueLimit = 300;  // a long path, whole
ByteString Printable(ByteView bytes, std::size_t limit = kTraceValueLimit);
// The same for the first bytes of something of wholeSize bytes, the rest of
// which is not at hand: all of start is shown, and the marker counts the rest.
ByteString PrintableStart(ByteView start, unsigned long long wholeSize);

// A number as trace text. Out of line, like everything that builds a line,
// so that the trace costs the tool little code.
ByteString Decimal(long long number);
ByteString Decimal(unsigned long long number);
template <std::integral Integer>
ByteString Decimal(Integer number) {
  if constexpr (std::is_signed_v<Integer>) {
    return Decimal(static_cast<long long>(number));
  } else {
    return Decimal(static_cast<unsigned long long>(number));
  }
}

// The trace itself (Windows only). StartTrace reads HOMEURL_TRACE once;
// Trace writes "homeurl: ", the parts as they stand and CR LF in one write, so
// lines of two runs appending to one file never interleave. Standard error is
// the tool's own copy (common/standard_streams.h), whatever a module does to
// the process's. Callers test Tracing() first, so that nothing is formatted
// when it is off.
void StartTrace();
void StopTrace();
bool Tracing();
void Trace(std::initializer_list<ByteView> parts);

// "error N (the system's message)" for a Win32 error code.
ByteString SystemError(unsigned long code);
