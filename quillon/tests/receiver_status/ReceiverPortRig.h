// The frame's receiver manager on one end of a socat pty as "COM8:", the
// scripted receiver (tools/fake_receiver) on the other; the manager's timer
// ticks every 100 ms while the rig lives.
#pragma once

#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/FrameLink.h"
#include "platform/Message.h"
#include "platform/testing/PtyPair.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"

class ReceiverPortRig {
 public:
  // throughFrame: the bytes go through the frame's handler, which first
  // hands them to the registered receiver-data window; otherwise straight
  // to the manager's parser.
  ReceiverPortRig(CMainFrame& frame, bool throughFrame)
      : frame_(frame), window_([this, throughFrame](UINT m, WPARAM w, LPARAM l) -> LRESULT {
          if (m != WM_RECEIVER_DATA) return 0;
          if (throughFrame) return frame_.OnReceiverData(w, l);
          frame_.m_GPSManage.Process_RevData_GPS(w, l);
          return 0;
        }) {}
  ~ReceiverPortRig() {
    tick_.stop();
    TheFrameLink().gpsManage = nullptr;
    frame_.m_GPSManage.Close(1, 0);
    unsetenv("SUITE_PORT_COM8");
  }
  ReceiverPortRig(const ReceiverPortRig&) = delete;
  ReceiverPortRig& operator=(const ReceiverPortRig&) = delete;

  // Opens the port as the maker's receiver on COM8; what failed, or empty.
  std::string Open() {
    if (!pair_.ok()) return "socat pty pair: " + pair_.error();
    setenv("SUITE_PORT_COM8", pair_.PortDevice().c_str(), 1);
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort = {8, 115200};
    if (frame_.m_GPSManage.SetGPSPar(par) != 1) return "SetGPSPar failed";
    frame_.m_GPSManage.SetGPSMessagePar(window_.GetSafeHwnd(), WM_RECEIVER_DATA);
    TheFrameLink().gpsManage = &frame_.m_GPSManage;
    if (frame_.m_GPSManage.Open() != 1) return "the port did not open";
    QObject::connect(&tick_, &QTimer::timeout, [this] { frame_.m_GPSManage.Process_OnTimer(); });
    tick_.start(100);
    return {};
  }
  std::string PeerDevice() const { return pair_.PeerDevice(); }
  void StopTicking() { tick_.stop(); }

 private:
  CMainFrame& frame_;
  platform::testing::PtyPair pair_;
  platform::MessageWindow window_;
  QTimer tick_;
};

// The sensor commands the scripted receiver logged, in order; a command
// resent while its answer was on the way counts once.
inline std::vector<std::string> SensorCommands(const FakeReceiver& rx) {
  std::vector<std::string> sensor;
  for (const std::string& line : rx.Lines())
    if (line.rfind("SET,SENSOR.", 0) == 0 && (sensor.empty() || sensor.back() != line)) sensor.push_back(line);
  return sensor;
}
