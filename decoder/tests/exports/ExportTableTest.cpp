/*
 * Tests the decoder module only through its export table, loaded from a temporary program folder.
 * It checks that every export name resolves and that the create call fills each out-pointer it is
 * asked for. It also checks that the version calls and description lines return fixed texts built
 * around the build-date number, and that leap-second lookups answer per system, including from a
 * leap.sec file placed beside the module. The ExportTable fixture loads the module in SetUp, so
 * each test gets a fresh folder and a freshly loaded module.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/BuildDate.h"
#include "exports/ModuleFolder.h"

namespace {

class ExportTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dll.Load()) << "Decoder.DLL did not load from " << folder.Path(); }
  // Must stay declared before dll. Members are built in order, so the folder, with its module link
  // and environment variable, exists before Load runs; they are destroyed in reverse, so the
  // module is unloaded before the folder is removed.
  ModuleFolder folder;
  DecoderModule dll;
};

TEST_F(ExportTable, AllNamesResolveThroughTheWindowsName) {
  // GetProcAddress is called directly on the loaded handle, so each name is checked on its own,
  // apart from the pointers that Load bound.
  for (const char* name : kDecoderExportNames) EXPECT_NE(GetProcAddress(dll.module, name), nullptr) << name;
}

TEST_F(ExportTable, CreateHandsOutEveryNonNullPointer) {
  CGnssDecoder* d = nullptr;
  DecodeStatus* status = nullptr;
  EpochSummary* summary = nullptr;
  char* area = nullptr;
  int* length = nullptr;
  // Only the area and length out-pointers are asked for here, and nulls mark the outputs that are
  // not wanted; the second and third calls cover the other combinations.
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, &area, &length), 1);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(area, nullptr);
  EXPECT_NE(length, nullptr);
  EXPECT_EQ(dll.FreeDataPointer(d), 1);

  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, &status, &summary, nullptr, nullptr), 1);
  ASSERT_NE(status, nullptr);
  ASSERT_NE(summary, nullptr);
  // A freshly created decoder is expected to report zeros in these fields and a fixed 24-entry
  // channel table.
  EXPECT_EQ(status->DataType, 0);
  EXPECT_EQ(summary->EpochOptions, 0);
  const std::int8_t channels[24] = {1, -4, 5, 6, 1, -4, 5, 6, -2, -7, 0, -1,
                                    -2, -7, 0, -1, 4, -3, 3, 2, 4, -3, 3, 2};
  EXPECT_EQ(std::memcmp(summary->GlonassChannels, channels, 24), 0);
  EXPECT_EQ(dll.FreeDataPointer(d), 1);

  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(dll.FreeDataPointer(d), 1);
  EXPECT_EQ(dll.FreeDataPointer(nullptr), 1);
}

TEST_F(ExportTable, VersionsAndDescriptionLines) {
  EXPECT_EQ(dll.GetDLLVer(nullptr, 1), 20140318);
  EXPECT_EQ(dll.GetDLLVer(nullptr, 0), decoder::BuildDateNumber());
  char text[64] = {};
  int n = dll.GetDLLVerS(nullptr, text);
  std::string expected = "03.03.20140313." + std::to_string(decoder::BuildDateNumber());
  EXPECT_EQ(std::string(text), expected);
  EXPECT_EQ(n, static_cast<int>(expected.size()));

  CGnssDecoder* d = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  char line[kDecoderDescriptionSize];
  // Filling with 0x55 first means std::string(line) only matches if the call wrote its own
  // terminator.
  std::memset(line, 0x55, sizeof line);
  // Indexes 0 and 1 return different codes (3 and 2), and their lines differ in the padding before
  // the version; any other index returns -1 and leaves the buffer as it was.
  EXPECT_EQ(dll.GetDLLDescription(d, line, 0), 3);
  EXPECT_EQ(std::string(line), "Rawtrek       03.03.20140313." + std::to_string(decoder::BuildDateNumber()));
  EXPECT_EQ(dll.GetDLLDescription(d, line, 1), 2);
  EXPECT_EQ(std::string(line), "RTCM2.X TYPE   03.03.20140313." + std::to_string(decoder::BuildDateNumber()));
  std::strcpy(line, "untouched");
  EXPECT_EQ(dll.GetDLLDescription(d, line, 2), -1);
  EXPECT_EQ(dll.GetDLLDescription(d, line, -1), -1);
  EXPECT_STREQ(line, "untouched");
  dll.FreeDataPointer(d);
}

TEST(BuildDate, NumberFromTheDateText) {
  // The number is year * 10000 + month * 100 + day, taken from compiler-style date text whose day
  // may be space-padded; an unknown month name gives 0 in the month digits.
  EXPECT_EQ(decoder::DateNumberFromText("Apr 17 2014"), 20140417);
  EXPECT_EQ(decoder::DateNumberFromText("Dec  1 2026"), 20261201);
  EXPECT_EQ(decoder::DateNumberFromText("Xyz 17 2014"), 20140017);
}

}  // namespace

namespace {

TEST_F(ExportTable, LeapSecondsBySystem) {
  CGnssDecoder* d = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  int leap = -1;
  int week = 1700;
  double sow = 0.0;
  // System 1 counts in GPS weeks, and week 1700 is expected to give 16.
  EXPECT_EQ(dll.GetLeapSec(d, &week, &sow, 1, &leap), 1);
  EXPECT_EQ(leap, 16);
  week = 344;  // the same day in BDS weeks
  // Week 344 is 1700 - 1356, and the expected 2 is the GPS count less 14; system 2 is expected to
  // answer 0.
  EXPECT_EQ(dll.GetLeapSec(d, &week, &sow, 6, &leap), 1);
  EXPECT_EQ(leap, 2);
  EXPECT_EQ(dll.GetLeapSec(d, &week, &sow, 2, &leap), 1);
  EXPECT_EQ(leap, 0);
  week = 2400;
  EXPECT_EQ(dll.GetLeapSec(d, &week, &sow, 1, &leap), 1);
  EXPECT_EQ(leap, 18);
  dll.FreeDataPointer(d);
}

TEST(LeapFileBesideTheProgram, ReadOnlyFileReplacesTheFirstEntries) {
  ModuleFolder folder;
  // Three dates that make 1990 already count 4 seconds.
  folder.Write("leap.sec", "GPS leap seconds\nJulian dates\n2444000.0\n2445000.0\n2446000.0\n");
  // The file is made owner-read-only before the module is loaded, so the first lookup has to work
  // from a file that cannot be opened for writing.
  std::filesystem::permissions(folder.Path() / "leap.sec", std::filesystem::perms::owner_read);
  DecoderModule dll;
  ASSERT_TRUE(dll.Load());
  CGnssDecoder* d = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  int week = 500, leap = 0;  // 1989
  double sow = 0.0;
  dll.GetLeapSec(d, &week, &sow, 1, &leap);
  EXPECT_EQ(leap, 5);  // file entries 0..2, then built-in 3 (1987-12-31) up to 4 (1989-12-31)
  dll.FreeDataPointer(d);
}

}  // namespace
