// Test doubles and helpers of the receiver manager tests.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "satwire/GPSManage.h"

namespace manager_test {

// What the doubles saw; shared so that it outlives the objects.
struct Journal {
  int commandsCreated = 0;
  int commandsDeleted = 0;
  // One entry per CreateCommand call: the type passed in.
  std::vector<int> commandTypes;
  // Board identifiers the manager passed to CreateCommand.
  std::vector<CString> boards;
  int initialize = 0;
  std::vector<int> cutoff;
  // Argument lists of the SetDifferentialMode calls, in call order.
  std::vector<std::vector<int>> differential;
  int commandTicks = 0;
  int sourcesCreated = 0;
  int sourcesDeleted = 0;
  // The m_strGGA value at each source tick, empty ones included, so index i belongs to tick i + 1.
  std::vector<CString> gga;
  int sourceTicks = 0;
  int starts = 0;
  int stops = 0;
  // Raw LPARAM of every Process_RevData call on a source, kept undecoded.
  std::vector<LPARAM> sourceEvents;
};

// Command-set double. It counts construction and deletion, records the setup calls made on it, and
// reports success for each.
class TestCommand : public CGPSCommand {
 public:
  TestCommand(std::shared_ptr<Journal> j, int type) : j_(std::move(j)) {
    ++j_->commandsCreated;
    j_->commandTypes.push_back(type);
  }
  ~TestCommand() override { ++j_->commandsDeleted; }
  int Initialize() override {
    ++j_->initialize;
    return 1;
  }
  int SetCutoffAngle(int angle) override {
    j_->cutoff.push_back(angle);
    return 1;
  }
  int SetDifferentialMode(int a, int b, int c, int d) override {
    j_->differential.push_back({a, b, c, d});
    return 1;
  }
  int Process_OnTimer() override {
    ++j_->commandTicks;
    return 1;
  }
  // Queues a command with its expected reply and description. timeoutTicks defaults to 9 and
  // resendInterval to 3.
  void Add(const char16_t* command, const char16_t* reply, const char16_t* description, int timeout = 9,
           int resend = 3) {
    GPSCommandItem item;
    item.command = command;
    item.expectedReply = reply;
    item.description = description;
    item.timeoutTicks = timeout;
    item.resendInterval = resend;
    commandQueue.Add(item);
  }

 private:
  std::shared_ptr<Journal> j_;
};

// Correction-source double. Start and Stop are counted and then passed to the base class, so
// IsStart and the stored settings still follow them.
class TestSource : public CGPSExtendSource {
 public:
  TestSource(std::shared_ptr<Journal> j, int type) : j_(std::move(j)), type_(type) { ++j_->sourcesCreated; }
  ~TestSource() override { ++j_->sourcesDeleted; }
  int GetType() override { return type_; }
  int Start(int defer) override {
    ++j_->starts;
    return CGPSExtendSource::Start(defer);
  }
  void Stop() override {
    ++j_->stops;
    CGPSExtendSource::Stop();
  }
  // Replaces the base tick entirely and only records the GGA text the manager last handed over.
  void Process_OnTimer() override {
    ++j_->sourceTicks;
    j_->gga.push_back(m_strGGA);
  }
  // Records the event parameter and reports it handled, without reading the data.
  int Process_RevData(UINT_PTR, LPARAM lParam) override {
    j_->sourceEvents.push_back(lParam);
    return 1;
  }
  bool hasBase = false;
  XYZCoord base;

 private:
  std::shared_ptr<Journal> j_;
  int type_;
};

// Command sets and sources are doubles; parsers are the library's own.
class TestFactory : public CGPSObjectFactory {
 public:
  explicit TestFactory(std::shared_ptr<Journal> j, CString board = CString()) : j_(std::move(j)), board_(board) {}
  // Records each board and returns a command double for every type it is asked for.
  CGPSCommand* CreateCommand(int type, const CString& board) override {
    j_->boards.push_back(board);
    return new TestCommand(j_, type);
  }
  CGPSExtendSource* CreateExtendSource(int type) override { return new TestSource(j_, type); }
  // The board check sees the identifier given at construction, which is empty by default.
  CString ReadBoardID() override { return board_; }

 private:
  std::shared_ptr<Journal> j_;
  CString board_;
};

// Copies of every progress report a window received.
struct ProgressLog {
  struct Entry {
    int done, total, failed;
    CString text;
  };
  std::vector<Entry> entries;
  // Copies only progress messages with a non-null report. Every message returns 0.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == WM_GPS_COMMAND_PROGRESS && w) {
      const auto* p = reinterpret_cast<const CommandProgress*>(w);
      entries.push_back({p->Done, p->Total, p->Failed, p->Text});
    }
    return 0;
  }};
  // Report texts in the order they arrived.
  std::vector<CString> Texts() const {
    std::vector<CString> t;
    for (const auto& e : entries) t.push_back(e.text);
    return t;
  }
};

// The main program's window for receiver bytes: hands every block to the
// manager and collects the positions it then pulls.
struct MainWindow {
  CGPSManage* manager = nullptr;
  std::vector<CGPSPositionData> fixes;
  int blocks = 0;
  // Ignores blocks until manager is set. Each block is counted and passed to the manager, and then
  // at most one fix is pulled.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA && manager) {
      ++blocks;
      manager->Process_RevData_GPS(w, l);
      if (manager->IsHavingPosData()) {
        CGPSPositionData fix;
        if (manager->GetGPSData(fix, 0)) fixes.push_back(fix);
      }
    }
    return 0;
  }};
};

// The scripted receiver of tools/fake_receiver on the peer end of a pty.
class FakeReceiver {
 public:
  // Forks and runs python3 with the fake receiver script, the device, the log path and then the
  // extra options. If execv fails, the child exits with status 127 through _exit and never returns
  // into the test.
  FakeReceiver(const std::string& device, const std::vector<std::string>& options) {
    log_ = (dir_ / "received.log").string();
    std::vector<std::string> args = {"/usr/bin/python3",
                                     std::string(SUITE_SOURCE_DIR) + "/tools/fake_receiver/fake_receiver.py",
                                     "--device", device, "--log", log_};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  // Terminates and reaps the child. If fork failed, pid_ is -1 and nothing is signalled.
  ~FakeReceiver() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The command lines it has received so far, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
      const auto sp = line.find(' ');
      if (sp != std::string::npos && line.compare(sp + 1, 1, "#") != 0) out.push_back(line.substr(sp + 1));
    }
    return out;
  }
  // Becomes true once the log has at least one line, waiting up to 10 seconds.
  bool Ready() const {
    return platform::testing::PumpUntil(
        [this] {
          std::ifstream in(log_);
          std::string line;
          return static_cast<bool>(std::getline(in, line));
        },
        10000);
  }
  // Counts exact line matches only.
  int Count(const std::string& command) const {
    int n = 0;
    for (const auto& l : Lines()) n += (l == command);
    return n;
  }

 private:
  platform::testing::TempDir dir_;
  std::string log_;
  pid_t pid_ = -1;
};

inline std::string Narrow(const CString& s) { return s.ToUtf8(); }

}  // namespace manager_test
