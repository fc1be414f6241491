#include "shiori/module_streams.h"

#include <algorithm>

void StreamTally::Add(ByteView piece) {
  bytes += piece.size();
  if (firstLineEnded || piece.empty()) return;
  const std::size_t lf = piece.find('\n');
  const ByteView line = piece.substr(0, lf);
  firstLine.append(line.substr(0, kKept - std::min(kKept, firstLine.size())));
  firstLineBytes += line.size();
  if (!line.empty()) crLast = line.back() == '\r';
  if (lf == ByteView::npos) return;
  firstLineEnded = true;
  if (crLast) {
    // CR LF ends the line; the CR is no part of it.
    --firstLineBytes;
    if (firstLine.size() > firstLineBytes) firstLine.pop_back();
  }
}
