/*
 * Edits one grade-change point and its vertical curve. The method combo and seven numeric fields
 * are exchanged with m_Element. The method decides whether the radius or the two curve lengths are
 * typed. OK reads the fields, derives whatever was not typed, writes the result back to the
 * controls and ends the dialog. With method 2 the radius follows from the two lengths. With any
 * other method the total length follows from the radius and is split evenly.
 */
#include "design/InputVerCurveLibraryNewAddDlg.h"

#include <cmath>

#include "design/DesignDialogHelpers.h"
#include "res/VerCurveDialogs.h"

BEGIN_MESSAGE_MAP(CInputVerCurveLibraryNewAddDlg, CDialog)
  ON_CBN_SELCHANGE(1131, OnMethodChange)
END_MESSAGE_MAP()

CInputVerCurveLibraryNewAddDlg::CInputVerCurveLibraryNewAddDlg(CWnd* parent)
    : CDialog(IDD_INPUT_VERCURVE_NEW_ADD, parent) {
  RegisterVerCurveDialogs();
}

void CInputVerCurveLibraryNewAddDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // These control ids are in the order of m_editValues: station, elevation, radius, grade in,
  // grade out, length in, length out.
  static constexpr int kValueIds[7] = {1136, 1074, 1010, 1020, 1137, 1019, 1144};
  for (int i = 0; i < 7; ++i) DDX_Control(dx, kValueIds[i], m_editValues[i]);
  DDX_CBIndex(dx, 1131, m_Element.Method);
  DDX_Text(dx, 1136, m_Element.Mileage);
  DDX_Text(dx, 1074, m_Element.Height);
  DDX_Text(dx, 1010, m_Element.Radius);
  DDX_Text(dx, 1020, m_Element.GradeIn);
  DDX_Text(dx, 1137, m_Element.GradeOut);
  DDX_Text(dx, 1019, m_Element.LengthIn);
  DDX_Text(dx, 1144, m_Element.LengthOut);
}

BOOL CInputVerCurveLibraryNewAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  EnableByMethod();
  return TRUE;
}

void CInputVerCurveLibraryNewAddDlg::EnableByMethod() {
  const int method = static_cast<CComboBox*>(GetDlgItem(1131))->GetCurSel();
  // Method 2 takes the two lengths and derives the radius, while the other methods take the
  // radius. The fields are re-enabled on every selection change, and OnInitDialog sets their first
  // state.
  GetDlgItem(1010)->EnableWindow(method != 2);
  GetDlgItem(1019)->EnableWindow(method == 2);
  GetDlgItem(1144)->EnableWindow(method == 2);
}

void CInputVerCurveLibraryNewAddDlg::OnMethodChange() { EnableByMethod(); }

void CInputVerCurveLibraryNewAddDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  VerCurveElement& e = m_Element;
  // The grades are typed in percent, so the difference becomes a fraction. For example, 2% in and
  // -1% out give omega |0.03| = 0.03.
  const double omega = std::fabs((e.GradeIn - e.GradeOut) * 0.01);
  if (e.Method == 2) {
    e.Length = e.LengthIn + e.LengthOut;
    // Equal grades have no curve: no radius rather than a division by zero.
    e.Radius = omega > 0.0 ? e.Length / omega : 0.0;
  } else {
    // With radius 10000 and omega 0.03, the length is 300, split into 150 in and 150 out.
    e.Length = e.Radius * omega;
    e.LengthIn = e.LengthOut = e.Length * 0.5;
  }
  // Puts the derived radius or lengths back into the controls before the dialog closes.
  UpdateData(FALSE);
  EndDialog(IDOK);
}
