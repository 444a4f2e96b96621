/*
 * Runs the point-type filter dialog. The caller fills m_Filter, OnInitDialog ticks one check box
 * per flag, and OnOK writes each box back as 1 or 0 before closing; on cancel, m_Filter keeps what
 * the caller put in. kBoxes pairs each control id with its PointTypeFilterPar flag, so both loops
 * cover the same seven boxes.
 */
#include "project/RecordFileExportOptionDlg.h"

#include "res/DataFileDialogs.h"
#include "shell/FrameServices.h"

namespace {
// Check box and flag of each point type, in type order.
struct Box {
  int id;
  // A pointer to a member lets one loop read and write every flag of m_Filter through the table.
  int PointTypeFilterPar::*flag;
};
constexpr Box kBoxes[] = {{1025, &PointTypeFilterPar::Assistant}, {1214, &PointTypeFilterPar::Survey},
                          {1215, &PointTypeFilterPar::Control},   {1222, &PointTypeFilterPar::Input},
                          {1224, &PointTypeFilterPar::Calculate}, {1219, &PointTypeFilterPar::Stakeout},
                          {1065, &PointTypeFilterPar::Screen}};
}  // namespace

CRecordFileExportOptionDlg::CRecordFileExportOptionDlg(CWnd* parent)
    : CDialog(IDD_RECORD_FILE_EXPORT_OPTION, parent) {
  RegisterDataFileDialogs();
}

void CRecordFileExportOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CRecordFileExportOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Any non-zero flag shows as checked.
  for (const Box& b : kBoxes) CheckDlgButton(b.id, m_Filter.*b.flag ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CRecordFileExportOptionDlg::OnOK() {
  // Each flag is stored back as exactly 1 or 0, whatever non-zero value it held before.
  for (const Box& b : kBoxes) m_Filter.*b.flag = IsDlgButtonChecked(b.id) ? 1 : 0;
  CDialog::OnOK();
}
