/*
 * A terminal dialog for the receiver's port. OnInitDialog registers the dialog's window in the
 * context, which lets the frame forward raw receiver bytes as WM_RECEIVER_DATA. It also loads the
 * preset file chosen by instrument type into the combo box. OnReceiverData counts every valid
 * block and, while showing, splits the text into list lines, keeping any unfinished tail in
 * m_strPending between blocks. OnStop only switches the display, picking a preset fills the
 * command box, and OnSend sends the command with CR LF. Unregister runs from OnDestroy and the
 * destructor.
 */
#include "receiver/GPSTestDlg.h"

#include "platform/CodePage.h"
#include "platform/TextFiles.h"
#include "receiver/GPSConfig.h"
#include "res/ReceiverDialogs.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CGPSTestDlg, CDialog)
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_BN_CLICKED(1099, OnStop)
ON_BN_CLICKED(1025, OnSend)
ON_CBN_SELCHANGE(1184, OnPresetChange)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CGPSTestDlg::CGPSTestDlg(CWnd* parent) : CGPSTestDlg(FrameReceiverContext(), parent) {}

CGPSTestDlg::CGPSTestDlg(const ReceiverContext& context, CWnd* parent)
    : CDialog(IDD_GPS_TEST, parent), m_Context(context) {
  RegisterReceiverDialogs();
}

// Unregister does nothing once registered_ is false, so calling it here after OnDestroy has
// already run does no harm.
CGPSTestDlg::~CGPSTestDlg() { Unregister(); }

void CGPSTestDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1035, m_editCommand);
  DDX_Control(dx, 1184, m_comboPresets);
  DDX_Control(dx, 1014, m_listReceived);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Text(dx, 1035, m_strCommand);
}

// Returns a format pattern, not a path: OnInitDialog fills the %s with the program folder. Types 1
// to 5 each have their own file; type 0 and any other value fall back to the RTK file.
CString CGPSTestDlg::PresetFileName(int instrumentType) {
  switch (instrumentType) {
    case 1: return _T("%s\\Gpscmd_W3_S.txt");
    case 2: return _T("%s\\Gpscmd_W3_D.txt");
    case 3: return _T("%s\\Gpscmd_W3_G.txt");
    case 4: return _T("%s\\Gpscmd_J4.txt");
    case 5: return _T("%s\\Gpscmd_W3_C.txt");
    default: return _T("%s\\Gpscmd_RTK.txt");
  }
}

// Each line is "command;label", and anything after a second ';' is dropped. A line without ';'
// gives a command with an empty label, so both arrays grow together and a combo index selects
// matching entries. With CR LF endings the '\r' stays at the end of the label, or of the command
// when there is no ';'.
void CGPSTestDlg::ParsePresets(const std::string& bytes, CStringArray& commands, CStringArray& labels) {
  const CString text(platform::FromMultiByte(bytes).c_str());
  int start = 0;
  for (int n = 0; n < kMaxPresetLines; ++n) {
    int end = text.Find(_T('\n'), start);
    // A '\r' ends a line only when no '\n' is left, so a file using bare CR still splits into
    // lines.
    if (end < 0) end = text.Find(_T('\r'), start);
    // What follows the last line end is not a preset.
    if (end < 0) break;
    const CString line = text.Mid(start, end - start);
    start = end + 1;
    const int semi = line.Find(_T(';'));
    if (semi < 0) {
      commands.Add(line);
      labels.Add(CString());
      continue;
    }
    commands.Add(line.Left(semi));
    const int next = line.Find(_T(';'), semi + 1);
    // Example: "A;B;C" gives label "B", "A;B" gives "B", and "A;" gives an empty label.
    labels.Add(next < 0 ? line.Mid(semi + 1) : line.Mid(semi + 1, next - semi - 1));
  }
}

BOOL CGPSTestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_listReceived.SetHorizontalExtent(3000);
  m_lReceived = 0;
  SetDlgItemText(1034, _T("接收数据: 0"));
  // Without a slot the dialog receives no bytes, and registered_ stays false, so Unregister has
  // nothing to undo.
  if (m_Context.receiverDataWindow) {
    *m_Context.receiverDataWindow = GetSafeHwnd();
    registered_ = true;
  }

  // A missing config counts as type 0, which selects the RTK preset file.
  const int type = m_Context.config ? m_Context.config->GetGPSParameter().InstrumentType : 0;
  CString path;
  path.Format(PresetFileName(type), m_Context.programFolder);
  std::string bytes;
  // If the file cannot be read, both arrays stay empty and the combo box has no selection.
  if (platform::ReadWholeFile(path, bytes)) ParsePresets(bytes, m_arrCommands, m_arrLabels);
  for (int i = 0; i < m_arrLabels.GetSize(); ++i) m_comboPresets.AddString(m_arrLabels[i]);
  if (m_comboPresets.GetCount() > 0) m_comboPresets.SetCurSel(0);
  // The command box opens its keyboard when it takes the focus: holding the
  // focus from the start, a first tap on it would open nothing.
  m_listReceived.SetFocus();
  // Returns FALSE because the focus was set above; TRUE would let the dialog put it on its first
  // control.
  return FALSE;
}

