/*
 * Lists the configuration sets stored as ".set" files in the program's set folder. Each readable
 * file becomes one row showing its name and working mode, and the buttons act on the selected row.
 * m_Items and the list rows are filled in the same order, and a delete removes the same index from
 * both, so the index from SelectedRow addresses m_Items directly. The detail view borrows the
 * selected item's config. Delete removes the file before the row. OK passes the selected set to
 * ApplyConfigurationSet and closes.
 */
#include "receiver/DeviceModeSetDlg.h"

#include "receiver/ConfigurationSets.h"
#include "receiver/DeviceModeSetDetailDlg.h"
#include "receiver/GPSConfig.h"
#include "res/ShareDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceModeSetDlg, CDialog)
ON_BN_CLICKED(1002, OnDetail)
ON_BN_CLICKED(1045, OnDelete)
END_MESSAGE_MAP()

CDeviceModeSetDlg::CDeviceModeSetDlg(CWnd* parent) : CDeviceModeSetDlg(FrameShareContext(), parent) {}

CDeviceModeSetDlg::CDeviceModeSetDlg(const ShareContext& context, CWnd* parent)
    : CDialog(IDD_DEVICE_MODESET, parent), m_Context(context) {
  RegisterShareDialogs();
}

CDeviceModeSetDlg::~CDeviceModeSetDlg() = default;

void CDeviceModeSetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_list);
  DDX_Control(dx, IDOK, m_btnApply);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

// The folder is joined as is to the pattern and to each file name, so it is expected to end with a
// path separator. A missing folder yields an empty list.
std::vector<ConfigSetItem> CDeviceModeSetDlg::LoadSets(const CString& folder) {
  std::vector<ConfigSetItem> items;
  if (GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES) return items;
  CFileFind find;
  BOOL more = find.FindFile(folder + _T("*.set"));
  // FindNextFile must run before the current entry can be read. It returns FALSE on the last
  // entry, but that entry is still handled in this pass before the loop ends.
  while (more) {
    more = find.FindNextFile();
    if (find.IsDirectory() || find.IsDots()) continue;
    const CString file = find.GetFileName();
    if (file.GetLength() <= 3) continue;
    ConfigSetItem item;
    // Drops the last four characters, the ".set" the pattern matched: "Rover.set" gives "Rover".
    item.Name = file.Left(file.GetLength() - 4);
    item.Path = folder + file;
    item.Config = std::make_unique<CGPSConfig>();
    // A file that fails to read is skipped, and its freshly made config is destroyed along with
    // the item.
    if (!item.Config->Read(item.Path)) continue;
    items.push_back(std::move(item));
  }
  return items;
}

BOOL CDeviceModeSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnApply.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                          LVS_EX_HEADERDRAGDROP);
  // Images one pixel wide give the rows the screen's row height.
  m_RowHeight.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_list.SetImageList(&m_RowHeight, LVSIL_SMALL);
  m_list.InsertColumn(0, _T("名称"), LVCFMT_CENTER, 165 * g_ScreenMetrics[1]);
  m_list.InsertColumn(1, _T("模式"), LVCFMT_RIGHT, 60 * g_ScreenMetrics[1]);

  m_Items = LoadSets(ConfigSetFolder(m_Context.programFolder));
  m_list.DeleteAllItems();
  for (const ConfigSetItem& item : m_Items) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), item.Name);
    const int mode = item.Config->GetWorkingMode().Mode;
    // Mode 0 is shown as static, 1 as base station, and any other value as rover.
    m_list.SetItemText(row, 1, mode == 0 ? _T("静态") : mode == 1 ? _T("基站") : _T("移动站"));
  }
  if (!m_Items.empty()) {
    m_list.EnsureVisible(0, FALSE);
    m_list.SetFocus();
  }
  // Returning FALSE keeps the focus given to the list above instead of moving it to the dialog's
  // default control.
  return FALSE;
}

int CDeviceModeSetDlg::SelectedRow() const {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (!pos) return -1;
  const int row = m_list.GetNextSelectedItem(pos);
  // An index beyond m_Items counts as no selection, so a caller can index m_Items whenever the
  // result is not negative.
  return row >= 0 && row < static_cast<int>(m_Items.size()) ? row : -1;
}

void CDeviceModeSetDlg::OnDetail() {
  const int row = SelectedRow();
  if (row < 0) return;
  CDeviceModeSetDetailDlg detail(this);
  // The pointer stays valid for the whole modal run, because m_Items does not change until DoModal
  // returns.
  detail.m_pConfig = m_Items[static_cast<size_t>(row)].Config.get();
  detail.DoModal();
}

void CDeviceModeSetDlg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  // When the file cannot be deleted, both the row and the item stay.
  if (!DeleteFile(m_Items[static_cast<size_t>(row)].Path)) return;
  m_Items.erase(m_Items.begin() + row);
  m_list.DeleteItem(row);
}

void CDeviceModeSetDlg::OnOK() {
  const int row = SelectedRow();
  if (row < 0) return;
  // Without both the manage and the config links the set is not applied, but the dialog still
  // closes.
  if (m_Context.manage && m_Context.config)
    ApplyConfigurationSet(*m_Context.manage, *m_Context.config, *m_Items[static_cast<size_t>(row)].Config, this);
  // Closed whatever the sending gave.
  EndDialog(IDOK);
}
