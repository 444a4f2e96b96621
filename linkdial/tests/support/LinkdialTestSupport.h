// Shared pieces of Linkdial's dialog tests: the scripted modem as a child
// process, the pty pair mapped to COM5, and readers of what was sent.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LinkdialDlg.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"

namespace linkdialtest {

// tools/radio_modem on the peer's end, ended when the object dies.
class Modem {
 public:
  Modem(const std::string& device, const std::string& log, const std::vector<std::string>& extra = {});
  ~Modem();
  Modem(const Modem&) = delete;
  Modem& operator=(const Modem&) = delete;
  // The modem makes its log once it holds the line.
  bool Ready() const { return std::filesystem::exists(log_); }

 private:
  pid_t pid_ = -1;
  std::string log_;
};

std::string ReadFile(const std::filesystem::path& p);
std::vector<CString> StatusRows(CLinkdialDlg& dlg);
// What the peer end has received, waiting up to timeoutMs for `want` bytes.
std::string Drain(int fd, size_t want = 0, int timeoutMs = 2000);

class LinkdialFixture {
 protected:
  // The application, and COM5 mapped to the pair's port end.
  void Prepare();
  // Chooses COM5 at 38400 and presses 打开串口.
  void OpenPort(CLinkdialDlg& dlg);

  platform::testing::PtyPair pair_;
  platform::testing::TempDir dir_;
};

}  // namespace linkdialtest
