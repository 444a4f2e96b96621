// Linkdial's main dialog: opens the port to the radio modem, reads the
// radio's settings, lets them be edited and writes them back. It owns the
// port, the receive buffer, the command queue and the radio values.
#pragma once

#include "ByteBuffer.h"
#include "RadioCommandQueue.h"
#include "RadioSerialPort.h"
#include "platform/ui.h"

// The reader's delivery of received bytes: wParam the bytes, lParam their count.
#define WM_RADIO_DATA (WM_USER + 999)
// A status line for the status list: wParam the CString, lParam its length.
#define WM_STATUS_LINE (WM_USER + 888)

class CCmdTipDlg;

class CLinkdialDlg : public CDialog {
 public:
  explicit CLinkdialDlg(CWnd* parent = nullptr);
  ~CLinkdialDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  void OnOpenClose();
  void OnRead();
  void OnWrite();
  void OnDefaults();
  void OnExit();
  // The system's own close (the caption's close box, Escape) is the cancel:
  // it leaves as 退出 does.
  void OnCancel() override;
  void OnTimer(UINT_PTR id);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  LRESULT OnRadioData(WPARAM wParam, LPARAM lParam);

  void QueueReadSequence();
  // The protocol command, the "cfg_sbau" code and the eight channel commands.
  void QueueWriteSequence(const CString& protocolCommand, const CString& baudCode, const CString channels[8]);
  void ParseReplies(const BYTE* bytes, UINT count);
  // The line goes to the status list while that window exists.
  void ShowStatus(const CString& text);

  // Radio values
  double channelFrequency[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int protocolIndex = 1;
  int channelIndex = 0;
  CString firmware, band, model, power, hardware, serialNumber;
  CString radioBaud = u"9600";
  CString portName = u"COM5";
  CString portBaud = u"38400";

  CRadioSerialPort m_port;
  CByteBuffer m_buffer;
  CRadioCommandQueue m_queue;
  CCmdTipDlg* m_pCmdTip = nullptr;
  HWND m_hCmdTip = nullptr;
  HICON m_hIcon = nullptr;  // the program's icon, 131

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Takes one line out of the buffer and dispatches it; false when parsing
  // of this chunk ends.
  bool ParseOneLine(bool* lineRead);
  // Returns false when parsing of the chunk ends ("into config").
  bool DispatchLine(const CString& line);
  void AddItem(const CString& command, int ticks, const CString& failure);
};

// The program's one main dialog, set by OnInitDialog.
extern CLinkdialDlg* g_pLinkdialDlg;
