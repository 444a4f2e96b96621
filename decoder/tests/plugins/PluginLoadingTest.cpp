/*
 * Tests plug-in loading through a DecoderModule run over a ModuleFolder. The first test places
 * copies of built plug-ins under several file names, next to a non-module file and a folder. It
 * checks which plug-ins appear in the description list, that a plug-in repeating an earlier TypeId
 * is unloaded at once, and that the kept one is unloaded only by FreeDataPointer. The other two
 * tests feed an RTCM 3 recording to a plug-in placed as EDeRtcm3R.so. They compare the number of
 * passes with an independent frame scan, and the message numbers with gpsdecode's JSON. Each test
 * makes its own folder and module, and calls GetGpsDataPointer before any other call.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exports/ModuleFolder.h"
#include "support/FrameScan.h"
#include "support/Peers.h"

namespace {

namespace fs = std::filesystem;

// Copies a built plug-in into the program folder under a name.
void Place(const ModuleFolder& folder, const char* built, const std::string& name) {
  // Overwrites any file of that name already in the folder.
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
  // Indices 1 and 2 list the two kept plug-ins, Alpha before Gamma; index 3 is an RTCM2 entry, and
  // index 4 is past the end and returns -1.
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
  // g_releases is a counter exported by the plug-in; 0 means the kept plug-in has not been
  // released yet.
  int* releases = static_cast<int*>(dlsym(alpha, "g_releases"));
  ASSERT_NE(releases, nullptr);
  EXPECT_EQ(*releases, 0);
  // Drops the reference that the RTLD_NOLOAD dlopen added, so the module's own reference is the
  // only one left.
  dlclose(alpha);
  EXPECT_EQ(dll.FreeDataPointer(d), 1);
  alpha = dlopen((folder.Path() / "EDeAlphaR.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(alpha, nullptr);  // freed exactly once: no longer loaded
  if (alpha) dlclose(alpha);
}

}  // namespace

namespace {

TEST(Plugins, Rtcm3StreamRecognisedAndFramed) {
  ModuleFolder folder;
  Place(folder, PLUGIN_R_FILE, "EDeRtcm3R.so");
  DecoderModule dll;
  ASSERT_TRUE(dll.Load());
  CGnssDecoder* d = nullptr;
  DecodeStatus* status = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, &status, nullptr, nullptr, nullptr), 1);
  REQUIRE_DATA(decodertest::SharedData() + "/rtklib/testglo.rtcm3");
  std::ifstream in(decodertest::SharedData() + "/rtklib/testglo.rtcm3", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  // The five bytes of "noise" sit in front of the first frame; byte 1000 of the combined stream is
  // byte 995 of the file.
  std::string bytes = "noise" + all.str();
  bytes[1000] ^= 0x55;  // one damaged frame
  // The expected count comes from scanning the same damaged bytes, so it already reflects the
  // frame lost to the damage.
  int expected = static_cast<int>(streamtest::ScanFrames(bytes, streamtest::Rtcm3Format()).size());
  int frames = 0, verifyErrors = 0;
  DecodeResultPointers results{};
  for (size_t at = 0; at < bytes.size(); at += 1000) {
    dll.AppendData(d, reinterpret_cast<const unsigned char*>(bytes.data() + at),
                   static_cast<int>(std::min<size_t>(1000, bytes.size() - at)));
    // A text pointer of 0 with length 0 asks for no frame text.
    int length = 0;
    while (dll.DeGpsData(d, 0, &length, &results) == 1) {
      ++frames;
      if (status->StatusCode == 1 || status->StatusCode == 4) ++verifyErrors;
    }
  }
  EXPECT_EQ(status->DataType, 40);
  // The recognition pass leaves its frame in place; every frame is then one pass.
  EXPECT_EQ(frames, expected + 1);
  EXPECT_GE(verifyErrors, 1);  // the damaged frame: rejected, its rest reported as bytes in front
  EXPECT_STREQ(status->StatusText, "");
  dll.FreeDataPointer(d);
}

TEST(Plugins, Rtcm3MessageNumbersFollowGpsdecode) {
  ASSERT_TRUE(decodertest::HavePeer("gpsdecode")) << "gpsd's gpsdecode (gpsd-tools) is needed";
  std::string file = decodertest::SharedData() + "/rtklib/testglo.rtcm3";
  REQUIRE_DATA(file);
  std::vector<int> expected;
  // gpsdecode -j prints one JSON object per line; atoi reads the digits after "type": and stops at
  // the following comma.
  std::istringstream json(decodertest::RunCommand("gpsdecode -j < " + file + " 2>/dev/null"));
  std::string line;
  while (std::getline(json, line)) {
    size_t at = line.find("\"type\":");
    if (at != std::string::npos) expected.push_back(std::atoi(line.c_str() + at + 7));
  }
  ModuleFolder folder;
  Place(folder, PLUGIN_R_FILE, "EDeRtcm3R.so");
  DecoderModule dll;
  ASSERT_TRUE(dll.Load());
  CGnssDecoder* d = nullptr;
  ASSERT_EQ(dll.GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string bytes = all.str();
  dll.AppendData(d, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  std::vector<int> ours;
  unsigned char text[8192];
  DecodeResultPointers results{};
  for (;;) {
    int length = sizeof text;
    // A pass that writes no frame leaves the zero, which fails the 0xD3 test below.
    text[0] = 0;  // the recognition pass hands out no frame
    if (dll.DeGpsData(d, reinterpret_cast<std::intptr_t>(text), &length, &results) != 1) break;
    // The 12-bit message number spans byte 3 and the high nibble of byte 4 after the 0xD3 byte and
    // two length bytes, e.g. bytes 3E D0 give 0x3ED = 1005; length >= 6 makes sure both bytes are
    // present.
    if (text[0] == 0xD3 && length >= 6) ours.push_back((text[3] << 4) | (text[4] >> 4));
  }
  EXPECT_EQ(ours, expected);
  dll.FreeDataPointer(d);
}

}  // namespace
