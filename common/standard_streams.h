#pragma once
// The tool's own standard output and error. A module runs in this process and
// may write to, repoint or close the process's standard handles; the tool
// writes through copies taken before any module runs.

#include "common/byte_string.h"

// text as the C runtime's text-mode streams write it: each LF as CR LF,
// whatever stands before it.
//   TextModeBytes("a\nb\r\n") -> "a\r\nb\r\r\n"
ByteString TextModeBytes(ByteView text);

// Windows only. Takes the copies of the standard output and error handles in
// force now; a stream the process has none for is written nowhere.
void KeepStandardStreams();
void WriteStandardOutput(ByteView bytes);
void WriteStandardError(ByteView bytes);
