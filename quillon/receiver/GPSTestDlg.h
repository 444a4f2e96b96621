// The port terminal (113): the receiver's text as it arrives, a byte
// counter, and commands typed or picked from the preset file of the
// configured receiver type.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "receiver/ReceiverContext.h"

class CGPSTestDlg : public CDialog {
 public:
  // Past this many lines the received list is emptied before more are added.
  static constexpr int kMaxLines = 500;
  static constexpr int kMaxPresetLines = 100000;

  explicit CGPSTestDlg(CWnd* parent = nullptr);
  explicit CGPSTestDlg(const ReceiverContext& context, CWnd* parent = nullptr);
  ~CGPSTestDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  void OnStop();
  void OnSend();
  void OnPresetChange();
  void OnDestroy();

  // The preset file of a receiver type, in the program folder.
  static CString PresetFileName(int instrumentType);
  // Commands and labels of a preset file's bytes (8-bit text).
  static void ParsePresets(const std::string& bytes, CStringArray& commands, CStringArray& labels);

  ReceiverContext m_Context;
  long m_lReceived = 0;
  int m_nShowing = 1;
  CString m_strPending;
  CString m_strCommand;
  CStringArray m_arrCommands;
  CStringArray m_arrLabels;

  CEditInput_Char m_editCommand;
  CComboBox m_comboPresets;
  CListBox m_listReceived;
  CIconButton m_btnClose;

 protected:
  void AddLine(const CString& line);
  void Unregister();
  bool registered_ = false;
  DECLARE_MESSAGE_MAP()
};
