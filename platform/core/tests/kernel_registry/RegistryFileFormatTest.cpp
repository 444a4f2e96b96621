// The registry file as a person writes it: the example of the README's
// Registry section loads as it reads, and a file that cannot be read is
// told to the user once, naming the file and the copy kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "platform/testing/Child.h"
#include "platform/testing/DamagedRegistries.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::DamagedRegistries;
using platform::testing::DamagedRegistry;
using platform::testing::IsTheOneRegistryNotice;
using platform::testing::MessageBoxRecorder;
using platform::testing::ReadBytes;
using platform::testing::TempDir;

// The first fenced block of the README's "## Registry" section ("" when
// there is none).
std::string ReadmeRegistryExample() {
  std::ifstream in(platform::testing::SourceDir() / "README.md", std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const size_t section = text.find("\n## Registry\n");
  if (section == std::string::npos) return "";
  const size_t next = text.find("\n## ", section + 1);
  const size_t open = text.find("\n```", section);
  if (open == std::string::npos || open > next) return "";
  const size_t body = text.find('\n', open + 1) + 1;
  const size_t close = text.find("\n```", body - 1);
  if (close == std::string::npos || close > next) return "";
  return text.substr(body, close + 1 - body);
}

struct Read {
  LONG status = -1;
  DWORD type = 0;
  std::vector<BYTE> data;
};

Read Query(HKEY root, const char16_t* path, const char16_t* name) {
  Read r;
  HKEY k;
  r.status = RegOpenKeyEx(root, path, 0, KEY_READ, &k);
  if (r.status != ERROR_SUCCESS) return r;
  DWORD size = 0;
  r.status = RegQueryValueEx(k, name, nullptr, &r.type, nullptr, &size);
  if (r.status == ERROR_SUCCESS) {
    r.data.resize(size);
    r.status = RegQueryValueEx(k, name, nullptr, &r.type, r.data.data(), &size);
  }
  RegCloseKey(k);
  return r;
}

std::u16string Text(const Read& r) {
  std::u16string s;
  for (size_t i = 0; i + 1 < r.data.size(); i += 2) s += static_cast<char16_t>(r.data[i] | (r.data[i + 1] << 8));
  while (!s.empty() && s.back() == 0) s.pop_back();
  return s;
}

class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1); }
  void Write(const std::string& text) { std::ofstream(root_ / "registry.dat", std::ios::binary) << text; }
  TempDir root_;
};

// Another program of the suite opening the registry of SUITE_DEVICE_ROOT;
// 0 when it found the file damaged.
TEST_CHILD(open_damaged_registry) { return platform::RegistryProblem().empty() ? 1 : 0; }

}  // namespace

