// Refreshes the coordinates of the open data file's points through the UDP
// correction service's conversion: one request per point, its reply or
// three timer ticks, then the next point. The refresh runs on the window's
// own thread, one at a time; closing the dialog stops it after the current
// point and keeps what was refreshed.
#pragma once

#include <memory>

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CPointManage;
class CLogFile;
class CUDPCorsClient;
class CUDPSocket;
class CProgress_SimpleDlg;

// What the refresh works with; the port fills it from the main frame.
struct NetRefreshContext {
  CPointManage* points = nullptr;
  CLogFile* log = nullptr;
  CUDPCorsClient* client = nullptr;
  CUDPSocket* socket = nullptr;
  HWND view = nullptr;  // told to reload its points at the end
  CString dataFileName;
  int dataMode = 0;  // the project's kind: 2 lists ".GD", others ".PD"
};

class CRecordFileNetExportDlg : public CDialog {
 public:
  // Timer 1 counts the seconds a request waits; timer 2 looks for its reply.
  static constexpr UINT_PTR kSecondTimer = 1;
  static constexpr UINT_PTR kReplyTimer = 2;
  static constexpr int kWaitTicks = 3;

  explicit CRecordFileNetExportDlg(CWnd* parent = nullptr);
  ~CRecordFileNetExportDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;      // "刷新"
  void OnCancel() override;  // "关闭"

  BOOL IsRefreshing() const { return m_bRunning; }

  CString m_strDataFolder;
  int m_bSurveyPoints = 0;
  int m_bAllPoints = 0;
  int m_nCoordinateType = 0;  // 0 "经纬度", 1 "平面坐标"
  int m_nTimerCount = 0;
  NetRefreshContext m_Context;
  // Points sent and answered in the last refresh.
  int m_nSent = 0;
  int m_nAnswered = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  void Fail();
  // Sends the next point that needs the service, writing back the ones
  // that do not; ends the refresh after the last one.
  void Advance();
  void WriteBack(const PointData& point);
  void OnReply();
  void OnNoReply();
  void Finish();
  void EnableControls(BOOL enable);
  void DestroyProgress();

  CComboBox m_comboDataFile;
  CComboBox m_comboCoordinateType;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

  BOOL m_bRunning = FALSE;
  BOOL m_bWaiting = FALSE;
  BOOL m_bStopRequested = FALSE;
  BOOL m_bCloseAfterStop = FALSE;
  int m_nIndex = 0;
  int m_nLastPercent = 0;
  PointData m_Current;
  std::unique_ptr<CProgress_SimpleDlg> m_pProgress;
  DECLARE_MESSAGE_MAP()
};
