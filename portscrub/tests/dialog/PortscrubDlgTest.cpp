// Portscrub against registry fixtures in a device root of its own: the
// bindings go, the device keys stay (a text diff of the registry file), the
// trace, the restart request, and the failures a user can meet.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PortscrubDlg.h"
#include "platform/DialogDriver.h"
#include "platform/Registry.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using pt::MessageBoxRecorder;

const char16_t kPorts[] = u"SOFTWARE\\Microsoft\\Bluetooth\\Serial\\Ports";
const char16_t kQuestion[] = u"清除蓝牙关联串口成功，重启系统后才会生效，是否重启？";
const char16_t kNothing[] = u"没有需要清除的蓝牙串口。";

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void SetString(const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The registry file without the sections of the binding subkeys.
std::string WithoutBindings(const std::string& file) {
  std::istringstream in(file);
  std::string line, out;
  bool skipping = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[')
      skipping = line.find("\\Serial\\Ports\\") != std::string::npos;
    if (!skipping) out += line + "\n";
  }
  return out;
}

class Portscrub : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::EnsureDialogApp();
    pt::UseProgramResources("portscrub");
    setenv("SUITE_DEVICE_ROOT", root_.path().c_str(), 1);
  }
  void TearDown() override { unsetenv("SUITE_REBOOT_COMMAND"); }

  // Device keys and `bindings` binding subkeys; the Ports key itself only
  // when withPortsKey.
  void MakeRegistry(int bindings, bool withPortsKey = true) {
    for (int i = 0; i < 3; ++i) {
      CString key;
      key.Format(u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\00112233%04X", i);
      SetString(key.GetString(), u"name", u"GNSS receiver");
    }
    SetString(u"SOFTWARE\\Microsoft\\Bluetooth\\Serial", u"Version", u"1");
    if (withPortsKey) SetString(kPorts, u"Owner", u"bthserial");
    for (int i = 0; i < bindings; ++i) {
      CString key, port;
      key.Format(u"%s\\000000112233%04X", kPorts, i);
      port.Format(u"COM%d", 6 + i % 4);
      SetString(key.GetString(), u"Port", port.GetString());
    }
  }
  std::filesystem::path RegistryFile() const { return root_ / "registry.dat"; }

  pt::TempDir root_;
};

TEST_F(Portscrub, ClearsOnlyTheBindingsAndTracesThem) {
  for (int count : {3, 300}) {
    MakeRegistry(count);
    const std::string before = ReadText(RegistryFile());
    MessageBoxRecorder boxes;
    boxes.Answer(IDCANCEL);
    CPortscrubDlg dlg;
    testing::internal::CaptureStdout();
    pt::RunModal(dlg, [&] {
      pt::SaveWindowPicture(&dlg, "portscrub_main");
      pt::Click(&dlg, 1000);
      EXPECT_TRUE(dlg.IsWindowVisible()) << "Cancel keeps the dialog open";
      pt::Click(&dlg, 1000);  // the second press finds nothing
      pt::Click(&dlg, 1001);
    });
    const std::string trace = testing::internal::GetCapturedStdout();
    std::string expected = "\nNumber of subkeys: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "(%d) 000000112233%04X\n", i + 1, i);
      expected += line;
    }
    EXPECT_EQ(trace, expected);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(kQuestion));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"提示"));
    EXPECT_EQ(boxes.Shown()[0].type & 0xF0u, static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(boxes.Shown()[1].text, CString(kNothing));
    const std::string after = ReadText(RegistryFile());
    EXPECT_EQ(after, WithoutBindings(before));
    EXPECT_NE(after.find("Bluetooth\\Serial\\Ports]"), std::string::npos) << "the key itself stays";
    EXPECT_NE(after.find("Device\\001122330002]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Devices" / "reboot.log"));
  }
}

TEST_F(Portscrub, NoBindingsAndMissingKey) {
  MakeRegistry(0);
  MessageBoxRecorder boxes;
  {
    CPortscrubDlg dlg;
    pt::RunModal(dlg, [&] { pt::Click(&dlg, 1000); });
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(kNothing));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"提示"));

  boxes.Clear();
  std::filesystem::remove(RegistryFile());
  MakeRegistry(0, false);
  {
    CPortscrubDlg dlg;
    pt::RunModal(dlg, [&] { pt::Click(&dlg, 1000); });
  }
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"无法进行清除操作！"));
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"警告！"));
}

