/*
 * Edits the working-mode options: correction format, elevation cut-off and raw recording, plus
 * SBAS satellites through a child dialog. The owner fills m_Option and m_SBAS. The constructor
 * reads the receiver type from the frame's store and the board identifier from the controller's
 * EEPROM. OnInitDialog extends the format list according to both values and maps a stored type
 * from 7 to 9 onto wherever its entry ended up. SaveToConfig maps the selection back and checks
 * the cut-off. CDeviceModeOption2Dlg wraps the same page in a modal dialog that closes only when
 * SaveToConfig passes.
 */
#include "receiver/DeviceModeOptionDlg.h"

#include "receiver/DeviceModeOptionSBASDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/ReceiverContext.h"
#include "res/WorkingModeDialogs.h"
#include "satwire/EEPROMControl.h"
#include "shell/FrameServices.h"

namespace {
// DifferentialType values of the formats appended at run time. Lower types are used as list
// positions directly.
constexpr int kTypeSbas = 7;
constexpr int kTypeRox = 8;
constexpr int kTypeScmrx = 9;

bool BuiltInBoard(const CString& boardId) {
  const CString head = boardId.Left(3);
  // Identifiers shorter than three characters never count; an identifier starting with 184 or 188
  // does.
  return boardId.GetLength() >= 3 && (head == _T("184") || head == _T("188"));
}
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceModeOptionDlg, CDialog)
ON_CBN_SELCHANGE(1040, OnFormatChanged)
ON_BN_CLICKED(1055, OnSbas)
END_MESSAGE_MAP()

CDeviceModeOptionDlg::CDeviceModeOptionDlg(CWnd* parent, UINT templateId)
    : CDialog(templateId ? templateId : IDD_DEVICE_MODE_OPTION, parent) {
  RegisterWorkingModeDialogs();
  const ReceiverContext context = FrameReceiverContext();
  if (context.config) m_nInstrumentType = context.config->GetGPSParameter().InstrumentType;
  CEEPROMControl eeprom;
  eeprom.GPSID_Read(m_strBoardId);
}

void CDeviceModeOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1040, m_comboFormat);
  DDX_Control(dx, 1042, m_editCutoff);
  DDX_CBIndex(dx, 1040, m_nFormat);
  DDX_Text(dx, 1042, m_strCutoff);
  DDX_Check(dx, 1032, m_nRecordRaw);
}

BOOL CDeviceModeOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Starts with the stored type used as a list position; types 7 to 9 are corrected below.
  m_nFormat = m_Option.DifferentialType;
  m_strCutoff.Format(_T("%d"), m_Option.ElevationMask);
  m_nRecordRaw = m_Option.RecordRaw;
  // The SBAS button follows the stored type until the user changes the selection.
  GetDlgItem(1055)->ShowWindow(m_Option.DifferentialType == kTypeSbas ? SW_SHOW : SW_HIDE);
  // Only receiver types other than 0 have the raw-recording box hidden and the SBAS entry added.
  if (m_nInstrumentType != 0) {
    GetDlgItem(1032)->ShowWindow(SW_HIDE);
    m_comboFormat.AddString(u"SBAS");
  }
  if (BuiltInBoard(m_strBoardId)) m_comboFormat.AddString(u"ROX");
  // sCMRx is always appended, so its position depends on whether SBAS and ROX were added before
  // it.
  m_comboFormat.AddString(u"sCMRx");
  // The added formats sit wherever the list put them.
  const char16_t* heads[] = {u"SBAS", u"ROX", u"sCMRx"};
  const int type = m_Option.DifferentialType;
  // For example, type 8 looks for an entry starting with ROX. Without the built-in board there is
  // none, so m_nFormat stays -1 and nothing is selected.
  if (type >= kTypeSbas && type <= kTypeScmrx) {
    m_nFormat = -1;
    const CString head = heads[type - kTypeSbas];
    for (int i = 0; i < m_comboFormat.GetCount(); ++i) {
      CString text;
      m_comboFormat.GetLBText(i, text);
      // Compares by prefix, and the first matching entry wins.
      if (text.Left(head.GetLength()) == head) {
        m_nFormat = i;
        break;
      }
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

CString CDeviceModeOptionDlg::SelectedText() const {
  CString text;
  const int sel = m_comboFormat.GetCurSel();
  if (sel >= 0) m_comboFormat.GetLBText(sel, text);
  return text;
}

// Text takes precedence over position, so an appended entry maps to its own type wherever it sits;
// an entry at position 0 with any other text gives type 0.
int CDeviceModeOptionDlg::TypeOfEntry(int position, const CString& text) {
  if (text == _T("ROX")) return kTypeRox;
  if (text == _T("sCMRx")) return kTypeScmrx;
  if (text == _T("SBAS")) return kTypeSbas;
  return position;
}

void CDeviceModeOptionDlg::OnFormatChanged() {
  // Brings the member values in step with the controls before the button's visibility is decided.
  UpdateData(TRUE);
  GetDlgItem(1055)->ShowWindow(SelectedText() == _T("SBAS") ? SW_SHOW : SW_HIDE);
}

void CDeviceModeOptionDlg::OnSbas() {
  CDeviceModeOptionSBASDlg dlg(this);
  dlg.m_SBAS = m_SBAS;
  // Cancelling leaves m_SBAS as it was.
  if (dlg.DoModal() == IDOK) m_SBAS = dlg.m_SBAS;
}

BOOL CDeviceModeOptionDlg::SaveToConfig() {
  UpdateData(TRUE);
  // A stored format the list has no entry for (ROX without the built-in
  // board, none) stays as stored while the user picks nothing else.
  if (m_nFormat >= 0) m_Option.DifferentialType = TypeOfEntry(m_nFormat, SelectedText());
  // Non-numeric text reads as 0, which passes the range check.
  m_Option.ElevationMask = _ttoi(m_strCutoff);
  m_Option.RecordRaw = m_nRecordRaw;
  // The range is inclusive: 0 and 45 pass, while -1 or 46 fail and move the focus to the cut-off
  // box.
  if (m_Option.ElevationMask < 0 || m_Option.ElevationMask > 45) {
    MessageBox(u"高度截止角必须在0～45之间，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editCutoff.SetFocus();
    return FALSE;
  }
  return TRUE;
}

CDeviceModeOption2Dlg::CDeviceModeOption2Dlg(CWnd* parent) : CDeviceModeOptionDlg(parent, IDD_DEVICE_MODE_OPTION2) {}

void CDeviceModeOption2Dlg::DoDataExchange(CDataExchange* dx) {
  CDeviceModeOptionDlg::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceModeOption2Dlg::OnInitDialog() {
  CDeviceModeOptionDlg::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CDeviceModeOption2Dlg::OnOK() {
  // Closes only when the cut-off passes; otherwise the warning has been shown and the dialog stays
  // open.
  if (SaveToConfig()) EndDialog(IDOK);
}
