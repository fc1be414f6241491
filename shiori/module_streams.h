#pragma once
// The module's standard input, output and error. A module runs in this
// process and may read or write them through the process's standard handles,
// through the C runtime's descriptors 0, 1 and 2 that it shares with the
// tool, or through the handles its own runtime picked up when it started.
// None of it may reach the tool's standard output or make a run wait.

#include <cstddef>
#include <cstdint>

#include "common/byte_string.h"

// What a module wrote to one stream, for the trace: how many bytes, and its
// first line (up to the first LF, less a CR right before it).
struct StreamTally {
  static constexpr std::size_t kKept = 200;  // of the first line

  std::uint64_t bytes = 0;
  ByteString firstLine;  // its first kKept bytes
  std::uint64_t firstLineBytes = 0;
  bool firstLineEnded = false;
  bool crLast = false;  // the first line, so far, ends with CR

  // Counts the next bytes written, as they come, in pieces of any size.
  void Add(ByteView piece);
};

// Windows only. From before the module is loaded until the process ends, its
// standard input, output and error lead to NUL. When tracing, output and
// error go to pipes instead, drained by threads that tally what comes.
void SilenceModuleStreams();
// After the module is released: when tracing, says what it wrote (nothing
// when it wrote nothing). Its streams then lead to NUL as well.
void ReportModuleStreams();
