// The DH power-line record of a stored point (dialog 30272): the point type,
// crossing, pole type and codes, and the two- and three-point features that
// run over several stores through the frame's pending feature.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "shell/FrameRecords.h"

class CRecordElectricSavePtDHDlg : public CDialog {
 public:
  // The point types of the list (1015).
  enum PointType { kJStake = 0, kZStake = 1, kAuxiliary = 2, kCrossing = 3, kOnePoint = 4, kTwoPoint = 5, kHouse = 6 };

  explicit CRecordElectricSavePtDHDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // In before DoModal: the frame's last names (the one of the stored kind
  // comes back as typed), the line's azimuth in degrees and the point's
  // grid position, both for the crossing-angle tool.
  ElectricLastPointName m_LastPointName;
  double m_dAzimuth = 0.0;
  xyhCoord m_CurrentPos{};
  // Out after IDOK: the record (link fields and GPS_ID left to the caller),
  // the point's name and its code (the remark box).
  ElectricDataDH m_Data;
  CString m_strName;
  CString m_strCode;
  // The chosen point type and index radio, which the caller reads.
  int m_nType = kAuxiliary;
  int m_nIndex = 0;

  int m_nLinkCodeSel = 0;
  int m_nPoleTypeSel = 0;
  int m_nGouTypeSel = 0;
  int m_nPointCodeSel = 0;
  double m_dAddHeight = 0.0;
  CString m_strAngle = u"90";
  CString m_strWidth = u"0";
  int m_nLinkCode = 30;
  int m_nGouType = 184;
  int m_nPointCode = 13;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnTypeChange();
  afx_msg void OnIndexChange();
  afx_msg void OnGouTypeChange();
  afx_msg void OnAngleTool();

  // The enabling and showing of the fields for the point type and index.
  void LayoutForType();
  void LayoutForIndex();
  void ShowLengthLabels();
  // The first failed check's text under "提示", or FALSE when all pass.
  BOOL CheckFields();
  void FillRecord();
  void ClearUnusedFields();
  void UpdatePending();
  int ChosenIndex();
  void Enable(int id, BOOL enable);
  void Show(int id, BOOL show);
  CString ItemText(int id, int index);

  CEditInput_Char m_editName, m_editCode;
  CEditInput_Number m_editHeight, m_editAngle, m_editWidth;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// The crossing code: the number in front of the item's first '-'.
int DHLeadingCode(const CString& item);
// The line and point codes: the number in the item's last pair of
// parentheses; 0 for an item without one (the separator).
int DHBracketCode(const CString& item);
