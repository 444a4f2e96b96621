/*
 * Edits one projection record held in m_Parameter. OnInitDialog turns its fields into eight edit
 * texts, angles as packed degrees and numbers through PageNumberText, and OnOK parses the texts
 * back into the record before closing with IDOK. The kind list's index is the projection kind
 * itself. Changing the kind resets the scale text, and the central-meridian button fills the first
 * edit from the current receiver fix. Read-only mode and the two grid kinds disable the edits.
 */
#include "coordsys/CoordinateSystemProjectDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemDialogs.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemProjectDlg, CDialog)
  ON_CBN_SELCHANGE(1110, OnKindChanged)
  ON_BN_CLICKED(1019, OnCentralMeridian)
END_MESSAGE_MAP()

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// Order matters: entry i of the list is projection kind i, because m_nKind is stored straight into
// Type.
const char16_t* const kKindNames[CCoordinateSystemProjectDlg::kListedKinds] = {
    u"高斯投影", u"UTM投影", u"横轴墨卡托投影", u"倾斜赤平投影", u"双赤平投影", u"正轴墨卡托投影"};

// The packed degrees with six decimals of seconds, rounded to them.
CString AngleText(double radians) {
  return TrimTrailingZeros(AngleToString(radians * kRadToDeg, ANGLE_FORMAT_PACKED_DMS, 6));
}
// Reads the packed d.mmss text back through ConvertAngleDMS; a text _tstof cannot parse reads as
// 0.
double AngleValue(const CString& text) { return ConvertAngleDMS(_tstof(text), TRUE); }

}  // namespace

CCoordinateSystemProjectDlg::CCoordinateSystemProjectDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_PROJECT, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemProjectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1110, m_listKind);
  for (int i = 0; i < 8; ++i) DDX_Control(dx, kEditIds[i], m_edit[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, 1110, m_nKind);
  for (int i = 0; i < 8; ++i) DDX_Text(dx, kEditIds[i], m_strEdit[i]);
}

BOOL CCoordinateSystemProjectDlg::IsGridKind() const {
  return m_Parameter.Type == ProjectType_Stereo30 || m_Parameter.Type == ProjectType_Stereo70;
}

void CCoordinateSystemProjectDlg::EnableEdits(BOOL enable) {
  for (CEditInput_Number& e : m_edit) e.EnableWindow(enable);
  GetDlgItem(1019)->EnableWindow(enable);
}

BOOL CCoordinateSystemProjectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  for (const char16_t* name : kKindNames) m_listKind.AddString(name);
  const CoordinateSystem_ProjectParameter& p = m_Parameter;
  if (p.Type == ProjectType_ObliqueMercator || p.Type == ProjectType_ObliqueMercatorRSO)
    SetDlgItemText(1206, _T("旋转角:"));
  // Kinds without an entry open with none selected.
  m_nKind = p.Type >= 0 && p.Type < kListedKinds ? p.Type : -1;
  m_strEdit[0] = AngleText(p.CentralMeridian);
  m_strEdit[1] = PageNumberText(u"%.6f", p.Tx);
  m_strEdit[2] = PageNumberText(u"%.6f", p.Ty);
  m_strEdit[3] = PageNumberText(u"%.12f", p.TK);
  m_strEdit[4] = PageNumberText(u"%.8f", p.ProjectionHeight);
  m_strEdit[5] = AngleText(p.ReferenceLatitude);
  m_strEdit[6] = AngleText(p.Parallel1);
  m_strEdit[7] = AngleText(p.Parallel2);
  UpdateData(FALSE);
  // The reference-latitude edit is open only for list indexes above 1.
  m_edit[5].EnableWindow(p.Type > 1);
  CMainFrame* frame = g_pMainFrame;
  // The meridian button needs an open GPS link; without a main frame it stays disabled.
  GetDlgItem(1019)->EnableWindow(frame && frame->m_GPSManage.IsOpen());
  // Last, so that neither rule above brings back an edit of a grid kind.
  if (IsGridKind()) EnableEdits(FALSE);
  // Read-only comes after every other rule, so nothing re-enables the list or the edits.
  if (m_bReadOnly) {
    m_listKind.EnableWindow(FALSE);
    EnableEdits(FALSE);
  }
  return TRUE;
}

void CCoordinateSystemProjectDlg::OnKindChanged() {
  // Typed edits are read first so that the UpdateData(FALSE) below does not overwrite them with
  // stale texts.
  UpdateData(TRUE);
  // Each kind change replaces the scale text and discards any typed value: 0.9996 for UTM, 1
  // otherwise.
  m_strEdit[3] = m_nKind == ProjectType_UTM ? _T("0.9996") : _T("1");
  m_edit[5].EnableWindow(m_nKind > 1);
  if (IsGridKind()) EnableEdits(FALSE);
  SetDlgItemText(1206, _T("投影高:"));
  UpdateData(FALSE);
}

void CCoordinateSystemProjectDlg::OnCentralMeridian() {
  CMainFrame* frame = g_pMainFrame;
  const CGPSPositionData* fix = frame ? &frame->m_CurrentPosition : nullptr;
  if (!fix || !fix->Valid || std::fabs(fix->Position.B) <= 0.0001 || std::fabs(fix->Position.L) <= 0.0001) {
    MessageBox(_T("当前数据无效，不能计算中央子午线！"), _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  // Read before writing, so the other seven edits keep what was typed.
  UpdateData(TRUE);
  // The nearest multiple of 3 degrees, a half rounded away from zero.
  const double l = fix->Position.L;
  // L is taken in degrees, since AngleToString is given the result directly. L = 118.7 gives
  // trunc(39.57 + 0.5) = 40, so 120; L = -118.7 gives trunc(-40.07) = -40, so -120.
  const double meridian = 3.0 * std::trunc(l > 0.0001 ? l / 3.0 + 0.5 : l / 3.0 - 0.5);
  m_strEdit[0] = AngleToString(meridian, ANGLE_FORMAT_PACKED_DMS, 6);
  UpdateData(FALSE);
}

void CCoordinateSystemProjectDlg::OnOK() {
  // A failed exchange leaves the dialog open and the record untouched.
  if (!UpdateData(TRUE)) return;
  CoordinateSystem_ProjectParameter& p = m_Parameter;
  // No entry chosen (a kind the list does not offer): the kind stays.
  if (m_nKind >= 0) p.Type = m_nKind;
  p.CentralMeridian = AngleValue(m_strEdit[0]);
  p.Tx = _tstof(m_strEdit[1]);
  p.Ty = _tstof(m_strEdit[2]);
  p.TK = _tstof(m_strEdit[3]);
  p.ProjectionHeight = _tstof(m_strEdit[4]);
  p.ReferenceLatitude = AngleValue(m_strEdit[5]);
  p.Parallel1 = AngleValue(m_strEdit[6]);
  p.Parallel2 = AngleValue(m_strEdit[7]);
  EndDialog(IDOK);
}
