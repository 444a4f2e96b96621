// What the recording tests share: a frame with a project and an open data
// file in a device root of its own, the receiver on a pty answered by the
// scripted receiver, a window that stands in for the view (and relays the
// receiver's bytes to the frame), fixes made to order, a watch for a dialog
// that must not open, and the data file read back through the sqlite3 shell.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "common/MapPointItem.h"
#include "platform/testing/PtyPair.h"
#include "platform/ui.h"
#include "record/RecordConfig.h"
#include "satwire/GPSPositionData.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/GridFix.h"
#include "support/UiHarness.h"
#include "support/ViewRecorder.h"

namespace rectest {

// Stands in for the view: keeps the fixes and points it is told of, and hands the
// receiver's bytes (1912) to the frame as the frame's window does.
class ViewSpy : public uitest::ViewRecorder {
 public:
  explicit ViewSpy(CMainFrame* frame) : frame_(frame) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<MapPointItem> points;
  std::vector<CGPSPositionData> fixes;  // each new fix (1830 with lParam 1)
  std::string received;                 // the receiver's bytes relayed, in order

 protected:
  void OnViewCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CMainFrame* frame_;
};

// A valid fixed fix at grid (x, y, h), UTC 2026-12-13 02:20:seconds.
inline CGPSPositionData Fix(double x, double y, double h, double seconds = 30.0) {
  return uitest::GridFix(x, y, h, seconds);
}
// A shared receiver log without its comment lines ("" when missing).
std::string SharedLog(const char* name);
// A condition every test fix passes, with the given step rule.
StoreCondition LooseCondition(int autoMode = 0, double step = 5.0, int smooth = 1);
// gpsdecode's date of each second it reports a fix for ("hhmmss" ->
// "yyyymmdd"), from the bytes as a receiver sent them.
std::map<std::string, std::string> GpsdecodeDates(const std::string& bytes);

// ---- a receiver's sentences written by the test, and the rows they give --
// A UTC date and time as seconds since 1970.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second);
// The sentence fields of a UTC second: its time "hhmmss" and date "ddmmyy".
std::string ClockField(std::time_t t);
std::string DateField(std::time_t t);
// The test receiver's sentences, at 31°30'N 117°03'E unless told; the time
// field is given as the receiver writes it. The GGA is RTK-fixed; the RMC
// has the status (A, or V for void), the speed and course fields ("," for
// none) and the date field given.
std::string Gga(const std::string& time, const std::string& latitude = "3130.00000",
                const std::string& longitude = "11703.00000");
std::string Rmc(const std::string& time, const std::string& status, const std::string& motion, const std::string& date);
std::string Gsa();
// A second as the data file's rows hold it: the date "yyyy-mm-dd", the time
// of day "hh:mm:ss.ss" (seconds padded to five characters) and the GPS ID
// "yyyymmdd_hhmmss.00", or "00000_hhmmss.00" for a fix without a date.
std::string RowDate(std::time_t t);
std::string RowTime(std::time_t t);
std::string GpsId(std::time_t t, bool dated = true);

// Watches for a dialog of type T that must not open while it lives: one that
// opens is counted and cancelled. Once the watch ends the harness's hook
// ends at its next look.
template <class T>
class NoDialog {
 public:
  NoDialog() : state_(std::make_shared<State>()) {
    auto state = state_;
    uitest::OnNextActive([state](CWnd* w) {
      if (!state->watching) return true;
      if (auto* d = dynamic_cast<T*>(w)) {
        ++state->opened;
        d->EndDialog(IDCANCEL);
      }
      return false;
    });
  }
  ~NoDialog() { state_->watching = false; }
  NoDialog(const NoDialog&) = delete;
  NoDialog& operator=(const NoDialog&) = delete;
  int Opened() const { return state_->opened; }

 private:
  struct State {
    bool watching = true;
    int opened = 0;
  };
  std::shared_ptr<State> state_;
};

class RecordTest : public DeviceRootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The receiver on COM9 through a pty, answered by the scripted receiver
  // with the given options (its line log is kept).
  void OpenReceiver(std::vector<std::string> options = {});
  // The data file's path on the host.
  std::string DataFileHost() const;
  // The sqlite3 shell's output of a statement on the data file.
  std::string Sql(const std::string& statement) const;
  // Closes the data file, runs the statements in the sqlite3 shell, reopens it.
  void AlterDataFile(const std::string& statements);
  // Hands receiver bytes to the frame as the receiver library does, in
  // read-sized chunks.
  void Feed(const std::string& bytes);
  // The receiver's WRITETXT lines received so far.
  std::vector<std::string> WriteTextLines() const;
  // Opens the receiver's end of the line for the test's own bytes
  // (after OpenReceiver).
  void OpenPeer();
  // One read of the receiver's port: the bytes written at once to the
  // receiver's end, taken in by the frame (a new fix when `fix`) before
  // anything else is written.
  void PeerRead(const std::string& bytes, bool fix);

  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<ViewSpy> view_;
  std::unique_ptr<platform::testing::PtyPair> pty_;
  std::unique_ptr<FakeReceiver> receiver_;
  CString dataFileName_ = u"Rec.PD";
  int peer_ = -1;
};

// A project eight hours east of Greenwich, where the local date of a fix
// differs from its UTC date for eight hours of every day.
class ZonedRecordTest : public RecordTest {
 protected:
  static constexpr int kZoneHours = 8;
  // The local time of a UTC second in the project's zone, as seconds to read
  // with the UTC helpers above.
  static std::time_t Local(std::time_t utc) { return utc + kZoneHours * 3600; }
  void SetUp() override;
};

}  // namespace rectest
