/*
 * Reads the HOMEURL_TRACE value into a trace target and turns bytes and numbers into trace text.
 * Printable cuts its input at the limit and hands the cut part, with the whole size, to
 * PrintableStart, which escapes each byte and adds a count of what was left out.
 */
#include "common/trace.h"

#include <algorithm>
#include <string>

namespace {

// Only A to Z change, so every byte of 0x80 or above stays as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only text is lowered, so lower must already be lower case: "FALSE" and "False" both match
// "false".
bool EqualsIgnoringCase(ByteView text, ByteView lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return Lower(a) == b; });
}

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// A letter, a colon and either slash, or two leading slashes of either kind; "C:" alone and
// "C:file" are not absolute and go to standard error.
bool IsAbsolutePath(ByteView value) {
  const bool driveRoot = value.size() > 2 && Lower(value[0]) >= 'a' && Lower(value[0]) <= 'z' &&
                         value[1] == ':' && IsSlash(value[2]);
  const bool share = value.size() > 2 && IsSlash(value[0]) && IsSlash(value[1]);
  return driveRoot || share;
}

}  // namespace

TraceTarget ParseTraceSetting(ByteView value) {
  // These come before the path test, so "0" or "false" never names a trace file.
  if (value.empty() || value == "0" || EqualsIgnoringCase(value, "false")) return {};
  if (IsAbsolutePath(value)) return {TraceTarget::Kind::kFile, ByteString(value)};
  return {TraceTarget::Kind::kStandardError, {}};
}

ByteString Printable(ByteView bytes, std::size_t limit) { return PrintableStart(bytes.substr(0, limit), bytes.size()); }

// Callers with fewer bytes at hand than wholeSize pass both, and only the marker reflects the
// difference.
ByteString PrintableStart(ByteView start, unsigned long long wholeSize) {
  static constexpr char kDigits[] = "0123456789abcdef";
  ByteString out;
  out.reserve(start.size() + 16);
  for (const char c : start) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      // Two hex digits per byte from kDigits, in lower case: byte 0x1B shows as the four
      // characters \x1b.
      out += "\\x";
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  }
  // A start longer than wholeSize gives no marker instead of wrapping round; 305 bytes cut at 300
  // give "... (5 more bytes)".
  const unsigned long long left = wholeSize > start.size() ? wholeSize - start.size() : 0;
  if (left > 0) out.append("... (").append(Decimal(left)).append(left == 1 ? " more byte)" : " more bytes)");
  return out;
}

ByteString Decimal(long long number) { return std::to_string(number); }
ByteString Decimal(unsigned long long number) { return std::to_string(number); }
