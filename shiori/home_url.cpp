/*
 * An empty answer returns early. Otherwise the header lines, split at ": ", are searched for
 * String, then Word, and field records which one matched.
 */
#include "shiori/home_url.h"

#include "text/split.h"

HomeUrl HomeUrlFromAnswer(ByteView answer) {
  if (answer.empty()) return {};
  const KeyValueTable headers = BuildTable(answer, ": ");
  HomeUrl::Field field = HomeUrl::Field::kString;
  auto value = FindValue(headers, "String");
  if (!value) {
    field = HomeUrl::Field::kWord;
    value = FindValue(headers, "Word");
  }
  if (!value) return {};
  return {field, ByteString(value->substr(0, value->find('\0')))};
}
