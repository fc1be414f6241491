#pragma once
// How the loader reads the path of a module it is given.

#include "common/byte_string.h"
#include "text/lead_bytes.h"

// A drive letter, ':' and a backslash, or a "\\server" share: a path whose
// own directory the loader may search for the DLLs the module imports
// (LOAD_WITH_ALTERED_SEARCH_PATH leaves anything else undefined).
//   IsFullyQualifiedPath("C:\\g\\shiori.dll") -> true
//   IsFullyQualifiedPath(".\\mod\\shiori.dll") -> false
bool IsFullyQualifiedPath(ByteView path);

// The path up to and including its last backslash, found character by
// character; empty when it has none.
ByteView DirectoryPart(ByteView path, const LeadBytes& lead);

// Whether the loader adds ".dll" to the path's file name, as it does when the
// name has no '.': "engine" is looked for as "engine.dll", "engine." as
// "engine". The file name follows the last backslash or slash.
bool LoaderAddsDllExtension(ByteView path, const LeadBytes& lead);
