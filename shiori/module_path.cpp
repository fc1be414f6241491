/*
 * Reads module paths the way the loader does: whether a path is fully qualified, where its
 * directory ends, and whether the loader adds ".dll".
 */
#include "shiori/module_path.h"

#include "text/split.h"

bool IsFullyQualifiedPath(ByteView path) {
  // Only backslashes count here; forward slashes do not make a path fully qualified.
  const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  const bool driveRoot = letter && path.size() > 2 && path[1] == ':' && path[2] == '\\';
  const bool share = path.size() > 2 && path[0] == '\\' && path[1] == '\\';
  return driveRoot || share;
}

ByteView DirectoryPart(ByteView path, const LeadBytes& lead) {
  const std::size_t backslash = LastBackslash(path, lead);
  return backslash == ByteView::npos ? ByteView() : path.substr(0, backslash + 1);
}

bool LoaderAddsDllExtension(ByteView path, const LeadBytes& lead) {
  // "C:\g.d\engine" gives the name "engine": the directory's dot is cut off first, so the result
  // is true.
  ByteView name = path.substr(DirectoryPart(path, lead).size());
  // A slash is no second byte of a double-byte character.
  if (const std::size_t slash = name.rfind('/'); slash != ByteView::npos) name.remove_prefix(slash + 1);
  return name.find('.') == ByteView::npos;
}
