// Checks that a file holds exactly the bytes of a text, for scripts on a
// Windows whose fc cannot be trusted to fail (wine's exits 0 on a difference).
// usage: expect_bytes FILE TEXT
// Exits 0 on a match; 1 on a difference, shown with its offset; 2 when FILE
// cannot be read or the arguments are wrong.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// The bytes as C-style text, so a line end or a control byte shows.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: expect_bytes FILE TEXT\n", stderr);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "expect_bytes: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string actual{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string_view expected = argv[2];
  if (actual == expected) {
    std::printf("expect_bytes: %s holds the %zu bytes expected\n", argv[1], expected.size());
    return 0;
  }
  std::size_t offset = 0;
  while (offset < actual.size() && offset < expected.size() && actual[offset] == expected[offset]) ++offset;
  std::printf("expect_bytes: %s differs from offset %zu on\n  expected %zu bytes: \"%s\"\n  found    %zu bytes: \"%s\"\n",
              argv[1], offset, expected.size(), Shown(expected).c_str(), actual.size(), Shown(actual).c_str());
  return 1;
}
