/*
 * Edits one remark preset. OnInitDialog copies m_Item into the two edits, and OnOK writes them
 * back only when the key is non-empty and the pair passes CExtendRemarkList::IsStorable. Cancel
 * leaves m_Item as the opener set it.
 */
#include "record/RecordRemark_NewDlg.h"

#include "common/NameCheck.h"
#include "res/RecordDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CRecordRemark_NewDlg::CRecordRemark_NewDlg(CWnd* parent) : CDialog(IDD_RECORD_REMARK_NEW, parent) {
  RegisterRecordDialogs();
}

void CRecordRemark_NewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1019, m_editKey);
  DDX_Control(dx, 1156, m_editRemark);
  DDX_Text(dx, 1019, m_strKey);
  DDX_Text(dx, 1156, m_strRemark);
}

BOOL CRecordRemark_NewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  m_strKey = m_Item.key;
  m_strRemark = m_Item.remark;
  UpdateData(FALSE);
  return TRUE;
}

void CRecordRemark_NewDlg::OnOK() {
  UpdateData(TRUE);
  if (m_strKey.IsEmpty()) {
    MessageBox(u"代号不能为空，请输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A comma or a line break would split the preset's line of the file.
  if (!CExtendRemarkList::IsStorable(ExtendRemarkItem{m_strKey, m_strRemark})) {
    MessageBox(kInvalidNameText, u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // m_Item changes only here, after both checks have passed.
  m_Item.key = m_strKey;
  m_Item.remark = m_strRemark;
  EndDialog(IDOK);
}
