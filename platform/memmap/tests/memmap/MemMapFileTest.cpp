/*
 * Tests both kinds of CMemMapFile mapping: files found under SUITE_DEVICE_ROOT, including empty
 * and missing ones, and named blocks whose holders wait on one shared mutex.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/MemMapFile.h"
#include "platform/afx.h"
#include "platform/testing/Paths.h"

using platform::testing::TempDir;

TEST(MemMapFile, MapsAFileReadOnly) {
  TempDir dir;
  setenv("SUITE_DEVICE_ROOT", dir.path().c_str(), 1);
  std::ofstream(dir.path() / "Layer.shp", std::ios::binary) << "0123456789";
  std::ofstream(dir.path() / "empty.bin", std::ios::binary);
  CMemMapFile m;
  // The path differs in case from Layer.shp, and the mapping is still expected to succeed.
  ASSERT_TRUE(m.MapFile(u"\\layer.SHP"));
  EXPECT_EQ(m.GetLength(), 10u);
  EXPECT_EQ(std::memcmp(m.GetData(), "0123456789", 10), 0);
  ASSERT_TRUE(m.MapFile(u"\\empty.bin"));
  EXPECT_EQ(m.GetLength(), 0u);
  EXPECT_NE(m.GetMappedView(), nullptr);
  // MapFile releases the old view before it fails, so no view remains afterwards.
  EXPECT_FALSE(m.MapFile(u"\\missing.bin"));
  EXPECT_EQ(m.GetMappedView(), nullptr);
  unsetenv("SUITE_DEVICE_ROOT");
}

TEST(MemMapFile, NamedBlockLocksThroughItsMutex) {
  CMemMapFile a, b;
  // The two blocks differ in size and memory and share only the MMSHPFILE mutex.
  ASSERT_TRUE(a.MapMemory(u"MMSHPFILE", 28 * 1000));
  ASSERT_TRUE(b.MapMemory(u"MMSHPFILE", 16));
  auto* view = static_cast<unsigned char*>(a.Open());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[28 * 1000 - 1], 0);
  view[0] = 0xFF;
  // The other holder of the name waits for the mutex.
  EXPECT_EQ(b.Open(50), nullptr);
  EXPECT_TRUE(a.Close());
  EXPECT_NE(b.Open(50), nullptr);
  b.Close();
  EXPECT_FALSE(a.Close());
  a.UnMap();
  // UnMap dropped the view, so Open fails even with a time-out of 0.
  EXPECT_EQ(a.Open(0), nullptr);
}
