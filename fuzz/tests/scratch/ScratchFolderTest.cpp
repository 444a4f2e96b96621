// The harnesses' scratch folders: each input starts from an empty one, and
// none is left when the harness ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "FuzzSupport.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;
using platform::testing::TempDir;

bool Empty(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::directory_iterator(dir, ec) == fs::directory_iterator();
}

std::string Listing(const fs::path& dir) {
  std::string out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) out += " " + e.path().lexically_relative(dir).string();
  return out;
}

}  // namespace

// Three inputs as a harness takes them; the exit code says which went wrong.
TEST_CHILD(scratch_inputs) {
  const uint8_t bytes[] = {1, 2, 3};
  for (int input = 0; input < 3; ++input) {
    const fs::path dir = fuzz::FreshTempFolder();
    if (!Empty(dir)) return 10 + input;
    if (fs::path(fuzz::WriteTemp("input.dat", bytes, sizeof bytes)).parent_path() != dir) return 20;
    fs::create_directories(dir / "cache" / "tiles");
    std::ofstream(dir / "cache" / "tiles" / "0.png") << "left behind";
    std::ofstream(fs::path(fuzz::RunFolder()) / "kept.dat") << "for the whole run";
  }
  return fs::exists(fs::path(fuzz::RunFolder()) / "kept.dat") ? 0 : 30;
}

TEST(FuzzScratchFolder, EachInputStartsEmptyAndNothingIsLeftAtTheEnd) {
  TempDir tmp;
  int status = -1;
  RunCommand("TMPDIR='" + tmp.path().string() + "' " + platform::testing::ChildCommand("scratch_inputs"), &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Empty(tmp.path())) << "left behind:" << Listing(tmp.path());
}

// The registry harness reads each input as the device's registry file. A
// damaged one is set aside under the first free copy name: with the folder
// emptied for each input that is always the first, where copies kept from
// earlier inputs once filled every name and the set-aside failed.
TEST(FuzzScratchFolder, RegistryHarnessSetsEveryDamagedInputAsideAsTheFirstCopy) {
  TempDir tmp, corpus;
  constexpr int kInputs = 4;
  for (int i = 0; i < kInputs; ++i) std::ofstream(corpus / ("damaged" + std::to_string(i))) << "\x01\x02 not a registry " << i;
  int status = -1;
  const std::string log = RunCommand("TMPDIR='" + tmp.path().string() + "' '" FUZZ_REGISTRY_REPLAY "' '" +
                                         corpus.path().string() + "' 2>&1",
                                     &status);
  EXPECT_EQ(status, 0) << log;
  const std::regex kept(R"(kept as \S*/registry\.dat\.damaged and replaced)");
  const auto count = std::distance(std::sregex_iterator(log.begin(), log.end(), kept), std::sregex_iterator());
  EXPECT_EQ(count, kInputs) << log;
  EXPECT_EQ(log.find("registry.dat.damaged."), std::string::npos) << log;
  EXPECT_TRUE(Empty(tmp.path())) << "left behind:" << Listing(tmp.path());
}