// OK on the restart question: one line in the reboot log, the command of
// SUITE_REBOOT_COMMAND (here a marker-writing script), and the program ends.
TEST_F(Portscrub, RestartRequestEndsTheProgram) {
  const auto marker = root_ / "marker";
  const auto script = root_ / "mark.sh";
  std::ofstream(script) << "#!/bin/sh\necho restarted > '" << marker.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  setenv("SUITE_REBOOT_COMMAND", script.c_str(), 1);
  MakeRegistry(3);
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  CPortscrubDlg dlg;
  const INT_PTR result = pt::RunModal(dlg, [&] { pt::Click(&dlg, 1000); });
  EXPECT_EQ(result, IDOK);
  const std::string log = ReadText(root_ / "Devices" / "reboot.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("reboot requested"), std::string::npos) << log;
  EXPECT_EQ(ReadText(marker), "restarted\n");
}

// A folder that user 65534 can enter, holding a copy of this test program,
// of the libraries it loaded that 65534 could not read where they lie, and
// of the program's resources: the checkout may lie in a folder only its
// owner can enter (a home folder, /root), and the child must not depend on
// where it lies. The copy finds its resources in bin/ beside it, as the
// build does, and its libraries there through LD_LIBRARY_PATH.
class ReadableCopy {
 public:
  static constexpr uid_t kUser = 65534;

  // True when a user of no group of the owners can reach `path`: every
  // folder above it searchable by others, the path readable by others
  // (and searchable, for a folder).
  static bool OthersCanReach(const fs::path& path) {
    const fs::path absolute = fs::absolute(path).lexically_normal();
    struct stat st {};
    for (fs::path p = absolute.parent_path();; p = p.parent_path()) {
      if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
      if (p == p.root_path()) break;
    }
    if (stat(absolute.c_str(), &st) != 0 || !(st.st_mode & S_IROTH)) return false;
    return !S_ISDIR(st.st_mode) || (st.st_mode & S_IXOTH);
  }

  // Tries the temporary folder, then the system's usual ones.
  ReadableCopy() {
    std::vector<fs::path> places = {fs::temp_directory_path(), "/tmp", "/var/tmp", "/dev/shm"};
    for (const fs::path& place : places) {
      std::string name = (place / "portscrub-readable-XXXXXX").string();
      if (!mkdtemp(name.data())) continue;
      chmod(name.c_str(), 0755);
      if (OthersCanReach(name)) {
        folder_ = name;
        break;
      }
      std::error_code error;
      fs::remove_all(name, error);
      tried_ += (tried_.empty() ? "" : ", ") + place.string();
    }
  }
  ~ReadableCopy() {
    std::error_code error;
    if (!folder_.empty()) fs::remove_all(folder_, error);
  }
  ReadableCopy(const ReadableCopy&) = delete;
  ReadableCopy& operator=(const ReadableCopy&) = delete;

  bool Made() const { return !folder_.empty(); }
  const std::string& Tried() const { return tried_; }
  const fs::path& Folder() const { return folder_; }
  fs::path Program() const { return folder_ / "portscrub_dialog"; }
  fs::path Libraries() const { return folder_ / "bin"; }
  // Writable by the child, for its own temporary folders.
  fs::path Scratch() const { return folder_ / "tmp"; }

  // The copy of the running program and what it needs; "" or what failed.
  std::string Fill() {
    std::error_code error;
    fs::create_directories(Libraries(), error);
    fs::create_directories(Scratch(), error);
    chmod(Libraries().c_str(), 0755);
    chmod(Scratch().c_str(), 01777);
    if (!fs::copy_file("/proc/self/exe", Program(), error)) return "the program: " + error.message();
    chmod(Program().c_str(), 0755);
    std::vector<fs::path> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
          if (info->dlpi_name && info->dlpi_name[0] == '/')
            static_cast<std::vector<fs::path>*>(out)->push_back(info->dlpi_name);
          return 0;
        },
        &loaded);
    for (const fs::path& library : loaded) {
      if (OthersCanReach(library)) continue;
      const fs::path copy = Libraries() / library.filename();
      if (!fs::copy_file(library, copy, fs::copy_options::overwrite_existing, error))
        return library.string() + ": " + error.message();
      chmod(copy.c_str(), 0755);
    }
    const fs::path resources = pt::BuiltProgramDir() / "portscrub-res";
    fs::copy(resources, Libraries() / "portscrub-res", fs::copy_options::recursive, error);
    if (error) return resources.string() + ": " + error.message();
    for (const auto& entry : fs::recursive_directory_iterator(Libraries() / "portscrub-res"))
      chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    chmod((Libraries() / "portscrub-res").c_str(), 0755);
    return {};
  }

 private:
  fs::path folder_;
  std::string tried_;
};

