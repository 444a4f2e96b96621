/*
 * Builds a serial-receiver fixture: a socat pty pair stands in for COM9, a fresh program folder is
 * made under the mapped device path, and the manager, store, position and link context are wired
 * together. Receiver data posted to the relay window goes first to the manager's parser, then to
 * whatever dialog window sits in slot, with the same parameters. The destructor stops the timer,
 * detaches the manager from the frame link, closes the port and clears both environment variables.
 */
#include "ReceiverRig.h"

#include <cstdlib>

#include "common/FrameLink.h"
#include "platform/DevicePath.h"
#include "satwire/GPSCommand.h"
#include "shell/FrameMessages.h"

ReceiverRig::ReceiverRig(const std::string& folder)
    : relay([this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // Other messages are ignored, so only data notifications reach the manager and slot.
        if (m != WM_GPS_RECEIVE_DATA) return 0;
        manage.Process_RevData_GPS(w, l);
        if (slot) ::SendMessage(slot, WM_RECEIVER_DATA, w, l);
        return 0;
      }) {
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  const CString root = CString(u"\\") + CString::FromUtf8(folder);
  programHost = platform::MapDevicePath(root.str());
  // Removing first gives each rig an empty folder even if files are left over.
  std::filesystem::remove_all(programHost);
  std::filesystem::create_directories(programHost);
  config.SetFolder(root + u"\\");
  config.SetDefaultFolder(root + u"\\");
  ok = pair.ok();
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort = {9, 115200};
  config.SetGPSParameter(par);
  // The port device is exported only when the pty pair came up; otherwise ok stays false and Open
  // returns false.
  if (ok) setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
  manage.SetGPSPar(par);
  manage.SetGPSMessagePar(relay.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
  context.manage = &manage;
  context.config = &config;
  context.receiverDataWindow = &slot;
  context.programFolder = root;
  context.position = &position;
  TheFrameLink().gpsManage = &manage;
  QObject::connect(&tick, &QTimer::timeout, [this] { manage.Process_OnTimer(); });
}

ReceiverRig::~ReceiverRig() {
  tick.stop();
  TheFrameLink().gpsManage = nullptr;
  manage.Close(1, 0);
  unsetenv("SUITE_PORT_COM9");
  unsetenv("SUITE_DEFAULT_ROUTE");
}

bool ReceiverRig::Open() { return ok && manage.Open() == 1; }

void ReceiverRig::StartTicking() {
  if (CGPSCommand* command = manage.GetGPSCommand()) command->initialized = 1;
  tick.start(100);
}