void CGPSTestDlg::Unregister() {
  if (!registered_) return;
  registered_ = false;
  // The slot is cleared only if it still names this window, so a terminal opened later keeps its
  // own registration.
  if (m_Context.receiverDataWindow && *m_Context.receiverDataWindow == GetSafeHwnd())
    *m_Context.receiverDataWindow = nullptr;
}

void CGPSTestDlg::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

void CGPSTestDlg::AddLine(const CString& line) {
  // Skips empty pieces, such as the text left between a '$' split and a following '\n'.
  if (!line.IsEmpty()) m_listReceived.AddString(line);
}

LRESULT CGPSTestDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  // wParam carries a pointer to the bytes and lParam their count. A null pointer or a count of
  // zero or less is ignored before anything is counted.
  const char* bytes = reinterpret_cast<const char*>(wParam);
  const long count = static_cast<long>(lParam);
  if (!bytes || count <= 0) return 0;
  // The count keeps growing while the display is stopped.
  m_lReceived += count;
  CString counter;
  counter.Format(_T("接收数据: %ld"), m_lReceived);
  SetDlgItemText(1034, counter);
  if (!m_nShowing) return 0;

  // Once past kMaxLines the whole list is emptied rather than trimmed. The check runs before a
  // block is added, so one block can push the list past the limit.
  if (m_listReceived.GetCount() > kMaxLines) m_listReceived.ResetContent();
  // A NUL would end the text early: the bytes around it still count.
  std::string text(bytes, static_cast<size_t>(count));
  std::erase(text, '\0');
  m_strPending += CString(platform::FromMultiByte(text).c_str());

  int lf;
  // Each '\n' ends a line. A '\r' before it stays at the end of that line.
  while ((lf = m_strPending.Find(_T('\n'))) >= 0) {
    AddLine(m_strPending.Left(lf));
    m_strPending = m_strPending.Mid(lf + 1);
  }
  int dollar;
  // A '$' also starts a new line. The search starts at index 1, so a '$' at the front stays with
  // its own text. Example: pending "$A,1$B,2" adds "$A,1" to the list and keeps "$B,2" until more
  // text arrives.
  while ((dollar = m_strPending.Find(_T('$'), 1)) > 0) {
    AddLine(m_strPending.Left(dollar));
    m_strPending = m_strPending.Mid(dollar);
  }
  const int lines = m_listReceived.GetCount();
  // Selecting the last line keeps the newest text in view.
  if (lines > 0) m_listReceived.SetCurSel(lines - 1);
  return 0;
}

void CGPSTestDlg::OnStop() {
  // The button text switches along with the showing state.
  m_nShowing = m_nShowing ? 0 : 1;
  SetDlgItemText(1099, m_nShowing ? _T("停止") : _T("显示"));
}

void CGPSTestDlg::OnPresetChange() {
  // Pulls the edit box into m_strCommand first, then replaces it with the selected preset and
  // pushes it back; with no selection (-1) the typed text stays.
  UpdateData(TRUE);
  const int sel = m_comboPresets.GetCurSel();
  if (sel < 0 || sel >= m_arrCommands.GetSize()) return;
  m_strCommand = m_arrCommands[sel];
  UpdateData(FALSE);
}

void CGPSTestDlg::OnSend() {
  UpdateData(TRUE);
  CGPSCommand* command = m_Context.manage ? m_Context.manage->GetGPSCommand() : nullptr;
  if (!command) return;
  const int sel = m_comboPresets.GetCurSel();
  // Wrapping applies only when the selected preset contains "set,gps.command" (case-sensitive),
  // and only if the typed text lacks it in any case. Example: typing log under such a preset sends
  // set,gps.command,"log" followed by CR LF.
  if (sel >= 0 && sel < m_arrCommands.GetSize() && m_arrCommands[sel].Find(_T("set,gps.command")) >= 0) {
    CString lower = m_strCommand;
    lower.MakeLower();
    if (lower.Find(_T("set,gps.command")) < 0) m_strCommand = _T("set,gps.command,\"") + m_strCommand + _T("\"");
  }
  // A result of 0 from Send raises the error box. UpdateData(FALSE) afterwards shows any wrapped
  // command in the box.
  if (command->Send(m_strCommand + _T("\r\n")) == 0)
    ::MessageBox(GetSafeHwnd(), _T("GPS串口数据发送失败！"), _T("Warning"), MB_OK | MB_ICONERROR);
  UpdateData(FALSE);
}
