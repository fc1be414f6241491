/*
 * Slow models, one plain loop each, of the rules the fuzzers compare against. Split feeds Table,
 * Table feeds HomeUrl, and ModuleDirectory uses BaseDirectory. ImportedDlls reads every byte
 * through ImageBytes, whose reads past the end throw OutsideImage, and maps each RVA through
 * RvaToFile.
 */
#include "reference.h"

#include <cstdint>

namespace reference {

bool ShiftJisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool NoLead(unsigned char /*byte*/) { return false; }

std::vector<std::string> Split(const std::string& text, const std::string& delimiter,
                               IsLeadByte isLead) {
  if (delimiter.empty()) return {text};
  const auto lead = [&](std::size_t at) { return isLead(static_cast<unsigned char>(text[at])); };
  std::vector<std::string> pieces;
  std::size_t pieceStart = 0;
  std::size_t search = 0;
  for (;;) {
    std::size_t found = std::string::npos;
    for (std::size_t at = search; at + delimiter.size() <= text.size(); ++at) {
      if (text.compare(at, delimiter.size(), delimiter) == 0) {
        found = at;
        break;
      }
    }
    // With no match left the rest is the last piece, so an empty text gives one empty piece.
    if (found == std::string::npos) {
      pieces.push_back(text.substr(pieceStart));
      return pieces;
    }
    // A match is skipped when the byte just before it is a lead byte that itself follows no lead
    // byte; with Shift JIS, "\x81\r\n" keeps its CRLF, while "\x81\x81\r\n" splits.
    const bool guarded = found >= 1 && lead(found - 1) && (found == 1 || !lead(found - 2));
    search = found + delimiter.size();
    if (guarded) {
      if (search >= text.size()) {
        pieces.push_back(text.substr(pieceStart));
        return pieces;
      }
      // pieceStart stays put, so the skipped delimiter becomes part of the piece.
      continue;
    }
    pieces.push_back(text.substr(pieceStart, found - pieceStart));
    pieceStart = search;
    // A delimiter at the very end adds no empty piece: "a\r\n" gives {"a"}.
    if (pieceStart >= text.size()) return pieces;
  }
}

std::map<std::string, std::string> Table(const std::string& text, const std::string& separator,
                                         IsLeadByte isLead) {
  std::map<std::string, std::string> table;
  for (const std::string& line : Split(text, "\r\n", isLead)) {
    const std::vector<std::string> fields = Split(line, separator, isLead);
    // A line with no separator is dropped, and only the first two fields count: "Key: a: b" stores
    // "a" for Key.
    if (fields.size() >= 2) table[fields[0]] = fields[1];
  }
  return table;
}

bool IsDriveLetterPath(const std::string& argument) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Needs at least three bytes, so "C:" alone is not a drive-letter path; the third byte may be
  // anything.
  return argument.size() > 2 && letters.find(argument[0]) != std::string::npos &&
         argument[1] == ':';
}

std::optional<std::string> BaseDirectory(const std::string& argument, IsLeadByte isLead) {
  if (argument.size() >= 260) return std::nullopt;
  std::string rest = argument;
  // Cuts at the last backslash that starts a character, five times, so a trail byte equal to a
  // backslash is passed over: "C:\a\b\c\d\e\f.dll" becomes "C:\a", and fewer such backslashes give
  // nothing.
  for (int cut = 0; cut < 5; ++cut) {
    // Where each character starts; a lead byte takes the byte after it along.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < rest.size();
         at += isLead(static_cast<unsigned char>(rest[at])) ? 2 : 1) {
      starts.push_back(at);
    }
    std::optional<std::size_t> last;
    for (const std::size_t start : starts) {
      if (rest[start] == '\\') last = start;
    }
    if (!last) return std::nullopt;
    rest.resize(*last);
  }
  return rest;
}

Plan ModuleDirectory(const std::string& argument, const std::string& startDirectory,
                     IsLeadByte isLead) {
  // A drive-letter argument is its own module directory; any other is joined to the start
  // directory with a backslash after it: "D:\run" and "ghost" give "D:\run\ghost\" and no base
  // directory.
  if (IsDriveLetterPath(argument)) return {argument, BaseDirectory(argument, isLead)};
  return {startDirectory + "\\" + argument + "\\", std::nullopt};
}

std::string HomeUrl(const std::string& answer) {
  const std::map<std::string, std::string> headers = Table(answer, ": ", ShiftJisLead);
  std::string value;
  // A String line wins over a Word line even when its value is empty; the value then ends at its
  // first NUL byte.
  if (headers.count("String") != 0) {
    value = headers.at("String");
  } else if (headers.count("Word") != 0) {
    value = headers.at("Word");
  }
  const std::size_t nul = value.find('\0');
  return nul == std::string::npos ? value : value.substr(0, nul);
}

}  // namespace reference

namespace reference {

namespace {

// Thrown by a read past the end of the image; ImportedDlls turns it into nothing.
struct OutsideImage {};

class ImageBytes {
 public:
  explicit ImageBytes(const std::string& image) : image_(image) {}

  std::uint64_t Size() const { return image_.size(); }

