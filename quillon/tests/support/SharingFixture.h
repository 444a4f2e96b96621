// A project P1 in a device-root folder of the test's own, the receiver store
// with the file-service account, the file socket client and the context the
// sharing dialogs take, with the dialogs driven as a user does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datalink/ShareContext.h"
#include "platform/ui.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "satwire/SocketClient.h"

class CDeviceNetFileDlg;
class CDeviceNetFileDownloadDlg;
class CDeviceNetFileUploadDlg;

namespace sharingtest {

class SharingFixture {
 public:
  // folder: the device-root folder of this fixture ("Sharing_<name>").
  explicit SharingFixture(const std::string& folder);
  ~SharingFixture();

  void UseService(int port, const char* user = "user", const char* password = "pass");
  std::filesystem::path ShareHost() const;
  std::filesystem::path ProgramHost() const;
  std::string Log(const CDeviceNetFileDlg& dlg) const;

  // Inside a dialog's loop: waits for the data connection, then gets the list.
  static bool WaitForNetwork(CDeviceNetFileDlg& dlg);
  // Gets the list and waits for it; true when it came.
  static bool GetDownloadList(CDeviceNetFileDownloadDlg& dlg);
  // Chooses the named file and downloads it; true when the log ends the
  // transfer one way or the other.
  static bool Download(CDeviceNetFileDownloadDlg& dlg, const CString& name);

  std::string folder;
  CProject project;
  CGPSConfig config;
  CSocketClient client;
  ShareContext context;
};

// A tap on a check box: its tick turns over and its parent hears the click.
void TickBox(CWnd& dialog, int id);
// The status list's lines.
std::vector<std::string> LogLines(const CDeviceNetFileDlg& dlg);

}  // namespace sharingtest
