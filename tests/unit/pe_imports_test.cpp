#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "shiori/pe_imports.h"

using namespace std::string_literals;

namespace {

using Names = std::vector<ByteString>;

// A minimal image as a linker lays it out. The headers take 0x200 bytes: the
// DOS header, "PE\0\0" at 0x40, the file header, the optional header and two
// section headers. .text (RVA 0x1000) and .idata (RVA 0x2000) follow with 0x200
// bytes of raw data each, to the end of the image. .idata starts with the
// descriptors for the three names at RVA 0x2080 and the terminator.
struct TestImage {
  explicit TestImage(bool pe32Plus);

  void Put16(std::size_t offset, std::uint16_t value) { Put(offset, value, 2); }
  void Put32(std::size_t offset, std::uint32_t value) { Put(offset, value, 4); }
  void Put(std::size_t offset, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.at(offset + i) = static_cast<char>(value >> (8 * i) & 0xFF);
  }
  void PutBytes(std::size_t offset, ByteView what) {
    for (std::size_t i = 0; i < what.size(); ++i) bytes.at(offset + i) = what[i];
  }

  static constexpr std::size_t kFileHeader = 0x44;
  static constexpr std::size_t kOptionalHeader = 0x58;
  static constexpr std::size_t kSizeOfHeadersField = kOptionalHeader + 60;
  static constexpr std::size_t kTextRaw = 0x200;
  static constexpr std::size_t kIdataRaw = 0x400;
  static constexpr std::size_t kSize = 0x600;
  // Import descriptor i and its Name field; the three descriptors as a block.
  static constexpr std::size_t kDescriptorSize = 20;
  static constexpr std::size_t Descriptor(std::size_t i) { return kIdataRaw + kDescriptorSize * i; }
  static constexpr std::size_t kNameField = 12;
  static constexpr std::size_t kDescriptorsSize = 3 * kDescriptorSize;

  std::size_t optionalHeaderSize;
  std::size_t directoryCount;  // NumberOfRvaAndSizes
  std::size_t importEntry;     // data directory 1: RVA, then size
  std::size_t sectionTable;
  static constexpr std::size_t kSectionHeaderSize = 40;
  std::size_t Section(std::size_t i) const { return sectionTable + kSectionHeaderSize * i; }
  // Fields of a section header.
  static constexpr std::size_t kVirtualSize = 8, kVirtualAddress = 12, kRawSize = 16, kRawOffset = 20;

  ByteString bytes;
};

TestImage::TestImage(bool pe32Plus)
    : optionalHeaderSize(pe32Plus ? 0xF0 : 0xE0),
      directoryCount(kOptionalHeader + (pe32Plus ? 108 : 92)),
      importEntry(directoryCount + 4 + 8),
      sectionTable(kOptionalHeader + optionalHeaderSize),
      bytes(kSize, '\0') {
  PutBytes(0, "MZ");
  Put32(0x3C, 0x40);
  PutBytes(0x40, "PE\0\0"s);
  Put16(kFileHeader, pe32Plus ? 0x8664 : 0x14C);
  Put16(kFileHeader + 2, 2);
  Put16(kFileHeader + 16, static_cast<std::uint16_t>(optionalHeaderSize));
  Put16(kOptionalHeader, pe32Plus ? 0x20B : 0x10B);
  Put32(kSizeOfHeadersField, 0x200);
  Put32(directoryCount, 16);
  Put32(importEntry, 0x2000);
  Put32(importEntry + 4, 4 * 20);

  const struct {
    const char* name;
    std::uint32_t rva;
    std::uint32_t raw;
  } sections[] = {{".text", 0x1000, kTextRaw}, {".idata", 0x2000, kIdataRaw}};
  for (std::size_t i = 0; i < 2; ++i) {
    PutBytes(Section(i), sections[i].name);
    Put32(Section(i) + kVirtualSize, 0x200);
    Put32(Section(i) + kVirtualAddress, sections[i].rva);
    Put32(Section(i) + kRawSize, 0x200);
    Put32(Section(i) + kRawOffset, sections[i].raw);
  }

  const char* const names[] = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    // The thunk RVAs are not zero, so only the Name RVA can end the list.
    Put32(Descriptor(i), 0x2100 + 8 * i);
    Put32(Descriptor(i) + kNameField, 0x2080 + 0x10 * i);
    Put32(Descriptor(i) + 16, 0x2140 + 8 * i);
    PutBytes(kIdataRaw + 0x80 + std::size_t{0x10} * i, names[i]);
  }
}

const Names kThree = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll"};

