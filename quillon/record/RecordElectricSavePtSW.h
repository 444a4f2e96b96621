// The SW power-line record of a stored point (dialog 30278): the ground
// object, its soil and dimensions, and the object code built from them.
#pragma once

#include "common/ComboBoxInput_Char.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CRecordElectricSavePtSW : public CDialog {
 public:
  explicit CRecordElectricSavePtSW(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // In before DoModal: the proposed name and the grave text; out after IDOK.
  CString m_strName;
  CString m_strGraveText;
  ElectricDataSW m_Data;

  int m_nObject = 6;
  CString m_strForm = u"粉土";
  CString m_strNote;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
  double m_dAngle = 90.0;
  CString m_strCode;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnObjectChange();
  afx_msg void OnDimensionChange();
  // The code of the current object from the dimensions' texts.
  void RebuildCode();

  CEditInput_Char m_editName, m_editNote;
  CEditInput_Number m_editWidth, m_editHeight, m_editAngle;
  // The soil: one of the list or a text of the surveyor's own.
  CComboBoxInput_Char m_comboForm;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  BOOL m_bInitialised = FALSE;
  DECLARE_MESSAGE_MAP()
};

// The object code letters of the SW form by object index (0-33).
const char16_t* SWObjectLetters(int index);
