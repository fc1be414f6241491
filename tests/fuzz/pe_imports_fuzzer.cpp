// ReadImportedDlls against the reference model. Input: the image's bytes.
// The seed images in corpus/pe_imports/ are rebuilt by make_pe_corpus.sh.
#include <cstdint>
#include <optional>

#include "fuzz_support.h"
#include "reference.h"
#include "shiori/pe_imports.h"

namespace {

std::string Describe(const std::optional<std::vector<std::string>>& names) {
  if (!names) return "nothing";
  std::string out = "{";
  for (const std::string& name : *names) out += Escaped(name) + " ";
  return out + "}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string image = FuzzInput(data, size).Rest();
  const std::optional<std::vector<ByteString>> actual = ReadImportedDlls(image);
  const std::optional<std::vector<std::string>> expected = reference::ImportedDlls(image);
  if (actual != expected) {
    ReportMismatch("ReadImportedDlls", "image " + Escaped(image), Describe(actual),
                   Describe(expected));
  }
  return 0;
}
