#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "exports/ModuleFolder.h"

namespace {

namespace fs = std::filesystem;

// Copies a built plug-in into the program folder under a name.
void Place(const ModuleFolder& folder, const char* built, const std::string& name) {
  fs::copy_file(built, folder.Path() / name, fs::copy_options::overwrite_existing);
}

TEST(Plugins, LoadedByNameFirstTypeIdWinsAndFreedOnce) {
  ModuleFolder folder;
  Place(folder, PLUGIN_A_FILE, "EDeAlphaR.so");      // TypeId 20
  Place(folder, PLUGIN_B_FILE, "libEDeBetaR.so");    // TypeId 20 again: dropped
  Place(folder, PLUGIN_C_FILE, "edegammar.dll");     // TypeId 30, any case
  Place(folder, PLUGIN_C_FILE, "OtherR.so");         // not a plug-in name
  folder.Write("EDeTextR.so", "not a module");        // not ELF
  fs::create_directory(folder.Path() / "EDeFolderR.so");
  DecoderModule dll;
  ASSERT_TRUE(dll.Load());
  CGnssDecoder* d = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  char line[kDecoderDescriptionSize];
  EXPECT_EQ(dll.GetDLLDescription(d, line, 0), 5);
  EXPECT_EQ(dll.GetDLLDescription(d, line, 1), 4);
  EXPECT_EQ(std::string(line), "ALPHA          1.0 Dec 12 2026");
  EXPECT_EQ(dll.GetDLLDescription(d, line, 2), 4);
  EXPECT_EQ(std::string(line), "GAMMA          1.0 Dec 12 2026");
  EXPECT_EQ(dll.GetDLLDescription(d, line, 3), 4);
  EXPECT_EQ(std::string(line).substr(0, 12), "RTCM2.X TYPE");
  EXPECT_EQ(dll.GetDLLDescription(d, line, 4), -1);
  // The dropped duplicate was released and unloaded at once.
  void* beta = dlopen((folder.Path() / "libEDeBetaR.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(beta, nullptr);
  if (beta) dlclose(beta);
  void* alpha = dlopen((folder.Path() / "EDeAlphaR.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(alpha, nullptr);
  int* releases = static_cast<int*>(dlsym(alpha, "g_releases"));
  ASSERT_NE(releases, nullptr);
  EXPECT_EQ(*releases, 0);
  dlclose(alpha);
  EXPECT_EQ(dll.FreeDataPointer(d), 1);
  alpha = dlopen((folder.Path() / "EDeAlphaR.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(alpha, nullptr);  // freed exactly once: no longer loaded
  if (alpha) dlclose(alpha);
}

}  // namespace
