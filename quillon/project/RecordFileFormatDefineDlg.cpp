/*
 * Edits m_Format by building an ordered list of chosen column titles, m_Items, whose joined form
 * is shown in control 1043. OnInitDialog parses the existing DefineFormat back into titles.
 * Rebuild rejoins the list whenever an item or the separator changes. OnOK takes the shown text as
 * the new DefineFormat. The offered titles come from m_Titles, else the frame's manager, else the
 * defaults of a fresh CPointManage.
 */
#include "project/RecordFileFormatDefineDlg.h"

#include "project/PointManage.h"
#include "res/DataFileDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CRecordFileFormatDefineDlg, CDialog)
  ON_BN_CLICKED(1054, OnAdd)
  ON_LBN_DBLCLK(1027, OnAdd)
  ON_BN_CLICKED(1130, OnDelete)
  ON_CBN_SELCHANGE(1094, OnSeparatorChosen)
  ON_CBN_EDITCHANGE(1094, OnSeparatorTyped)
END_MESSAGE_MAP()

namespace {
const char16_t kSpace[] = u"Space";
}  // namespace

CRecordFileFormatDefineDlg::CRecordFileFormatDefineDlg(CWnd* parent)
    : CDialog(IDD_RECORD_FILE_FORMAT_DEFINE, parent) {
  RegisterDataFileDialogs();
}

void CRecordFileFormatDefineDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1027, m_listTitles);
  DDX_Control(dx, 1094, m_comboSeparator);
  DDX_Control(dx, 1042, m_comboExtension);
  DDX_Control(dx, 1217, m_comboAngle);
  DDX_Control(dx, 1096, m_comboHead);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CRecordFileFormatDefineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The title lists are tried in order and the first non-empty one is used.
  if (m_Titles.IsEmpty() && g_pMainFrame) m_Titles.Copy(g_pMainFrame->m_PointManage.m_ExportTitles);
  if (m_Titles.IsEmpty()) {
    CPointManage defaults;
    m_Titles.Copy(defaults.m_ExportTitles);
  }
  for (INT_PTR i = 0; i < m_Titles.GetSize(); ++i) m_listTitles.AddString(m_Titles[i]);
  // A lone blank separator is shown as the word kSpace; Joiner turns that word back into a blank.
  m_comboSeparator.SetWindowText(m_Format.ListSeparator == u" " ? CString(kSpace) : m_Format.ListSeparator);
  m_comboExtension.SetWindowText(m_Format.ExtendName);
  m_comboAngle.SetCurSel(m_Format.AngleFormat);
  m_comboHead.SetCurSel(m_Format.WriteHead ? 1 : 0);
  m_Items.clear();
  // A split item is kept only when it equals "[" + an offered title + "]", so a column whose title
  // is not offered is dropped from the rebuilt format.
  for (const CString& item : CPointManage::SplitFormatItems(m_Format.DefineFormat, m_Format.ListSeparator))
    for (INT_PTR t = 0; t < m_Titles.GetSize(); ++t)
      if (item == u"[" + m_Titles[t] + u"]") {
        m_Items.push_back(m_Titles[t]);
        break;
      }
  Rebuild();
  return TRUE;
}

CString CRecordFileFormatDefineDlg::Joiner() const {
  CString separator;
  m_comboSeparator.GetWindowText(separator);
  // Replace acts on every occurrence, so "Space" inside longer typed text becomes a blank as well.
  separator.Replace(kSpace, u" ");
  return separator;
}

void CRecordFileFormatDefineDlg::Rebuild() {
  const CString joiner = Joiner();
  CString text;
  // No joiner goes before the first item: titles A and B with "," give "[A],[B]", and an empty
  // list gives empty text.
  for (size_t i = 0; i < m_Items.size(); ++i) text += (i ? joiner : CString()) + u"[" + m_Items[i] + u"]";
  SetDlgItemText(1043, text);
}

void CRecordFileFormatDefineDlg::OnAdd() {
  const int sel = m_listTitles.GetCurSel();
  if (sel < 0) return;
  CString title;
  m_listTitles.GetText(sel, title);
  m_Items.push_back(title);
  // Moves the selection down so repeated clicks add successive titles; on the last title it stays
  // put.
  if (sel + 1 < m_listTitles.GetCount()) m_listTitles.SetCurSel(sel + 1);
  Rebuild();
}

void CRecordFileFormatDefineDlg::OnDelete() {
  // Only the last chosen title can be removed.
  if (m_Items.empty()) return;
  m_Items.pop_back();
  Rebuild();
}

void CRecordFileFormatDefineDlg::OnSeparatorChosen() {
  const int sel = m_comboSeparator.GetCurSel();
  if (sel >= 0) {
    CString text;
    m_comboSeparator.GetLBText(sel, text);
    // During CBN_SELCHANGE the edit part may still hold the old text, so the chosen item is copied
    // in before Rebuild reads it.
    m_comboSeparator.SetWindowText(text);
  }
  Rebuild();
}

void CRecordFileFormatDefineDlg::OnSeparatorTyped() { Rebuild(); }

void CRecordFileFormatDefineDlg::OnOK() {
  Rebuild();  // a separator typed on the keyboard joins the shown text too
  // The format is the text Rebuild just wrote, so it always uses the separator now in the combo.
  GetDlgItemText(1043, m_Format.DefineFormat);
  m_Format.ListSeparator = Joiner();
  m_comboExtension.GetWindowText(m_Format.ExtendName);
  m_Format.AngleFormat = std::max(0, m_comboAngle.GetCurSel());
  m_Format.WriteHead = m_comboHead.GetCurSel() == 1 ? 1 : 0;
  CDialog::OnOK();
}
