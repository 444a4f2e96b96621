/*
 * Helpers shared by Linkdial's dialog tests. Modem forks a python script on the peer end of a pty
 * and waits for its log file to appear; its destructor sends SIGTERM and reaps the child.
 * ReadFile, StatusRows and Drain read back what was logged, what the status list shows, and what
 * reached the peer. The fixture's Prepare must run before OpenPort, because Prepare maps COM5 to
 * the pair's port device through the environment.
 */
#include "support/LinkdialTestSupport.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "CmdTipDlg.h"
#include "platform/DialogDriver.h"

namespace linkdialtest {

namespace pt = platform::testing;

Modem::Modem(const std::string& device, const std::string& log, const std::vector<std::string>& extra) : log_(log) {
  const std::string script = (pt::SourceDir() / "tools" / "radio_modem" / "radio_modem.py").string();
  // execv does not search PATH, so argv[0] is the interpreter's full path.
  std::vector<std::string> args = {"/usr/bin/python3", script, device, log};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_ = fork();
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // execv needs non-const char*. The strings in args stay alive until the process image is
    // replaced.
    execv(argv[0], argv.data());
    // This is reached only if execv fails. _exit keeps the child from running the parent's exit
    // handlers.
    _exit(127);
  }
  // Polls every 10 ms for up to ten seconds, then returns even if the log never appeared. Callers
  // check Ready() themselves.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Ready() && std::chrono::steady_clock::now() < deadline) poll(nullptr, 0, 10);
}

Modem::~Modem() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<CString> StatusRows(CLinkdialDlg& dlg) {
  std::vector<CString> rows;
  // If no status list was opened, the result is empty.
  if (!dlg.m_pCmdTip) return rows;
  for (int i = 0; i < dlg.m_pCmdTip->m_list.GetItemCount(); ++i) rows.push_back(dlg.m_pCmdTip->m_list.GetItemText(i, 0));
  return rows;
}

std::string Drain(int fd, size_t want, int timeoutMs) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The loop always polls at least once, so with want 0 it reads whatever is already waiting and
  // then returns.
  do {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) > 0) {
      char buf[4096];
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
  } while (got.size() < want && std::chrono::steady_clock::now() < deadline);
  return got;
}

void LinkdialFixture::Prepare() {
  pt::EnsureDialogApp();
  pt::UseProgramResources("linkdial");
  ASSERT_TRUE(pair_.ok()) << pair_.error();
  // The 1 overwrites any COM5 mapping left by an earlier test.
  setenv("SUITE_PORT_COM5", pair_.PortDevice().c_str(), 1);
}

void LinkdialFixture::OpenPort(CLinkdialDlg& dlg) {
  pt::TypeText(&dlg, 1002, u"COM5");
  pt::TypeText(&dlg, 1001, u"38400");
  pt::Click(&dlg, 1000);
  ASSERT_TRUE(dlg.m_port.IsOpen());
}

}  // namespace linkdialtest
