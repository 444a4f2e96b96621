// The options page (214, "选项") of the base, rover and built-in receiver
// set-ups: cut-off angle, correction format and raw-data recording, with the
// SBAS settings behind button 1055. CDeviceModeOption2Dlg (30339) is the
// same editor as a modal dialog for receivers of other makes.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "satwire/GPSConfig.h"

class CDeviceModeOptionDlg : public CDialog {
 public:
  explicit CDeviceModeOptionDlg(CWnd* parent = nullptr, UINT templateId = 0);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnFormatChanged();
  void OnSbas();

  // The cut-off check; the records hold the controls' values either way,
  // owners copy them only after TRUE.
  BOOL SaveToConfig();
  // The DifferentialType of a format entry's text (7 SBAS, 8 ROX, 9 sCMRx,
  // else the position).
  static int TypeOfEntry(int position, const CString& text);

  // Filled by the owner before the page is created.
  Config_WorkingMode_Option m_Option;
  Config_SBAS m_SBAS;
  // The stored receiver type and the controller's receiver board identifier;
  // taken from the frame's store and the controller unless the owner sets them.
  int m_nInstrumentType = 0;
  CString m_strBoardId;

  int m_nFormat = 0;
  CString m_strCutoff;
  int m_nRecordRaw = 0;
  CComboBox m_comboFormat;
  CEditInput_Number m_editCutoff;

 protected:
  CString SelectedText() const;
  DECLARE_MESSAGE_MAP()
};

class CDeviceModeOption2Dlg : public CDeviceModeOptionDlg {
 public:
  explicit CDeviceModeOption2Dlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