struct PeCase {
  const char* name;
  void (*change)(TestImage& image);
  std::optional<Names> dlls;  // nothing: the image is refused
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const PeCase& c, std::ostream* os) { *os << c.name; }

using Image = TestImage;

const PeCase kPeCases[] = {
    {"ThreeImports", [](Image&) {}, kThree},
    {"NoImportDirectoryRva", [](Image& i) { i.Put32(i.importEntry, 0); }, Names{}},
    {"NoImportDirectorySize", [](Image& i) { i.Put32(i.importEntry + 4, 0); }, Names{}},
    {"DirectorySizeIsNoBound", [](Image& i) { i.Put32(i.importEntry + 4, 20); }, kThree},
    {"NameRvaZeroEndsList", [](Image& i) { i.Put32(Image::Descriptor(1) + Image::kNameField, 0); },
     Names{"KERNEL32.dll"}},
    {"EmptyNameListed", [](Image& i) { i.Put32(Image::Descriptor(1) + Image::kNameField, 0x20F0); },
     Names{"KERNEL32.dll", "", "USER32.dll"}},
    {"NameRvaInHeadersMapsToItself",
     [](Image& i) {
       i.PutBytes(0x1E0, "HDR.dll");
       i.Put32(Image::Descriptor(0) + Image::kNameField, 0x1E0);
     },
     Names{"HDR.dll", "msvcrt.dll", "USER32.dll"}},
    // The NUL after it, at 0x200, is .text's, where the headers are not mapped.
    {"NameInHeadersRunsPastSizeOfHeaders",
     [](Image& i) {
       i.PutBytes(0x1FC, "ABCD");
       i.Put32(Image::Descriptor(0) + Image::kNameField, 0x1FC);
     },
     std::nullopt},
    {"NameOfLongestLength",
     [](Image& i) {
       i.PutBytes(Image::kTextRaw, ByteString(kMaxDllNameLength, 'a'));
       i.Put32(Image::Descriptor(2) + Image::kNameField, 0x1000);
     },
     Names{"KERNEL32.dll", "msvcrt.dll", ByteString(kMaxDllNameLength, 'a')}},
    {"NameOneByteTooLong",
     [](Image& i) {
       i.PutBytes(Image::kTextRaw, ByteString(kMaxDllNameLength + 1, 'a'));
       i.Put32(Image::Descriptor(2) + Image::kNameField, 0x1000);
     },
     std::nullopt},
    {"NameWithoutNulAtEndOfImage",
     [](Image& i) {
       i.PutBytes(Image::kSize - 4, "ABCD");
       i.Put32(Image::Descriptor(0) + Image::kNameField, 0x2200 - 4);
     },
     std::nullopt},
    {"NameRvaInNoSection", [](Image& i) { i.Put32(Image::Descriptor(1) + Image::kNameField, 0x9000); },
     std::nullopt},
    {"NotMz", [](Image& i) { i.PutBytes(0, "ZM"); }, std::nullopt},
    {"PeOffsetPastEnd", [](Image& i) { i.Put32(0x3C, Image::kSize - 2); }, std::nullopt},
    {"PeOffsetHuge", [](Image& i) { i.Put32(0x3C, 0xFFFFFFFF); }, std::nullopt},
    {"BadSignature", [](Image& i) { i.PutBytes(0x40, "PE\0\1"s); }, std::nullopt},
    {"RomMagic", [](Image& i) { i.Put16(Image::kOptionalHeader, 0x107); }, std::nullopt},
    {"OneDataDirectory", [](Image& i) { i.Put32(i.directoryCount, 1); }, std::nullopt},
    {"TwoDataDirectoriesSuffice", [](Image& i) { i.Put32(i.directoryCount, 2); }, kThree},
    // The section table moves up to where the import entry's size was, so
    // only the optional header's size tells the entry is not there.
    {"ImportEntryPastOptionalHeader",
     [](Image& i) {
       const std::size_t shorter = i.importEntry + 4 - Image::kOptionalHeader;
       i.Put16(Image::kFileHeader + 16, static_cast<std::uint16_t>(shorter));
       i.PutBytes(i.importEntry + 4, ByteString(i.bytes, i.sectionTable, 2 * Image::kSectionHeaderSize));
     },
     std::nullopt},
    {"SectionCountHuge", [](Image& i) { i.Put16(Image::kFileHeader + 2, 0xFFFF); }, std::nullopt},
    {"SizeOfHeadersPastEnd", [](Image& i) { i.Put32(Image::kSizeOfHeadersField, Image::kSize + 1); },
     std::nullopt},
    {"ImportRvaInNoSection", [](Image& i) { i.Put32(i.importEntry, 0x3000); }, std::nullopt},
    {"ImportRvaBeyondRawData",
     [](Image& i) {
       i.Put32(i.Section(1) + Image::kVirtualSize, 0x400);
       i.Put32(i.importEntry, 0x2300);
     },
     std::nullopt},
    {"VirtualSizeCutsDescriptors", [](Image& i) { i.Put32(i.Section(1) + Image::kVirtualSize, 0x40); },
     std::nullopt},
    {"VirtualSizeZeroMeansRawSize",
     [](Image& i) {
       i.Put32(i.Section(0) + Image::kVirtualSize, 0);
       i.Put32(i.Section(1) + Image::kVirtualSize, 0);
     },
     kThree},
    {"SectionRawDataPastEnd", [](Image& i) { i.Put32(i.Section(0) + Image::kRawOffset, 0x500); },
     std::nullopt},
    // 0xFFFFFF00 + 0x200 is 0x100 in 32 bits.
    {"SectionRawDataWraps", [](Image& i) { i.Put32(i.Section(0) + Image::kRawOffset, 0xFFFFFF00); },
     std::nullopt},
    {"SectionWithoutRawDataHasNoOffset",
     [](Image& i) {
       i.Put32(i.Section(0) + Image::kRawSize, 0);
       i.Put32(i.Section(0) + Image::kRawOffset, 0xFFFFFFFF);
     },
     kThree},
    // A third section claims .idata's RVAs with .text's zeros behind them.
    {"FirstSectionHoldingRvaWins",
     [](Image& i) {
       i.Put16(Image::kFileHeader + 2, 3);
       i.PutBytes(i.Section(2), ByteString(i.bytes, i.Section(0), Image::kSectionHeaderSize));
       i.Put32(i.Section(2) + Image::kVirtualAddress, 0x2000);
     },
     kThree},
    {"NoTerminatorAtEndOfImage",
     [](Image& i) {
       i.PutBytes(Image::kSize - Image::kDescriptorsSize,
                  ByteString(i.bytes, Image::kIdataRaw, Image::kDescriptorsSize));
       i.Put32(i.importEntry, 0x2200 - Image::kDescriptorsSize);
     },
     std::nullopt},
    // Its Name field is there and 0, but the rest of it is not.
    {"TerminatorCutAtEndOfImage",
     [](Image& i) {
       i.PutBytes(Image::kSize - Image::kDescriptorsSize - 16,
                  ByteString(i.bytes, Image::kIdataRaw, Image::kDescriptorsSize));
       i.Put32(i.importEntry, 0x2200 - Image::kDescriptorsSize - 16);
     },
     std::nullopt},
};