TEST_F(RegistryFile, TheReadmesExampleLoadsAsItReads) {
  const std::string example = ReadmeRegistryExample();
  ASSERT_FALSE(example.empty()) << "the README's Registry section shows no example file";
  std::string crlf;
  for (char c : example) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {example, crlf}) {
    SCOPED_TRACE(text == example ? "LF" : "CR LF");
    Write(text);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
    EXPECT_EQ(platform::RegistryProblem(), "");

    const Read power = Query(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", u"AutoPowerOffGPS");
    ASSERT_EQ(power.status, ERROR_SUCCESS);
    EXPECT_EQ(power.type, REG_DWORD);
    EXPECT_EQ(power.data, (std::vector<BYTE>{1, 0, 0, 0}));
    const Read port = Query(HKEY_LOCAL_MACHINE, u"software\\gpscontrol", u"PORT");
    EXPECT_EQ(port.type, REG_SZ);
    EXPECT_EQ(Text(port), u"COM5:");
    const Read blob = Query(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", u"Blob");
    EXPECT_EQ(blob.type, REG_BINARY);
    EXPECT_EQ(blob.data, (std::vector<BYTE>{0x0a, 0x0b, 0x0c}));
    EXPECT_EQ(Text(Query(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports\\000000112233", u"Port")),
              u"COM6");
    platform::SetRegistryKey(u"应用程序向导生成的本地应用程序");
    platform::SetProfileApplicationName(u"Quillon");
    EXPECT_EQ(platform::GetProfileString(u"Settings", u"LastProject", u"-"), CString(u"测试项目,1"));

    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(fs::exists(root_ / "registry.dat.damaged"));
  }
}

// What the README said before its header line: the lines alone. The file is
// kept aside and the user told once, with the file's name, the reason and
// the copy's name; the next start says nothing more.
TEST_F(RegistryFile, ASetAsideFileIsToldOnceNamingTheFileAndItsCopy) {
  const std::string headless = "[HKEY_LOCAL_MACHINE\\Software\\GPSControl]\n\"AutoPowerOffGPS\"=dword:1\n";
  Write(headless);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  const std::string told = boxes.Shown()[0].text.ToUtf8();
  EXPECT_NE(told.find((root_ / "registry.dat").string()), std::string::npos) << told;
  EXPECT_NE(told.find("unknown header"), std::string::npos) << told;
  EXPECT_NE(told.find("“registry.dat.damaged”"), std::string::npos) << told;
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  std::ifstream kept(root_ / "registry.dat.damaged", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), headless);

  EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
  EXPECT_EQ(boxes.Shown().size(), 1u);

  // Set aside under another device root: not this registry's to tell.
  TempDir other;
  setenv("SUITE_DEVICE_ROOT", other.path().c_str(), 1);
  std::ofstream(other / "registry.dat", std::ios::binary) << headless;
  platform::RegistryProblem();
  setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
  EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_TRUE(fs::exists(other / "registry.dat.damaged"));
}

// Each kind of unreadable file is set aside with its bytes and told once.
TEST_F(RegistryFile, EachDamagedFileIsKeptWhole) {
  for (const DamagedRegistry& damaged : DamagedRegistries()) {
    SCOPED_TRACE(damaged.name);
    TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::ofstream(root / "registry.dat", std::ios::binary) << damaged.text;
    MessageBoxRecorder boxes;
    EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
    EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
    EXPECT_TRUE(IsTheOneRegistryNotice(boxes.Shown(), root.path(), damaged));
    EXPECT_EQ(ReadBytes(root / "registry.dat"), "FieldSuite registry 1\n");
  }
  setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
}

// Two damaged files in a row, the first set aside by another program (which
// may have ended before telling anyone): each copy keeps what was written,
// and this program names the copy it kept.
TEST_F(RegistryFile, ASecondSetAsideKeepsTheFirstCopy) {
  const std::vector<DamagedRegistry> damaged = DamagedRegistries();
  Write(damaged[0].text);
  int status = -1;
  platform::testing::RunCommand(platform::testing::ChildCommand("open_damaged_registry"), &status);
  ASSERT_EQ(status, 0) << "the other program did not find the file damaged";
  ASSERT_EQ(ReadBytes(root_ / "registry.dat.damaged"), damaged[0].text);

  Write(damaged[2].text);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
  EXPECT_TRUE(IsTheOneRegistryNotice(boxes.Shown(), root_.path(), damaged[2], "registry.dat.damaged.1"));
  EXPECT_EQ(ReadBytes(root_ / "registry.dat.damaged"), damaged[0].text);
}

// Both set aside by this program before it told the user: one box names
// both copies, oldest first, and both keep what was written.
TEST_F(RegistryFile, TwoSetAsidesBeforeTheTellingAreToldInOneBox) {
  const std::vector<DamagedRegistry> damaged = DamagedRegistries();
  Write(damaged[1].text);
  EXPECT_NE(platform::RegistryProblem(), "");
  Write(damaged[2].text);
  EXPECT_NE(platform::RegistryProblem(), "");
  MessageBoxRecorder boxes;
  EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  const std::string told = boxes.Shown()[0].text.ToUtf8();
  const size_t first = told.find("“registry.dat.damaged”");
  const size_t second = told.find("“registry.dat.damaged.1”");
  EXPECT_NE(first, std::string::npos) << told;
  EXPECT_NE(second, std::string::npos) << told;
  EXPECT_LT(first, second) << told;
  EXPECT_NE(told.find(damaged[1].why), std::string::npos) << told;
  EXPECT_NE(told.find(damaged[2].why), std::string::npos) << told;
  EXPECT_EQ(ReadBytes(root_ / "registry.dat.damaged"), damaged[1].text);
  EXPECT_EQ(ReadBytes(root_ / "registry.dat.damaged.1"), damaged[2].text);
  EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
}

// Copies left by earlier starts stay as they are, whatever the numbers.
TEST_F(RegistryFile, ACopyFromAnEarlierStartIsNeverReplaced) {
  std::ofstream(root_ / "registry.dat.damaged", std::ios::binary) << "first";
  std::ofstream(root_ / "registry.dat.damaged.1", std::ios::binary) << "second";
  const DamagedRegistry damaged = DamagedRegistries()[0];
  Write(damaged.text);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
  EXPECT_TRUE(IsTheOneRegistryNotice(boxes.Shown(), root_.path(), damaged, "registry.dat.damaged.2"));
  EXPECT_EQ(ReadBytes(root_ / "registry.dat.damaged"), "first");
  EXPECT_EQ(ReadBytes(root_ / "registry.dat.damaged.1"), "second");
}

// A damaged file that cannot be set aside (every name for a copy taken, or a
// folder the program may not write) stays as it is: changes are refused
// rather than written over it, and the user is told once that it could not
// be kept.
TEST_F(RegistryFile, AFileThatCannotBeKeptIsLeftAsItIsAndTold) {
  const DamagedRegistry damaged = DamagedRegistries()[0];
  struct Case {
    const char* name;
    std::function<bool()> prepare;  // false: the case cannot be made here
    std::function<void()> undo;
  } cases[] = {
      {"every name for a copy taken",
       [&] {
         std::ofstream(root_ / "registry.dat.damaged") << "kept";
         for (int n = 1; n < 1000; ++n)
           std::ofstream(root_ / ("registry.dat.damaged." + std::to_string(n))) << "kept";
         return true;
       },
       [] {}},
      {"a read-only folder",
       [&] {
         fs::permissions(root_.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         // Whoever may write anywhere cannot meet this case.
         const bool readOnly = !std::ofstream(root_ / "probe");
         fs::remove(root_ / "probe");
         return readOnly;
       },
       [&] { fs::permissions(root_.path(), fs::perms::owner_write, fs::perm_options::add); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(root_.path())) fs::remove(e.path());
    Write(damaged.text);
    if (!c.prepare()) {
      c.undo();
      continue;
    }
    MessageBoxRecorder boxes;
    HKEY k = nullptr;
    EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\GPSControl", 0, nullptr, 0, 0, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    EXPECT_NE(platform::RegistryProblem(), "");
    EXPECT_TRUE(platform::ReportRegistrySetAside(nullptr));
    EXPECT_FALSE(platform::ReportRegistrySetAside(nullptr));
    c.undo();
    EXPECT_EQ(ReadBytes(root_ / "registry.dat"), damaged.text);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const std::string told = boxes.Shown()[0].text.ToUtf8();
    EXPECT_NE(told.find((root_ / "registry.dat").string()), std::string::npos) << told;
    EXPECT_NE(told.find(damaged.why), std::string::npos) << told;
    EXPECT_NE(told.find("无法保留"), std::string::npos) << told;
    EXPECT_NE(told.find("更改不会保存"), std::string::npos) << told;
  }
}
