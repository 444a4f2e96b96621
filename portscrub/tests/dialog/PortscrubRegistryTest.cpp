// Portscrub on a registry file written by hand: the README's example is
// read and its binding cleared; a file that could not be read is named to
// the user, with the copy kept, at start-up or when the clearing finds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PortscrubDlg.h"
#include "platform/DialogDriver.h"
#include "platform/Registry.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using pt::MessageBoxRecorder;

const char16_t kRestartQuestion[] = u"清除蓝牙关联串口成功，重启系统后才会生效，是否重启？";
const char16_t kCannotClear[] = u"无法进行清除操作！";

// The first fenced block of the README's "## Registry" section.
std::string PortscrubReadmeExample() {
  std::ifstream in(pt::SourceDir() / "README.md", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const size_t section = text.find("\n## Registry\n");
  const size_t next = text.find("\n## ", section + 1);
  const size_t open = text.find("\n```", section);
  if (section == std::string::npos || open == std::string::npos || open > next) return "";
  const size_t body = text.find('\n', open + 1) + 1;
  const size_t close = text.find("\n```", body - 1);
  return close == std::string::npos || close > next ? "" : text.substr(body, close + 1 - body);
}

class PortscrubRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::EnsureDialogApp();
    pt::UseProgramResources("portscrub");
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
  }
  void Write(const std::string& text) { std::ofstream(root_ / "registry.dat", std::ios::binary) << text; }
  // The notice names the registry file, the reason and the kept copy.
  void ExpectNotice(const platform::MessageBoxRequest& box, const std::string& why) {
    const std::string text = box.text.ToUtf8();
    EXPECT_NE(text.find((root_ / "registry.dat").string()), std::string::npos) << text;
    EXPECT_NE(text.find(why), std::string::npos) << text;
    EXPECT_NE(text.find("“registry.dat.damaged”"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(root_ / "registry.dat.damaged"));
  }
  pt::TempDir root_;
};

}  // namespace

TEST_F(PortscrubRegistry, TheReadmesExampleIsReadAndItsBindingCleared) {
  const std::string example = PortscrubReadmeExample();
  ASSERT_NE(example.find("Serial\\Ports\\"), std::string::npos) << "the README's example holds no binding";
  Write(example);
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  CPortscrubDlg dlg;
  pt::RunModal(dlg, [&] {
    pt::Click(&dlg, 1000);
    pt::Click(&dlg, 1001);
  });
  ASSERT_EQ(boxes.Texts(), std::vector<CString>{CString(kRestartQuestion)});
  EXPECT_FALSE(fs::exists(root_ / "registry.dat.damaged"));
  HKEY key;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\000000112233", 0,
                         KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

// The lines written without the header line: the box at start-up names the
// file, and the clearing then says only that it cannot clear.
TEST_F(PortscrubRegistry, AFileSetAsideAtStartIsNamedToTheUser) {
  Write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\000000112233]\n\"Port\"=sz:\"COM6\"\n");
  MessageBoxRecorder boxes;
  CPortscrubDlg dlg;
  pt::RunModal(dlg, [&] {
    ASSERT_TRUE(pt::PumpUiUntil([&] { return !boxes.Shown().empty(); }, 5000)) << "nothing told at start-up";
    pt::Click(&dlg, 1000);
    pt::Click(&dlg, 1001);
  });
  ASSERT_EQ(boxes.Shown().size(), 2u);
  ExpectNotice(boxes.Shown()[0], "unknown header");
  EXPECT_EQ(boxes.Shown()[1].text, CString(kCannotClear));
}

// A file damaged while the program runs is named when the clearing meets it,
// before the clearing's own warning.
TEST_F(PortscrubRegistry, AFileSetAsideWhileRunningIsNamedBeforeTheWarning) {
  Write(PortscrubReadmeExample());
  MessageBoxRecorder boxes;
  CPortscrubDlg dlg;
  pt::RunModal(dlg, [&] {
    Write("FieldSuite registry 1\n\"Port\"=sz:\"COM6\"\n");
    pt::Click(&dlg, 1000);
    pt::Click(&dlg, 1001);
  });
  ASSERT_EQ(boxes.Shown().size(), 2u);
  ExpectNotice(boxes.Shown()[0], "line 2: bad value");
  EXPECT_EQ(boxes.Shown()[1].text, CString(kCannotClear));
  EXPECT_EQ(boxes.Shown()[1].caption, CString(u"警告！"));
}
