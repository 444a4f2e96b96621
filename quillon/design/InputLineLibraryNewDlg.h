// Entry of one line of a line library (dialog 30077).
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/LineLibrary.h"
#include "platform/ui.h"

class CInputLineLibraryNewDlg : public CDialog {
 public:
  // The template id lets the geophysical entry dialog reuse this class.
  explicit CInputLineLibraryNewDlg(CWnd* parent = nullptr, UINT templateId = 30077);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSetStart();
  void OnSetEnd();

  // In and out: the caller sets it before editing and reads it after IDOK. Index passes through
  // untouched.
  LineLibraryItem m_Line;
  int m_nMode = 0;  // 0 new, 1 edit
  // Raised when a start point is chosen. A caller may preset it together with m_Line.Start.
  BOOL m_bStartSet = FALSE;
  BOOL m_bEndSet = FALSE;
  CString m_strName, m_strStartMileage, m_strAzimuth, m_strLength;
  // What the geophysical entry dialog words differently.
  CString m_strEditCaption = u"编辑直线";
  CString m_strEmptyNameText = u"线段名称不能为空，请重新输入！";
  // The format argument given to AngleToString for the azimuth shown once both ends are set.
  int m_nAzimuthFormat = 0;
  CEditInput_Char m_editName;
  CEditInput_Number m_editMileage, m_editAzimuth, m_editLength;
  CIconButton m_btnStart, m_btnEnd, m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowEnds();
  DECLARE_MESSAGE_MAP()
};