  unsigned Byte(std::uint64_t at) const {
    if (at >= image_.size()) throw OutsideImage{};
    return static_cast<unsigned char>(image_[at]);
  }
  std::uint32_t U16(std::uint64_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  std::uint32_t U32(std::uint64_t at) const {
    return Byte(at) | Byte(at + 1) << 8 | Byte(at + 2) << 16 | std::uint32_t{Byte(at + 3)} << 24;
  }

 private:
  const std::string& image_;
};

struct SectionHeader {
  std::uint32_t virtualSize;
  std::uint32_t virtualAddress;
  std::uint32_t sizeOfRawData;
  std::uint32_t pointerToRawData;
};

// Where an RVA's bytes lie in the file: [start, end).
struct FileRange {
  std::uint64_t start;
  std::uint64_t end;
};

std::optional<FileRange> RvaToFile(std::uint32_t rva, std::uint32_t sizeOfHeaders,
                                   const std::vector<SectionHeader>& sections) {
  if (rva < sizeOfHeaders) return FileRange{rva, sizeOfHeaders};
  // From the last section to the first, so the first in the table is the one left.
  std::optional<FileRange> found;
  for (std::size_t index = sections.size(); index > 0; --index) {
    const SectionHeader& section = sections[index - 1];
    std::uint64_t mapped = section.sizeOfRawData;
    // SizeOfRawData is cut to VirtualSize when that is nonzero and smaller: for a section at
    // 0x1000 with 0x200 raw bytes at 0x400 and VirtualSize 0x180, RVA 0x1010 gives [0x410, 0x580)
    // and 0x1180 gives nothing from it.
    if (section.virtualSize != 0 && section.virtualSize < mapped) mapped = section.virtualSize;
    const std::uint64_t first = section.virtualAddress;
    const std::uint64_t last = first + mapped;  // one past
    if (first <= rva && rva < last) {
      const std::uint64_t start = section.pointerToRawData + (rva - first);
      // The range ends where the section's file-backed part ends, so descriptor and name reads
      // stop at that section.
      found = FileRange{start, std::uint64_t{section.pointerToRawData} + mapped};
    }
  }
  return found;
}

}  // namespace

std::optional<std::vector<std::string>> ImportedDlls(const std::string& image) {
  const ImageBytes file(image);
  try {
    if (file.Byte(0) != 'M' || file.Byte(1) != 'Z') return std::nullopt;
    const std::uint64_t pe = file.U32(0x3C);
    if (file.Byte(pe) != 'P' || file.Byte(pe + 1) != 'E' || file.Byte(pe + 2) != 0 ||
        file.Byte(pe + 3) != 0) {
      return std::nullopt;
    }
    const std::uint32_t numberOfSections = file.U16(pe + 6);
    const std::uint32_t sizeOfOptionalHeader = file.U16(pe + 20);
    const std::uint64_t optional = pe + 24;
    const std::uint32_t magic = file.U16(optional);
    std::uint64_t numberOfRvaAndSizes = 0;
    std::uint64_t dataDirectories = 0;
    if (magic == 0x10B) {
      numberOfRvaAndSizes = optional + 92;
      dataDirectories = optional + 96;
    } else if (magic == 0x20B) {
      numberOfRvaAndSizes = optional + 108;
      dataDirectories = optional + 112;
    } else {
      return std::nullopt;
    }
    // Entry 1 is the import directory, so at least two entries must be declared.
    if (file.U32(numberOfRvaAndSizes) < 2) return std::nullopt;
    // Entry 1, 8 bytes from the first; all of it inside the optional header.
    if (dataDirectories + 16 - optional > sizeOfOptionalHeader) return std::nullopt;
    const std::uint32_t importRva = file.U32(dataDirectories + 8);
    const std::uint32_t importSize = file.U32(dataDirectories + 12);
    const std::uint32_t sizeOfHeaders = file.U32(optional + 60);
    if (sizeOfHeaders > file.Size()) return std::nullopt;

    const std::uint64_t table = optional + sizeOfOptionalHeader;
    if (table + 40ULL * numberOfSections > file.Size()) return std::nullopt;
    std::vector<SectionHeader> sections;
    for (std::uint32_t index = 0; index < numberOfSections; ++index) {
      const std::uint64_t header = table + 40ULL * index;
      const SectionHeader section{file.U32(header + 8), file.U32(header + 12), file.U32(header + 16),
                                  file.U32(header + 20)};
      if (section.sizeOfRawData > 0 &&
          std::uint64_t{section.pointerToRawData} + section.sizeOfRawData > file.Size()) {
        return std::nullopt;
      }
      sections.push_back(section);
    }

    std::vector<std::string> names;
    // A zero RVA or size means no imports: an empty list, before anything is mapped.
    if (importRva == 0 || importSize == 0) return names;
    const std::optional<FileRange> directory = RvaToFile(importRva, sizeOfHeaders, sections);
    if (!directory) return std::nullopt;
    for (std::uint64_t descriptor = directory->start;; descriptor += 20) {
      // Each 20-byte descriptor must lie wholly in the mapped range; running out before a zero
      // Name RVA gives nothing.
      if (descriptor + 20 > directory->end) return std::nullopt;
      const std::uint32_t nameRva = file.U32(descriptor + 12);
      if (nameRva == 0) return names;
      const std::optional<FileRange> name = RvaToFile(nameRva, sizeOfHeaders, sections);
      if (!name) return std::nullopt;
      std::string text;
      for (std::uint64_t at = name->start;; ++at) {
        if (at >= name->end) return std::nullopt;
        const unsigned byte = file.Byte(at);
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
        // Checked after the push, so 510 bytes before the NUL are accepted and 511 are not.
        if (text.size() > 510) return std::nullopt;
      }
      names.push_back(text);
    }
  } catch (const OutsideImage&) {
    return std::nullopt;
  }
}

}  // namespace reference
