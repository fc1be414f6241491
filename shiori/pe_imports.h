#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/byte_string.h"

// The names of the DLLs a PE image imports from, as its import directory
// lists them, in order; the image is the file's bytes as they lie on disk.
// Nothing when it is not a 32- or 64-bit PE image, or when a header, offset or
// size it holds points outside it.
//
//   a DLL linked against KERNEL32 and msvcrt  -> {"KERNEL32.dll", "msvcrt.dll"}
//   an image whose import directory is empty  -> {} (RVA or size 0)
//   the same DLL cut short by one byte        -> nothing
//
// The file is untrusted, so every field is checked before it is followed:
// - The optional header (magic 0x10B or 0x20B) must hold data directory 1, by
//   NumberOfRvaAndSizes and by SizeOfOptionalHeader; the section table, the
//   headers (SizeOfHeaders) and each section's raw data must lie in the image.
// - An RVA below SizeOfHeaders maps to itself. Otherwise the first section in
//   table order whose file-backed part holds it maps it; that part is
//   SizeOfRawData bytes from VirtualAddress, cut to VirtualSize when that is
//   smaller and not 0. An RVA nothing maps gives nothing.
// - Descriptors are read from where the directory's RVA maps to up to the end
//   of what maps it; the list ends at the first descriptor whose Name RVA is 0,
//   as the loader ends it, whatever its other fields hold. No such descriptor
//   before that end gives nothing. The directory's size is not a bound: the
//   loader does not use it either.
// - A name runs to its NUL, which must lie in what maps the name's RVA, within
//   kMaxDllNameLength bytes; otherwise nothing. An empty name is listed as it
//   stands.
std::optional<std::vector<ByteString>> ReadImportedDlls(ByteView image);

// Windows stores a file name of at most 255 characters, 510 bytes in a
// double-byte code page, so a longer name is no file the loader could find.
// The cap also bounds the work and the memory a crafted image can ask for: at
// most one name of this length per 20 bytes of image.
inline constexpr std::size_t kMaxDllNameLength = 510;
