#include <algorithm>

#include "common/standard_streams.h"
#include "common/win32.h"

namespace {

// Copies of the handles the process started with, never the handles
// themselves: pointing the C runtime's descriptors at NUL closes those, and a
// closed handle's value is soon given to something else.
UniqueHandle output;
UniqueHandle error;

UniqueHandle Duplicate(DWORD standard) {
  const HANDLE original = GetStdHandle(standard);
  if (original == nullptr || original == INVALID_HANDLE_VALUE) return {};
  const HANDLE process = GetCurrentProcess();
  HANDLE copy = nullptr;
  if (!DuplicateHandle(process, original, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) return {};
  return UniqueHandle(copy);
}

void WriteAll(const UniqueHandle& stream, ByteView bytes) {
  if (!stream) return;
  // Pieces small enough for any console, as the C runtime writes them.
  constexpr std::size_t kPiece = 32768;
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kPiece));
    if (!WriteFile(stream.get(), bytes.data(), piece, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace

void KeepStandardStreams() {
  output = Duplicate(STD_OUTPUT_HANDLE);
  error = Duplicate(STD_ERROR_HANDLE);
}

void WriteStandardOutput(ByteView bytes) { WriteAll(output, bytes); }
void WriteStandardError(ByteView bytes) { WriteAll(error, bytes); }
