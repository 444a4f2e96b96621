/*
 * A base for offset tools that work from two known points A and B and two typed values, whose edit
 * ids each tool passes in. It hands its two colour point buttons to the base for the red start
 * state and picks each point through PickColorPoint. A tool's OK handler calls CheckInputs before
 * computing and then Finish.
 */
#include "stakeout/tools/ToolOffset2PtDlg.h"

#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolOffset2PtDlg, CToolOffsetDlg)
ON_BN_CLICKED(1117, OnPointA)
ON_BN_CLICKED(1123, OnPointB)
END_MESSAGE_MAP()

CToolOffset2PtDlg::CToolOffset2PtDlg(UINT templateId, CWnd* parent, UINT largeBitmap, UINT smallBitmap, int value1Id,
                                     int value2Id)
    : CToolOffsetDlg(templateId, parent, largeBitmap, smallBitmap), m_nValue1Id(value1Id), m_nValue2Id(value2Id) {}

void CToolOffset2PtDlg::DoDataExchange(CDataExchange* dx) {
  CToolOffsetDlg::DoDataExchange(dx);
  DDX_Control(dx, 1117, m_btnPointA);
  DDX_Control(dx, 1123, m_btnPointB);
  // The value edits' ids come from the constructor, so one class serves tools with different
  // templates.
  DDX_Control(dx, m_nValue1Id, m_editValue1);
  DDX_Control(dx, m_nValue2Id, m_editValue2);
  DDX_Text(dx, m_nValue1Id, m_strValue1);
  DDX_Text(dx, m_nValue2Id, m_strValue2);
}

void CToolOffset2PtDlg::ColorButtons(CColorButton** buttons, int& count) {
  buttons[0] = &m_btnPointA;
  buttons[1] = &m_btnPointB;
  count = 2;
}

// Cancel in the entry dialog leaves A unchanged; UpdateData(FALSE) writes back the fields the pick
// read.
void CToolOffset2PtDlg::OnPointA() {
  tools::PickColorPoint(*this, m_PointA, m_bPointASet, m_btnPointA);
  UpdateData(FALSE);
}

void CToolOffset2PtDlg::OnPointB() {
  tools::PickColorPoint(*this, m_PointB, m_bPointBSet, m_btnPointB);
  UpdateData(FALSE);
}

BOOL CToolOffset2PtDlg::CheckInputs(const char16_t* missingValue1, const char16_t* missingValue2) {
  UpdateData(TRUE);
  if (!CheckSet(m_bPointASet, u"A") || !CheckSet(m_bPointBSet, u"B")) return FALSE;
  // Trimmed copies are tested, so the stored texts keep their spacing while "  " counts as
  // missing.
  CString v1 = m_strValue1, v2 = m_strValue2;
  if (v1.Trim().IsEmpty()) {
    tools::Warn(this, missingValue1);
    return FALSE;
  }
  if (v2.Trim().IsEmpty()) {
    tools::Warn(this, missingValue2);
    return FALSE;
  }
  return TRUE;
}