class ReadImportedDllsTest : public testing::TestWithParam<std::tuple<PeCase, bool>> {};

TEST_P(ReadImportedDllsTest, Dlls) {
  const PeCase& c = std::get<0>(GetParam());
  TestImage image(std::get<1>(GetParam()));
  c.change(image);
  EXPECT_EQ(ReadImportedDlls(image.bytes), c.dlls);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadImportedDllsTest,
                         testing::Combine(testing::ValuesIn(kPeCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<PeCase, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Pe32Plus" : "_Pe32");
                         });

// The last section's raw data runs to the end, so no cut leaves a whole image.
TEST(ReadImportedDlls, EveryCutIsRefused) {
  for (const bool pe32Plus : {false, true}) {
    const ByteString bytes = TestImage(pe32Plus).bytes;
    ASSERT_EQ(ReadImportedDlls(bytes), kThree);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      EXPECT_EQ(ReadImportedDlls(ByteView(bytes).substr(0, size)), std::nullopt)
          << (pe32Plus ? "PE32+" : "PE32") << " cut to " << size << " bytes";
    }
  }
}

// What a real linker wrote: the fuzz corpus' DLLs, compiled in so that the
// test needs no files wherever it runs.
struct LinkedImage {
  const char* name;
  ByteString bytes;
};
const LinkedImage kLinkedImages[] = {
#include "pe_corpus.inc"
};

TEST(ReadImportedDlls, LinkerOutput) {
  for (const LinkedImage& image : kLinkedImages) {
    EXPECT_EQ(ReadImportedDlls(image.bytes), (Names{"ADVAPI32.dll", "KERNEL32.dll", "USER32.dll"}))
        << image.name;
    EXPECT_EQ(ReadImportedDlls(ByteView(image.bytes).substr(0, image.bytes.size() - 1)), std::nullopt)
        << image.name << " without its last byte";
  }
}

}  // namespace
