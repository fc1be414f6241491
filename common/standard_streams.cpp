/*
 * Copies text byte by byte, putting a CR before every LF.
 */
#include "common/standard_streams.h"

ByteString TextModeBytes(ByteView text) {
  ByteString bytes;
  bytes.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}
