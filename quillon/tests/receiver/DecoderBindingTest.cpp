// Binding the decoder module found beside the program: the real module, a
// module without Transform, one that makes no decoder, and none at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "decoder/DecoderApi.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/DecoderLibrary.h"

namespace {

using platform::testing::RunCommand;

// A program folder holding the given module (or none) as the decoder.
class ProgramFolder {
 public:
  // An empty module string leaves the folder without any libdecoder.so, which is how the "not
  // found" case is built. A non-empty one is symlinked under that fixed name. SUITE_PROGRAM_DIR is
  // then overwritten to point at the folder, whatever it held before.
  explicit ProgramFolder(const std::string& module) {
    if (!module.empty()) std::filesystem::create_symlink(module, dir_ / "libdecoder.so");
    setenv("SUITE_PROGRAM_DIR", dir_.path().c_str(), 1);
  }
  // The variable is removed, not restored to an earlier value, so any later test sees no program
  // folder at all.
  ~ProgramFolder() { unsetenv("SUITE_PROGRAM_DIR"); }

 private:
  // The folder and the symlink last exactly as long as the ProgramFolder object.
  platform::testing::TempDir dir_;
};

TEST(DecoderBinding, RealModuleIsBoundAndTransforms) {
  ProgramFolder folder(DECODER_MODULE_FILE);
  platform::testing::MessageBoxRecorder boxes;
  CDecoderLibrary lib;
  // If binding fails, the first recorded message box text explains why.
  ASSERT_TRUE(lib.IsAvailable()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0].ToUtf8());
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_STRNE("", lib.GetDescription());
  const EpochSummary* block = lib.GetEpochSummary();
  ASSERT_NE(nullptr, block);
  // The summary block is read through the pointer the module hands out, and these fixed fields are
  // checked exactly as the module fills them.
  EXPECT_EQ(1024, block->WeekRollover);
  EXPECT_EQ(7, block->EpochOptions);
  // Today's words against Python's calendar (the clock may cross midnight
  // between the two reads only in theory).
  const std::string py = RunCommand(
      "/usr/bin/python3 -c \"import datetime as d;t=d.date.today();n=(t-d.date(1980,1,6)).days;"
      "print(n//7, n%7, t.year)\"");
  // Python's print ends with a newline, so the expected string adds one.
  EXPECT_EQ(std::to_string(block->GpsWeek) + " " + std::to_string(block->DayOfWeek) + " " +
                std::to_string(block->Year) + "\n",
            py);
  // No parameters given: the module refuses rather than guessing.
  TransformParameter par{};
  double b = 0, l = 0, h = 0, x = 0, y = 0;
  // With all-zero parameters the bound module returns nonzero. After Unload the wrapper returns 0,
  // the same as for modules that never bound.
  EXPECT_NE(0, lib.Transform(par, 0.7, 2.0, 50.0, b, l, h, x, y));
  lib.Unload();
  EXPECT_FALSE(lib.IsAvailable());
  EXPECT_EQ(0, lib.Transform(par, 0.7, 2.0, 50.0, b, l, h, x, y));
}

// Each broken folder must give exactly one message box and an unavailable library. Transform and
// Unload then both return 0.
TEST(DecoderBinding, ShortModulesAreReportedAndLeftAlone) {
  struct Case {
    std::string module;
    std::string message;
  };
  const Case cases[] = {
      {"", "\\Decoder.DLL not found! Code: 126"},
      {std::string(TEST_DECODER_DIR) + "/NO_TRANSFORM/libdecoder.so", "Transform not found! Code: 127"},
      {std::string(TEST_DECODER_DIR) + "/NO_DECODER/libdecoder.so", "GetGpsDataPointer not found! Code: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    ProgramFolder folder(c.module);
    platform::testing::MessageBoxRecorder boxes;
    CDecoderLibrary lib;
    EXPECT_FALSE(lib.IsAvailable());
    ASSERT_EQ(1u, boxes.Texts().size());
    const std::string text = boxes.Texts()[0].ToUtf8();
    // Only the end of the box text is compared, because the text can begin with a folder path. The
    // min keeps substr in range when the text is shorter than the expected message.
    EXPECT_EQ(c.message, text.substr(text.size() - std::min(text.size(), c.message.size())));
    TransformParameter par{};
    double b = 0, l = 0, h = 0, x = 0, y = 0;
    EXPECT_EQ(0, lib.Transform(par, 0.7, 2.0, 50.0, b, l, h, x, y));
    EXPECT_EQ(0, lib.Unload());
  }
}

TEST(DecoderBinding, WeekWordsMatchPythonCalendar) {
  // The list includes the epoch day itself, which must give "0 0", and dates on both sides of a
  // leap day.
  const int dates[][3] = {{1980, 1, 6}, {1984, 3, 1}, {2000, 2, 29}, {2000, 3, 1}, {2024, 1, 1}, {2099, 12, 31}};
  std::string ours, args;
  for (const auto& d : dates) {
    int week = -1, day = -1;
    CDecoderLibrary::GpsWeekOf(d[0], d[1], d[2], week, day);
    ours += std::to_string(week) + " " + std::to_string(day) + "\n";
    // Dates are passed as Y-M-D without zero padding, which Python's int() accepts.
    args += " " + std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" + std::to_string(d[2]);
  }
  int status = 0;
  // This is one python program with embedded newlines; the dates are appended as its arguments.
  const std::string py = RunCommand(
      "/usr/bin/python3 -c \"import sys,datetime as d\n"
      "for a in sys.argv[1:]:\n"
      "  n=(d.date(*map(int,a.split('-')))-d.date(1980,1,6)).days; print(n//7, n%7)\"" +
          args,
      &status);
  // A failing python leaves py empty, so a zero status is required before the comparison means
  // anything.
  ASSERT_EQ(0, status);
  EXPECT_EQ(py, ours);
  // Worked example: 1984-03-01 is 1461 + 55 = 1516 days after 1980-01-06, and 1516 = 216 × 7 + 4.
  int week = 0, day = 0;
  CDecoderLibrary::GpsWeekOf(1984, 3, 1, week, day);
  EXPECT_EQ(216, week);
  EXPECT_EQ(4, day);
}

}  // namespace
