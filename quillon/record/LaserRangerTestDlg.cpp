/*
 * Shows what the range finder sends while the dialog is open. OnInitDialog stores this window in
 * the frame's m_hWndLaserRaw, and the destructor clears it. Each WM_LASER_PORT_DATA goes to
 * OnPortData, which counts the bytes, feeds them to the dialog's own parser and lists them raw
 * through ListHex or ListText. ListParsed adds one line for a reading the block completed. OnStop
 * pauses and resumes the listing while the byte count keeps growing.
 */
#include "record/LaserRangerTestDlg.h"

#include "record/LaserRangerParser.h"
#include "res/LaserDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"

namespace {
constexpr int kListExtent = 2000;
}  // namespace

BEGIN_MESSAGE_MAP(CLaserRangerTestDlg, CDialog)
ON_MESSAGE(WM_LASER_PORT_DATA, OnPortData)
ON_BN_CLICKED(1010, OnStop)
ON_BN_CLICKED(1047, OnClear)
END_MESSAGE_MAP()

CLaserRangerTestDlg::CLaserRangerTestDlg(int instrumentType, CWnd* parent)
    : CDialog(IDD_LASER_RANGER_TEST, parent), m_pParser(CLaserRangerParser::Create(instrumentType)) {
  RegisterLaserDialogs();
  // Create(0) gives the PLTIT parser, so m_pParser is never null after this.
  if (!m_pParser) m_pParser = CLaserRangerParser::Create(0);
}

CLaserRangerTestDlg::~CLaserRangerTestDlg() {
  // Cleared with the dialog, so the frame keeps no handle of this window once it is gone.
  if (g_pMainFrame) g_pMainFrame->m_hWndLaserRaw = nullptr;
}

void CLaserRangerTestDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1048, m_listReceived);
  DDX_Control(dx, 1046, m_listParsed);
  DDX_Check(dx, 1042, m_bHex);
}

BOOL CLaserRangerTestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_listReceived.SetHorizontalExtent(kListExtent);
  m_listParsed.SetHorizontalExtent(kListExtent);
  m_nCount = 0;
  SetDlgItemText(1049, _T("0"));
  m_bReceiving = TRUE;
  SetDlgItemText(1010, _T(" 停止"));
  // The window is registered only here, once its controls exist.
  if (g_pMainFrame) g_pMainFrame->m_hWndLaserRaw = GetSafeHwnd();
  return TRUE;
}

// The bytes are the port thread's and live only during the call.
LRESULT CLaserRangerTestDlg::OnPortData(WPARAM wParam, LPARAM lParam) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(wParam);
  // A null pointer or a count of zero or less is handled as an empty block.
  const int count = bytes && lParam > 0 ? static_cast<int>(lParam) : 0;
  m_nCount += count;
  CString text;
  text.Format(_T("%ld"), m_nCount);
  SetDlgItemText(1049, text);
  // While paused, the bytes are counted but neither parsed nor listed, so the parser never sees
  // them.
  if (!m_bReceiving) return 0;
  // Beyond kMaxReceivedLines the list is emptied before the block is added, not trimmed.
  if (m_listReceived.GetCount() > kMaxReceivedLines) m_listReceived.ResetContent();
  if (m_pParser->ParseData(bytes, count)) ListParsed();
  // Reads the HEX box on each block, so a change takes effect from the next block.
  UpdateData(TRUE);
  if (m_bHex)
    ListHex(bytes, count);
  else
    ListText(bytes, count);
  m_listReceived.SetCurSel(m_listReceived.GetCount() - 1);
  return 0;
}

void CLaserRangerTestDlg::ListParsed() {
  const LaserRangerData& d = m_pParser->GetData();
  CString line;
  // At most one line per block, with ID ahead of HV ahead of HT, using the values of the parser's
  // single record.
  if (m_pParser->HasSentence(LASER_SENTENCE_ID))
    line.Format(_T("ID-Type:%s,Ver:%s"), d.IdType, d.IdVersion);
  else if (m_pParser->HasSentence(LASER_SENTENCE_HV))
    line.Format(_T("HV-:HD:%.2fm,AZ:%.2fd,INC:%.2fd,SD:%.2fm"), d.HorizontalDistance, d.Azimuth, d.Inclination,
                d.SlopeDistance);
  else if (m_pParser->HasSentence(LASER_SENTENCE_HT))
    line.Format(_T("HT-:HT:%.2fm"), d.Height);
  else
    return;
  m_listParsed.SetCurSel(m_listParsed.AddString(line));
}

void CLaserRangerTestDlg::ListHex(const BYTE* bytes, int count) {
  CString line;
  for (int i = 0; i < count; ++i) {
    CString hex;
    hex.Format(_T("%02X "), bytes[i]);
    line += hex;
    // A CR LF split between two blocks is not seen as a line end, since i > 0 is needed. Each byte
    // adds 3 characters, so a line without CR LF is listed after 334 bytes (1002 characters).
    const bool lineEnd = i > 0 && bytes[i - 1] == '\r' && bytes[i] == '\n';
    if (line.GetLength() > kMaxHexLine || lineEnd) {
      m_listReceived.AddString(line);
      line.Empty();
    }
  }
  if (!line.IsEmpty()) m_listReceived.AddString(line);
}

void CLaserRangerTestDlg::ListText(const BYTE* bytes, int count) {
  // This text is kept apart from the parser's pending text. Lines end only at "\n", so a "\r"
  // stays on the listed line.
  for (int i = 0; i < count; ++i) m_strPending += static_cast<char16_t>(bytes[i]);
  for (int end; (end = m_strPending.Find(u'\n')) >= 0;) {
    const CString line = m_strPending.Left(end);
    m_strPending = m_strPending.Mid(end + 1);
    if (!line.IsEmpty()) m_listReceived.AddString(line);
  }
  const int dollar = m_strPending.Find(u'$');
  // Text before a "$" is listed as its own line, so the next sentence starts a fresh one; text
  // that starts with "$" waits for its line end.
  if (dollar > 0) {
    m_listReceived.AddString(m_strPending.Left(dollar));
    m_strPending = m_strPending.Mid(dollar);
  } else if (dollar < 0 && m_strPending.GetLength() > kMaxPendingText) {
    m_listReceived.AddString(m_strPending);
    m_strPending.Empty();
  }
}

void CLaserRangerTestDlg::OnStop() {
  m_bReceiving = !m_bReceiving;
  SetDlgItemText(1010, m_bReceiving ? _T(" 停止") : _T(" 显示"));
}

// The byte count and the pending text are kept.
void CLaserRangerTestDlg::OnClear() {
  m_listReceived.ResetContent();
  m_listParsed.ResetContent();
}
