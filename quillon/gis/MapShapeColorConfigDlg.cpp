/*
 * Lets the user colour a shapefile's areas by one attribute field and change each value's colour.
 * OnInitDialog reads the field names under the drawing lock and selects the configured field. Fill
 * starts a worker thread that switches the configuration to the chosen field and copies its
 * value/colour pairs. The worker posts them back as kFilled, and OnFilled fills the list. While
 * m_bBusy is set, the inputs are disabled, the timer animates the bar, and the field change,
 * double tap, OK and Cancel handlers do nothing. Join runs on every path that starts a new worker
 * or ends the dialog, so no worker outlives the object.
 */
#include "gis/MapShapeColorConfigDlg.h"

#include <memory>
#include <vector>

#include "cartwell/MapManage.h"
#include "cartwell/ShapeConfigFillColor.h"
#include "platform/ColorDialog.h"
#include "res/MapLayerDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

namespace {
// Timer id for the busy animation. It is compared in OnTimer so other timers still reach the base
// class.
constexpr UINT_PTR kBusyTimer = 500;
// The worker's rows, handed to the dialog's thread.
constexpr UINT kFilled = WM_APP + 148;
using Rows = std::vector<FiledColor>;
}  // namespace

BEGIN_MESSAGE_MAP(CMapShapeColorConfigDlg, CDialog)
ON_CBN_SELCHANGE(1023, OnFieldChange)
ON_NOTIFY(NM_DBLCLK, 1024, OnListDoubleTap)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(kFilled, OnFilled)
END_MESSAGE_MAP()

CMapShapeColorConfigDlg::CMapShapeColorConfigDlg(CWnd* parent) : CDialog(IDD_MAP_SHAPE_COLOR_CONFIG, parent) {
  RegisterMapLayerDialogs();
}

CMapShapeColorConfigDlg::~CMapShapeColorConfigDlg() { Join(); }

void CMapShapeColorConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1024, m_ListColor);
  DDX_Control(dx, 1023, m_ComboField);
  DDX_Control(dx, 1190, m_Progress);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CMapShapeColorConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  CStringArray names;
  BOOL read = FALSE;
  if (m_pFillColor) {
    auto hold = CMapManage::LockDrawing();
    read = m_pFillColor->GetFiledArray(names);
  }
  if (!read) {
    // Without field names there is nothing to show, so the dialog ends as cancelled before the
    // list is set up.
    MessageBox(u"获取颜色配置信息失败!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_ListColor.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT);
  m_ListColor.InsertColumn(0, u"字段值", LVCFMT_LEFT, 225);
  m_ListColor.InsertColumn(1, u"字段颜色", LVCFMT_LEFT, 200);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_ComboField.AddString(names[i]);
  // The combo index is the configuration's field index plus one, so a configured index of -1
  // selects entry 0. Cancel maps it back with minus one.
  m_nInitialIndex = m_pFillColor->GetConfigFiledIndex() + 1;
  m_ComboField.SetCurSel(m_nInitialIndex);
  Fill();
  // Ticks every 400 ms. With the 0..10 range and step 1, the bar cycles through positions 1 to 9.
  SetTimer(kBusyTimer, 400, nullptr);
  m_Progress.SetRange32(0, 10);
  return TRUE;
}

void CMapShapeColorConfigDlg::EnableInput(BOOL enable) {
  m_ComboField.EnableWindow(enable);
  m_ListColor.EnableWindow(enable);
  m_btnOK.EnableWindow(enable);
  m_btnCancel.EnableWindow(enable);
}

void CMapShapeColorConfigDlg::Join() {
  if (m_Worker.joinable()) m_Worker.join();
}

void CMapShapeColorConfigDlg::Fill() {
  // The list is emptied first, so an invalid selection leaves it empty rather than showing the
  // previous field's rows.
  m_ListColor.DeleteAllItems();
  const int sel = m_ComboField.GetCurSel();
  if (sel < 0 || sel >= m_ComboField.GetCount()) return;
  // A worker that has already posted its rows may still be joinable. std::thread cannot be
  // assigned over a joinable thread.
  Join();
  // Nothing can start a second fill or leave the dialog before this one ends.
  m_Progress.SetStep(1);
  m_Progress.SetPos(1);
  m_Progress.ShowWindow(SW_SHOW);
  m_bBusy = TRUE;
  EnableInput(FALSE);
  CShapeConfigFillColor* config = m_pFillColor;
  const HWND dialog = GetSafeHwnd();
  // The worker captures only the configuration pointer, the window handle and the selection by
  // value. It never touches the dialog object, and it talks back only through PostMessage.
  m_Worker = std::thread([config, dialog, sel] {
    auto rows = std::make_unique<Rows>();
    {
      // The drawing pass reads the same configuration.
      auto hold = CMapManage::LockDrawing();
      // Combo entry sel stands for configuration field sel - 1. Entry 0 therefore sets -1.
      config->SetConfigFiledIndex(sel - 1);
      const int count = config->GetFiledColorCount();
      for (int i = 0; i < count; ++i) rows->push_back(config->GetFiledColor(i));
    }
    // If the post fails, for example because the window is gone, rows still owns the vector and
    // frees it when the lambda returns.
    if (!::PostMessage(dialog, kFilled, 0, reinterpret_cast<LPARAM>(rows.get()))) return;
    rows.release();  // the dialog's thread owns it now
  });
}

LRESULT CMapShapeColorConfigDlg::OnFilled(WPARAM, LPARAM lParam) {
  // Takes back the worker's allocation, so the vector is freed when this handler returns.
  std::unique_ptr<Rows> rows(reinterpret_cast<Rows*>(lParam));
  // The worker has nothing left to do after its post, so this join returns at once. It leaves
  // m_Worker ready for the next Fill.
  Join();
  for (const FiledColor& pair : *rows) {
    const int row = m_ListColor.InsertItem(m_ListColor.GetItemCount(), pair.Filed);
    // The row's colour is kept as the item's data. OnListDoubleTap replaces it there after a
    // change.
    m_ListColor.SetItemData(row, static_cast<DWORD_PTR>(static_cast<COLORREF>(pair.Color)));
  }
  EnableInput(TRUE);
  m_Progress.ShowWindow(SW_HIDE);
  m_bBusy = FALSE;
  return 0;
}

void CMapShapeColorConfigDlg::OnFieldChange() {
  if (!m_bBusy) Fill();
}

void CMapShapeColorConfigDlg::OnTimer(UINT_PTR id) {
  if (id != kBusyTimer) {
    CDialog::OnTimer(id);
    return;
  }
  if (!m_bBusy) return;
  m_Progress.StepIt();
  // StepIt moves 9 to 10, which wraps back to 1, keeping the bar moving while the worker runs.
  if (m_Progress.GetPos() > 9) m_Progress.SetPos(1);
}

void CMapShapeColorConfigDlg::OnListDoubleTap(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_bBusy) return;  // the worker is reading the configuration
  POSITION pos = m_ListColor.GetFirstSelectedItemPosition();
  if (!pos) return;
  // List rows were inserted in the configuration's order, so the row index is also the index
  // passed to SetFiledColor.
  const int row = m_ListColor.GetNextSelectedItem(pos);
  CHOOSECOLOR cc;
  cc.hwndOwner = GetSafeHwnd();
  cc.lpCustColors = CColorDialog::GetSavedCustomColors();
  cc.Flags = CC_ANYCOLOR;
  if (!ChooseColor(&cc)) return;
  BOOL stored = FALSE;
  {
    auto hold = CMapManage::LockDrawing();
    stored = m_pFillColor->SetFiledColor(row, static_cast<long>(cc.rgbResult));
  }
  if (!stored) return;  // the configuration has told the user
  m_ListColor.SetItemData(row, static_cast<DWORD_PTR>(cc.rgbResult));
  m_ListColor.RedrawItems(row, row);
  // A change under another field is already flagged by OnOK, because the field itself differs from
  // the initial one.
  if (m_ComboField.GetCurSel() == m_nInitialIndex) m_bChanged = TRUE;
}

void CMapShapeColorConfigDlg::OnOK() {
  if (m_bBusy) return;
  // Choosing a different field counts as a change even if no colour was edited.
  if (m_ComboField.GetCurSel() != m_nInitialIndex) m_bChanged = TRUE;
  EndDialog(IDOK);
}

void CMapShapeColorConfigDlg::OnCancel() {
  if (m_bBusy) return;
  // Cancel puts the configuration back on the field it had at opening. Colours stored by
  // SetFiledColor are not touched here.
  if (m_pFillColor && m_ComboField.GetCurSel() != m_nInitialIndex) {
    auto hold = CMapManage::LockDrawing();
    m_pFillColor->SetConfigFiledIndex(m_nInitialIndex - 1);
  }
  EndDialog(IDCANCEL);
}

void CMapShapeColorConfigDlg::OnDestroy() {
  // Waits for any running worker before the window is destroyed.
  Join();
  CDialog::OnDestroy();
}
