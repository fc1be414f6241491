/*
 * Asks a module for its home URL by passing the request's answer to HomeUrlFromAnswer and
 * returning the value it finds. When tracing, TraceAnswer first reports the answer's size and
 * status line and which line the value came from. When there is neither a String nor a Word line,
 * it also gives the hints the code can recognise.
 */
#include "shiori/query_home_url.h"

#include <utility>

#include "common/trace.h"
#include "shiori/home_url.h"
#include "shiori/shiori_module.h"
#include "text/split.h"

namespace {

void TraceAnswer(ByteView answer, const HomeUrl& url) {
  if (answer.empty()) {
    Trace({"the answer is empty: nothing printed"});
    return;
  }
  constexpr std::size_t kShownLine = 200;
  const ByteView statusLine = FirstLine(answer);
  Trace({"answer: ", Decimal(answer.size()), " bytes, first line ", Printable(statusLine, kShownLine)});
  // Only kNeither falls through to the explanation below; every other case returns.
  switch (url.field) {
    case HomeUrl::Field::kString:
      Trace({"String value: ", Printable(url.value), url.value.empty() ? " (empty: nothing printed)" : ""});
      return;
    case HomeUrl::Field::kWord:
      Trace({"no String line; Word value: ", Printable(url.value)});
      return;
    case HomeUrl::Field::kNeither:
      break;
  }
  Trace({"the answer has neither a String nor a Word line: nothing printed",
         statusLine.starts_with("SHIORI/3.") ? "; the module answered in SHIORI/3.0, and this tool asks in SHIORI/2.5"
                                             : "",
         HasOnlyLfLineEnds(answer) ? "; its lines end in LF alone, so it reads as one line" : ""});
}

}  // namespace

ByteString QueryHomeUrl(ShioriModule& module) {
  const ByteString answer = module.Request(kHomeUrlRequest);
  HomeUrl url = HomeUrlFromAnswer(answer);
  // Traced before the move below, which takes url.value out of url.
  if (Tracing()) TraceAnswer(answer, url);
  return std::move(url.value);
}
