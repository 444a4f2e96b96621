/*
 * Runs an angle-entry dialog in which the text is re-parsed each time the user picks one of six
 * notation radio buttons, and is normalized to packed degrees-minutes-seconds on OK. m_nFormat
 * always names the notation the current text is written in. OnFormat parses the text with the old
 * notation and formats it with the new one, so previous must be read before CheckedFormat updates
 * m_nFormat. EditOwnerText wraps this round trip for one text field of an owner dialog.
 */
#include "coordsys/InputAngleDlg.h"

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/InputCoordinateDialogs.h"

// All six radios go to one handler, which finds the checked button itself.
BEGIN_MESSAGE_MAP(CInputAngleDlg, CDialog)
  ON_BN_CLICKED(1064, OnFormat)
  ON_BN_CLICKED(1134, OnFormat)
  ON_BN_CLICKED(1053, OnFormat)
  ON_BN_CLICKED(1004, OnFormat)
  ON_BN_CLICKED(1090, OnFormat)
  ON_BN_CLICKED(1062, OnFormat)
END_MESSAGE_MAP()

CInputAngleDlg::CInputAngleDlg(CWnd* parent) : CDialog(IDD_INPUT_ANGLE, parent) { RegisterInputCoordinateDialogs(); }

void CInputAngleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1345, m_editAngle);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1345, m_strAngle);
}

BOOL CInputAngleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  for (int i = 0; i < 6; ++i) CheckDlgButton(kFormatIds[i], i == m_nFormat ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Falls back to the last known notation when no radio is checked.
int CInputAngleDlg::CheckedFormat() const {
  for (int i = 0; i < 6; ++i)
    if (IsDlgButtonChecked(kFormatIds[i]) == BST_CHECKED) return i;
  return m_nFormat;
}

void CInputAngleDlg::OnFormat() {
  // Taken before m_nFormat changes, because the text on screen is still in the old notation.
  const int previous = m_nFormat;
  UpdateData(TRUE);
  m_nFormat = CheckedFormat();
  // The text follows the notation chosen, rounded to 6 decimals of seconds.
  const double degrees = StringToAngle(m_strAngle, previous);
  m_strAngle = AngleToString(degrees, m_nFormat, 6);
  UpdateData(FALSE);
}

void CInputAngleDlg::OnOK() {
  UpdateData(TRUE);
  m_nFormat = CheckedFormat();
  // By OK, OnFormat has already rewritten the text in the checked notation, so parsing with it
  // reads the text correctly.
  m_strAngle = AngleToString(StringToAngle(m_strAngle, m_nFormat), ANGLE_FORMAT_PACKED_DMS, 12);
  EndDialog(IDOK);
}

void CInputAngleDlg::EditOwnerText(CDialog& owner, CString& text) {
  // The owner's edits are pulled into its members first, so the dialog opens with what is on
  // screen; on cancel the owner's controls are left untouched.
  owner.UpdateData(TRUE);
  CInputAngleDlg dlg(&owner);
  dlg.SetAngle(text);
  if (dlg.DoModal() != IDOK) return;
  text = dlg.GetAngle();
  owner.UpdateData(FALSE);
}
