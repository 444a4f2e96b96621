#include "CoordsysFixture.h"

#include <unistd.h>

#include <fstream>

#include "platform/testing/Paths.h"

namespace {

// Every test of the program may open a dialog first thing, also when ctest
// runs it alone in its own process: the application is there before any.
class ApplicationFirst : public ::testing::Environment {
 public:
  void SetUp() override { uitest::EnsureApp(); }
};

[[maybe_unused]] ::testing::Environment* const kApplicationFirst =
    ::testing::AddGlobalTestEnvironment(new ApplicationFirst);

}  // namespace

namespace cstest {

DeviceFolder::DeviceFolder() {
  uitest::EnsureApp();
  static int serial = 0;
  name_ = "cs_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
  std::filesystem::create_directories(Host());
}

DeviceFolder::~DeviceFolder() {
  std::error_code e;
  std::filesystem::remove_all(Host(), e);
}

std::filesystem::path DeviceFolder::Host(const std::string& relative) const {
  const std::filesystem::path p = uitest::DeviceRoot() / name_;
  return relative.empty() ? p : p / relative;
}

CString DeviceFolder::Device(const std::string& relative) const {
  CString path = CString::FromUtf8("\\" + name_ + (relative.empty() ? "" : "/" + relative));
  path.Replace(u"/", u"\\");
  return path;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool WriteJobFixtures(const std::filesystem::path& folder) {
  const std::filesystem::path script = platform::testing::SourceDir() / "quillon/tests/coordsys/dc_writer.py";
  int status = -1;
  platform::testing::RunCommand("python3 '" + script.string() + "' '" + folder.string() + "'", &status);
  return status == 0;
}

}  // namespace cstest

#include <memory>

#include "common/InputDlg.h"

namespace cstest {

bool TypeOnKeyboard(CWnd* dialog, int id, const CString& text) {
  bool typed = false;
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    if (typed) {  // a second opening (the focus coming back): nothing more to type
      uitest::Click(kb, IDCANCEL);
      return;
    }
    uitest::Click(kb, CInputDlg::kLetterIds[31]);  // CE
    for (int i = 0; i < text.GetLength(); ++i) kb->InsertKey(text[i]);
    typed = true;
    uitest::Click(kb, IDOK);
  });
  for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
    dialog->SetActiveWindow();
    uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == dialog; }, 2000);
    // The focus comes to the box fresh, from a button.
    if (CWnd* park = dialog->GetDlgItem(IDCANCEL)) park->SetFocus();
    dialog->GetDlgItem(id)->SetFocus();
    uitest::PumpUntil([&] { return typed; }, attempt == 0 ? 1000 : 3000);
  }
  uitest::PumpUntil([] { return uitest::ActiveKeyboard() == nullptr; }, 2000);
  return typed;
}

CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}

}  // namespace cstest
