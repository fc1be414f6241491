/*
 * Picks the module file from whichever descriptor text is non-empty first, by building a
 * comma-separated key table from it and reading its "shiori" value.
 */
#include "text/module_file.h"

#include "text/split.h"

ModuleFileChoice ChooseModuleFile(ByteView aliasText, ByteView descriptText, ByteString& moduleFile) {
  using Decider = ModuleFileChoice::Decider;
  const Decider decider = !aliasText.empty()      ? Decider::kAlias
                          : !descriptText.empty() ? Decider::kDescript
                                                  : Decider::kNeither;
  if (decider == Decider::kNeither) return {};
  const KeyValueTable table = BuildTable(decider == Decider::kAlias ? aliasText : descriptText, ",");
  const auto name = FindValue(table, "shiori");
  if (name) moduleFile = ByteString(*name);
  // named is true whenever the key was found, even if its value is empty.
  return {decider, name.has_value()};
}
