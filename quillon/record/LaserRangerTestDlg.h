// The laser range finder's port test (30310): the raw bytes as text or HEX
// lines, and a line per parsed reading from a parser of its own. It is the
// frame's raw-data window while it lives.
#pragma once

#include <memory>

#include "platform/ui.h"

class CLaserRangerParser;

class CLaserRangerTestDlg : public CDialog {
 public:
  // instrumentType: the parser the dialog holds (the type chosen in the
  // settings; "$PLTIT" for an unknown type).
  explicit CLaserRangerTestDlg(int instrumentType = 0, CWnd* parent = nullptr);
  ~CLaserRangerTestDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT OnPortData(WPARAM wParam, LPARAM lParam);
  void OnStop();
  void OnClear();

  // More received lines than this empty the list first.
  static constexpr int kMaxReceivedLines = 500;
  // A HEX line is listed once it grows beyond this many characters.
  static constexpr int kMaxHexLine = 999;
  // Text without any line end or sentence start is listed once it grows
  // beyond this, so that the pending text stays bounded.
  static constexpr int kMaxPendingText = 1000;

  CListBox m_listReceived;
  CListBox m_listParsed;
  int m_bHex = 0;
  long m_nCount = 0;
  BOOL m_bReceiving = TRUE;

 protected:
  void ListHex(const BYTE* bytes, int count);
  void ListText(const BYTE* bytes, int count);
  void ListParsed();

  std::unique_ptr<CLaserRangerParser> m_pParser;
  CString m_strPending;
  DECLARE_MESSAGE_MAP()
};
