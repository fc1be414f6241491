#include "shiori/pe_imports.h"

#include <algorithm>
#include <cstdint>

namespace {

// Offsets and sizes are 64-bit: a 32-bit field plus another cannot wrap there.
using Offset = std::uint64_t;

constexpr Offset kPeOffsetField = 0x3C;  // e_lfanew in the DOS header
constexpr Offset kFileHeaderSize = 20;
constexpr Offset kSectionHeaderSize = 40;
constexpr Offset kDescriptorSize = 20;
constexpr Offset kDescriptorNameField = 12;
constexpr Offset kImportDirectory = 1;

// count bytes at offset, or nothing when any of them lies past the end.
std::optional<ByteView> Bytes(ByteView image, Offset offset, Offset count) {
  if (offset > image.size() || count > image.size() - offset) return std::nullopt;
  return image.substr(offset, count);
}

// A little-endian number, byte by byte: the image has no alignment to rely on.
std::uint32_t LittleEndian(ByteView bytes) {
  std::uint32_t value = 0;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    value = value << 8 | static_cast<unsigned char>(*byte);
  }
  return value;
}

std::optional<std::uint32_t> Field(ByteView image, Offset offset, Offset width) {
  const std::optional<ByteView> bytes = Bytes(image, offset, width);
  if (!bytes) return std::nullopt;
  return LittleEndian(*bytes);
}

// The part of a section the file supplies, where the image maps it.
struct Section {
  Offset virtualAddress;
  Offset rawOffset;
  Offset size;
};

struct Layout {
  Offset headersSize;
  std::vector<Section> sections;  // in table order
};

// What the file holds from where rva maps to up to the end of the headers or
// the section that maps it; nothing when no part of the file is mapped there.
std::optional<ByteView> Map(ByteView image, const Layout& layout, Offset rva) {
  if (rva < layout.headersSize) return image.substr(rva, layout.headersSize - rva);
  for (const Section& section : layout.sections) {
    if (rva >= section.virtualAddress && rva - section.virtualAddress < section.size) {
      const Offset into = rva - section.virtualAddress;
      return image.substr(section.rawOffset + into, section.size - into);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<ByteString>> ReadImportedDlls(ByteView image) {
  if (image.substr(0, 2) != "MZ") return std::nullopt;
  const std::optional<std::uint32_t> peOffset = Field(image, kPeOffsetField, 4);
  if (!peOffset) return std::nullopt;
  const std::optional<ByteView> signature = Bytes(image, *peOffset, 4);
  if (!signature || *signature != ByteView("PE\0\0", 4)) return std::nullopt;

  const Offset fileHeader = Offset{*peOffset} + 4;
  const auto sectionCount = Field(image, fileHeader + 2, 2);
  const auto optionalHeaderSize = Field(image, fileHeader + 16, 2);
  if (!sectionCount || !optionalHeaderSize) return std::nullopt;

  const Offset optionalHeader = fileHeader + kFileHeaderSize;
  const auto magic = Field(image, optionalHeader, 2);
  if (!magic || (*magic != 0x10B && *magic != 0x20B)) return std::nullopt;
  // PE32+ widens ImageBase over BaseOfData and the four stack and heap sizes to
  // 64 bits, so its directories lie 16 bytes further on.
  const Offset directoryCountField = optionalHeader + (*magic == 0x10B ? 92 : 108);
  const Offset importEntry = directoryCountField + 4 + kImportDirectory * 8;
  const auto directoryCount = Field(image, directoryCountField, 4);
  if (!directoryCount || *directoryCount <= kImportDirectory) return std::nullopt;
  if (importEntry + 8 > optionalHeader + *optionalHeaderSize) return std::nullopt;
  const auto importRva = Field(image, importEntry, 4);
  const auto importSize = Field(image, importEntry + 4, 4);
  const auto headersSize = Field(image, optionalHeader + 60, 4);
  if (!importRva || !importSize || !headersSize || *headersSize > image.size()) {
    return std::nullopt;
  }

  Layout layout{*headersSize, {}};
  const Offset sectionTable = optionalHeader + *optionalHeaderSize;
  if (!Bytes(image, sectionTable, *sectionCount * kSectionHeaderSize)) return std::nullopt;
  layout.sections.reserve(*sectionCount);
  for (Offset index = 0; index < *sectionCount; ++index) {
    const ByteView entry = image.substr(sectionTable + index * kSectionHeaderSize, kSectionHeaderSize);
    const std::uint32_t virtualSize = LittleEndian(entry.substr(8, 4));
    const std::uint32_t virtualAddress = LittleEndian(entry.substr(12, 4));
    const std::uint32_t rawSize = LittleEndian(entry.substr(16, 4));
    const std::uint32_t rawOffset = LittleEndian(entry.substr(20, 4));
    // Without raw data (.bss) the offset means nothing and may hold anything.
    if (rawSize != 0 && !Bytes(image, rawOffset, rawSize)) return std::nullopt;
    const Offset size = virtualSize == 0 ? rawSize : std::min(virtualSize, rawSize);
    layout.sections.push_back({virtualAddress, rawOffset, size});
  }

  std::vector<ByteString> names;
  if (*importRva == 0 || *importSize == 0) return names;
  const std::optional<ByteView> descriptors = Map(image, layout, *importRva);
  if (!descriptors) return std::nullopt;
  // At most one descriptor per 20 bytes of the image.
  for (Offset at = 0; at + kDescriptorSize <= descriptors->size(); at += kDescriptorSize) {
    const std::uint32_t nameRva = LittleEndian(descriptors->substr(at + kDescriptorNameField, 4));
    if (nameRva == 0) return names;
    const std::optional<ByteView> from = Map(image, layout, nameRva);
    if (!from) return std::nullopt;
    // Looks no further than the longest name allowed and its NUL.
    const ByteView window = from->substr(0, kMaxDllNameLength + 1);
    const std::size_t nul = window.find('\0');
    if (nul == ByteView::npos) return std::nullopt;
    names.emplace_back(window.substr(0, nul));
  }
  return std::nullopt;  // no descriptor ended the list
}