// Root ignores file modes, so the child runs as an unprivileged user
// (setpriv) on a read-only device root: the first delete fails with the
// system's text, and every binding stays. The child runs from a readable
// copy of the program, wherever the checkout lies.
TEST_F(Portscrub, ReadOnlyRootKeepsBindings) {
  if (std::getenv("PORTSCRUB_READONLY_CHILD")) {
    setenv("SUITE_DEVICE_ROOT", std::getenv("PORTSCRUB_READONLY_CHILD"), 1);
    MessageBoxRecorder boxes;
    CPortscrubDlg dlg;
    testing::internal::CaptureStdout();
    pt::RunModal(dlg, [&] { pt::Click(&dlg, 1000); });
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    std::printf("shown: %s|%s\n", boxes.Shown()[0].text.ToUtf8().c_str(), boxes.Shown()[0].caption.ToUtf8().c_str());
    return;
  }
  ASSERT_TRUE(pt::HaveProgram("setpriv")) << "setpriv (util-linux) is needed";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to change to another user";
  ReadableCopy copy;
  if (!copy.Made())
    GTEST_SKIP() << "no temporary folder that user " << ReadableCopy::kUser << " can enter (tried " << copy.Tried()
                 << ")";
  const std::string filled = copy.Fill();
  ASSERT_EQ(filled, "") << "copying the program for the unprivileged child";
  // The device root lies in the readable folder as well.
  const fs::path root = copy.Folder() / "device";
  fs::create_directories(root);
  setenv("SUITE_DEVICE_ROOT", root.c_str(), 1);
  MakeRegistry(3);
  const fs::path registry = root / "registry.dat";
  const std::string before = ReadText(registry);
  ASSERT_FALSE(before.empty());
  chmod(registry.c_str(), 0444);
  chmod(root.c_str(), 0555);
  int status = 0;
  const std::string id = std::to_string(ReadableCopy::kUser);
  const std::string out = pt::RunCommand(
      "PORTSCRUB_READONLY_CHILD='" + root.string() + "' XDG_RUNTIME_DIR=/tmp TMPDIR='" + copy.Scratch().string() +
          "' LD_LIBRARY_PATH='" + copy.Libraries().string() + "' setpriv --reuid=" + id + " --regid=" + id +
          " --clear-groups '" + copy.Program().string() + "' --gtest_filter=Portscrub.ReadOnlyRootKeepsBindings 2>&1",
      &status);
  chmod(root.c_str(), 0755);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("shown: 无法写入指定的设备。|Error"), std::string::npos) << out;
  EXPECT_EQ(ReadText(registry), before);
}

}  // namespace

namespace {

// The program makes its dialog the main window before running it; the
// dialog must not disable itself as its own owner.
TEST(PortscrubApp, DialogAsMainWindowStaysUsable) {
  pt::EnsureDialogApp();
  pt::UseProgramResources("portscrub");
  CWinApp app(u"portscrub");
  CPortscrubDlg dlg;
  app.m_pMainWnd = &dlg;
  pt::RunModal(dlg, [&] {
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1000)->IsWindowEnabled());
    pt::Click(&dlg, 1001);
  });
  app.m_pMainWnd = nullptr;
}

}  // namespace
