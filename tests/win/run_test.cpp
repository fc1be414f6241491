// The run driven in-process, so the working directory can be looked at
// before and after it.

#include <gtest/gtest.h>

#include <io.h>

#include <cstdio>

#include "driver/run.h"
#include "test_support.h"

namespace {

// A run points the process's standard streams at NUL for good, as the tool's
// process ends with it; this process gets its own back after each run.
class SavedStandardStreams {
 public:
  // Flushes every C stream first, so output buffered before the run reaches the real console or
  // log instead of NUL. A descriptor that cannot be duplicated keeps -1 in saved_.
  SavedStandardStreams() {
    std::fflush(nullptr);
    for (int descriptor = 0; descriptor < 3; ++descriptor) saved_[descriptor] = _dup(descriptor);
  }
  ~SavedStandardStreams() {
    constexpr DWORD kStandard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    // Each descriptor is pointed back at its saved copy and the copy is closed. SetStdHandle is
    // also needed because the Win32 standard handle is kept apart from the runtime's descriptor,
    // and a run may have changed both.
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
      if (saved_[descriptor] < 0) continue;
      _dup2(saved_[descriptor], descriptor);
      _close(saved_[descriptor]);
      // NOLINTNEXTLINE(performance-no-int-to-ptr): the runtime hands handles out as integers
      SetStdHandle(kStandard[descriptor], reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
    }
  }
  SavedStandardStreams(const SavedStandardStreams&) = delete;
  SavedStandardStreams& operator=(const SavedStandardStreams&) = delete;

 private:
  // -1 marks a descriptor with no saved copy; the destructor leaves such a descriptor as it is.
  int saved_[3] = {-1, -1, -1};
};

class RunTest : public testing::Test {
 protected:
  // TearDown puts the start directory back even after a failed expectation, so later tests start
  // from the same place. It also ensures the tree, removed after TearDown, is not the current
  // directory.
  void SetUp() override { startDirectory = CurrentDirectory(); }
  void TearDown() override { SetCurrentDirectoryA(startDirectory.c_str()); }

  // argv points into the by-value arguments, which live until Run returns. It ends with a null
  // like main's argv, and argc leaves that null out. saved is made just before Run and restores
  // the streams as this returns.
  int RunWith(std::vector<ByteString> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (ByteString& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const SavedStandardStreams saved;
    return ::Run(static_cast<int>(argv.size() - 1), argv.data());
  }

  TempTree tree;
  ByteString startDirectory;
};

TEST_F(RunTest, NoArgumentLeavesTheWorkingDirectoryAlone) {
  ASSERT_TRUE(SetCurrentDirectoryA(tree.root.c_str()));
  const ByteString before = CurrentDirectory();
  // With only the program name, Run returns 1 and the directory is unchanged.
  EXPECT_EQ(RunWith({"homeurl.exe"}), 1);
  EXPECT_EQ(CurrentDirectory(), before);
}

TEST_F(RunTest, WorkingDirectoryIsTheBaseDuringTheRunAndRestoredAfter) {
  // The module sits five names below the tree. During the run, every module call must see
  // tree.root + "a" as its working directory, not the module's own directory.
  const ByteString moduleDirectory = tree.root + "a\\b\\c\\d\\e\\";
  for (const char* part : {"a\\", "a\\b\\", "a\\b\\c\\", "a\\b\\c\\d\\", "a\\b\\c\\d\\e\\"}) {
    MakeDirectory(tree.root + part);
  }
  CopyModule("journal_module.dll", moduleDirectory + "shiori.dll");
  ASSERT_TRUE(SetCurrentDirectoryA(tree.root.c_str()));
  const ByteString before = CurrentDirectory();

  EXPECT_EQ(RunWith({"homeurl.exe", moduleDirectory}), 0);

  EXPECT_EQ(CurrentDirectory(), before);
  const ByteString base = tree.root + "a";
  const std::vector<ByteString> journal = JournalLines(moduleDirectory);
  ASSERT_EQ(journal.size(), 5u);
  EXPECT_NE(journal[1].find("load cwd=" + base + " "), ByteString::npos) << journal[1];
  EXPECT_NE(journal[2].find("request cwd=" + base + " "), ByteString::npos) << journal[2];
  EXPECT_NE(journal[3].find("unload cwd=" + base + " "), ByteString::npos) << journal[3];
  EXPECT_EQ(journal[4], "detach freelibrary cwd=" + base);
}

TEST_F(RunTest, RelativeArgumentNeverMovesTheWorkingDirectory) {
  MakeDirectory(tree.root + "mod\\");
  CopyModule("journal_module.dll", tree.root + "mod\\shiori.dll");
  ASSERT_TRUE(SetCurrentDirectoryA(tree.root.c_str()));
  const ByteString before = CurrentDirectory();

  // A relative argument followed by an extra one still exits 0, and the module unloads in the
  // directory the test started in.
  EXPECT_EQ(RunWith({"homeurl.exe", "mod", "ignored"}), 0);

  EXPECT_EQ(CurrentDirectory(), before);
  const auto unloads = JournalEntries(tree.root + "mod\\", "unload");
  ASSERT_EQ(unloads.size(), 1u);
  EXPECT_EQ(JournalField(unloads[0], "cwd"), before);
}

TEST_F(RunTest, ModuleThatMovesTheWorkingDirectoryDoesNotKeepItMoved) {
  MakeDirectory(tree.root + "mod\\");
  MakeDirectory(tree.root + "elsewhere\\");
  CopyModule("journal_module.dll", tree.root + "mod\\shiori.dll");
  // The module's load-chdir.txt holds the elsewhere path, and the unload entry shows the module
  // really moved there. Even so, the process's directory is the start one once Run returns.
  WriteBytes(tree.root + "mod\\load-chdir.txt", tree.root + "elsewhere");
  ASSERT_TRUE(SetCurrentDirectoryA(tree.root.c_str()));
  const ByteString before = CurrentDirectory();

  EXPECT_EQ(RunWith({"homeurl.exe", "mod"}), 0);

  const auto unloads = JournalEntries(tree.root + "mod\\", "unload");
  ASSERT_EQ(unloads.size(), 1u);
  EXPECT_EQ(JournalField(unloads[0], "cwd"), tree.root + "elsewhere");
  EXPECT_EQ(CurrentDirectory(), before);
}

}  // namespace
