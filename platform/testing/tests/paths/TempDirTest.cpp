#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR set for the life of the object, and put back after.
class TempDirTmpdir {
 public:
  explicit TempDirTmpdir(const fs::path& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TempDirTmpdir() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> old_;
};

// A folder under base whose path is so long that no folder can be made in
// it (its name and "/suite-test-XXXXXX" pass the system's path limit),
// though the folder itself can be listed and written: as a temporary
// folder that the tests may not use, whoever runs them.
fs::path TempDirTooDeep(const fs::path& base) {
  fs::path dir = base;
  const std::string piece(200, 'd');
  while (dir.string().size() + 1 + piece.size() < 4070) dir /= piece;
  dir /= std::string(4080 - dir.string().size() - 1, 'e');
  fs::create_directories(dir);
  return dir;
}

TEST(TempDirTest, MakesAnEmptyFolderOfItsOwnAndRemovesIt) {
  fs::path made;
  {
    platform::testing::TempDir dir;
    made = dir.path();
    ASSERT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(fs::is_empty(made));
    EXPECT_EQ(made.parent_path(), fs::temp_directory_path());
    std::ofstream(dir / "file") << "x";
  }
  EXPECT_FALSE(fs::exists(made));
}

// Where no folder can be made the test stops with a message naming the
// folder, and what was there before stays.
TEST(TempDirTest, AFolderItCannotMakeStopsTheTestAndDeletesNothing) {
  platform::testing::TempDir outer;
  const fs::path parent = TempDirTooDeep(outer.path());
  std::ofstream(parent / "sentinel") << "keep";
  {
    TempDirTmpdir tmpdir(parent);
    try {
      platform::testing::TempDir dir;
      ADD_FAILURE() << "a folder was taken where none can be made";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(parent.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::exists(parent / "sentinel"));
}

}  // namespace
