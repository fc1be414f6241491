// The journal module's own checks, driven without the tool: each must be able
// to report the fault it is there to catch, or the end-to-end test built on it
// could never fail.

#include <gtest/gtest.h>

#include <bit>

#include "test_support.h"

namespace {

using RequestFunction = HGLOBAL(__cdecl*)(HGLOBAL request, std::int32_t* length);

// The answer check tells an answer block its caller kept from one it freed.
TEST(JournalModuleAnswerCheck, TellsAKeptAnswerFromAFreedOne) {
  for (const bool freeAnswer : {false, true}) {
    SCOPED_TRACE(freeAnswer ? "freed" : "kept");
    const TempTree tree;
    CopyModule("journal_module.dll", tree.root + "shiori.dll");
    WriteBytes(tree.root + "check-answer.txt", "");
    WriteBytes(tree.root + "answer.bin", "SHIORI/2.5 204 No Content\r\n\r\n");
    UniqueLibrary module(LoadLibraryA((tree.root + "shiori.dll").c_str()));
    ASSERT_TRUE(module);
    const auto request = std::bit_cast<RequestFunction>(GetProcAddress(module.get(), "request"));
    ASSERT_NE(request, nullptr);

    std::int32_t length = 1;
    const HGLOBAL answer = request(GlobalAlloc(GMEM_FIXED, 1), &length);
    ASSERT_NE(answer, nullptr);
    if (freeAnswer) GlobalFree(answer);
    module.reset();  // the module checks its answer as it is released
    if (!freeAnswer) GlobalFree(answer);

    EXPECT_EQ(JournalEntries(tree.root, "answer"),
              std::vector<ByteString>{freeAnswer ? "answer freed" : "answer live"});
  }
}

}  // namespace
