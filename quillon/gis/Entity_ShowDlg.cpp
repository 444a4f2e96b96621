/*
 * Lists every row of the data file's feature index with its measures, and opens, re-enters or
 * deletes the feature on the selected row. Each action loads the feature by the name and ID cells
 * of that row through the manager from Manage, the dialog's own or the frame's. Detail passes a
 * loaded feature to CEntity_Show_DetailDlg, which lists its attributes and can open the vertex
 * list; the feature is freed when detail closes. Update and delete rewrite or remove the row in
 * place and set m_bChanged.
 */
#include "gis/Entity_ShowDlg.h"

#include <memory>

#include "gis/Entity.h"
#include "gis/Entity_PointsDlg.h"
#include "project/PointManage.h"
#include "res/FeatureDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {
// Column indices in insertion order; OnInitDialog adds COL_ID to COL_MU as COL_ID + i for i from 0
// to 6.
enum Column { COL_NUMBER, COL_ID, COL_NAME, COL_LABEL1, COL_LABEL2, COL_PERIMETER, COL_AREA, COL_MU };
constexpr DWORD kListStyle = LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT;
// 1000 square metres give 1000 * 0.0015 = 1.5, written as "1.50000".
constexpr double kMuPerSquareMetre = 0.0015;

CString Fmt(const char16_t* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_ShowDlg, CDialog)
  ON_BN_CLICKED(1002, OnDetail)
  ON_BN_CLICKED(1014, OnUpdate)
  ON_BN_CLICKED(1045, OnDelete)
  ON_NOTIFY(NM_DBLCLK, 1031, OnDoubleClick)
END_MESSAGE_MAP()

CEntity_ShowDlg::CEntity_ShowDlg(CWnd* parent) : CDialog(IDD_ENTITY_SHOW, parent) { RegisterFeatureDialogs(); }

void CEntity_ShowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1031, m_listEntity);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

// The dialog's own manager wins; otherwise the frame's, and null when there is no frame, which
// makes every action a no-op.
CPointManage* CEntity_ShowDlg::Manage() const {
  if (m_pPointManage) return m_pPointManage;
  return g_pMainFrame ? &g_pMainFrame->m_PointManage : nullptr;
}

BOOL CEntity_ShowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_imageList.Create(IDB_ENTITY_TYPES, 16, 1, RGB(255, 255, 255));
  m_listEntity.SetExtendedStyle(kListStyle);
  m_listEntity.SetImageList(&m_imageList, LVSIL_SMALL);
  // All column widths scale with g_ScreenMetrics[1].
  const int f = g_ScreenMetrics[1];
  m_listEntity.InsertColumn(COL_NUMBER, u"#", LVCFMT_LEFT, 30 * f);
  const char16_t* const titles[] = {u"ID", u"名称", u"标签1", u"标签2", u"周长", u"面积", u"亩"};
  for (int i = 0; i < 7; ++i) m_listEntity.InsertColumn(COL_ID + i, titles[i], LVCFMT_LEFT, 110 * f);

  CPointManage* manage = Manage();
  // A missing manager or a failed index load leaves only the headers.
  if (!manage || !manage->LoadEntityIndex()) return TRUE;
  const auto& index = manage->m_EntityIndexList;
  m_listEntity.SetRedraw(FALSE);
  for (INT_PTR i = 0; i < index.GetSize(); ++i) {
    const EntityIndexData& head = index[i];
    const int row = static_cast<int>(i);
    CString number, id;
    number.Format(u"%d", row + 1);
    id.Format(u"%ld", static_cast<long>(head.EntityID));
    // The feature type doubles as the row's image index in IDB_ENTITY_TYPES; row numbers start at
    // 1.
    m_listEntity.InsertItem(row, number, head.Type);
    m_listEntity.SetItemText(row, COL_ID, id);
    m_listEntity.SetItemText(row, COL_NAME, head.EntityName);
    WriteMeasures(row, head);
  }
  m_listEntity.SetRedraw(TRUE);
  return TRUE;
}

void CEntity_ShowDlg::WriteMeasures(int row, const EntityIndexData& head) {
  m_listEntity.SetItemText(row, COL_LABEL1, head.LabelValue1);
  m_listEntity.SetItemText(row, COL_LABEL2, head.LabelValue2);
  // Perimeter is shown for types 1 and 2, area and mu only for type 2; other types get empty
  // cells.
  const bool lineOrArea = head.Type == 1 || head.Type == 2;
  const bool area = head.Type == 2;
  m_listEntity.SetItemText(row, COL_PERIMETER, lineOrArea ? Fmt(u"%.3f", head.Perimeter) : CString());
  m_listEntity.SetItemText(row, COL_AREA, area ? Fmt(u"%.3f", head.Area) : CString());
  m_listEntity.SetItemText(row, COL_MU, area ? Fmt(u"%.5f", head.Area * kMuPerSquareMetre) : CString());
}

int CEntity_ShowDlg::FirstSelected() const { return m_listEntity.GetNextItem(-1, LVNI_SELECTED); }

CEntity* CEntity_ShowDlg::LoadSelected(int& row) {
  row = FirstSelected();
  CPointManage* manage = Manage();
  if (row < 0 || !manage) return nullptr;
  // The ID is read back from its cell text; the row index is set even when no feature is loaded.
  const long id = _wtol(m_listEntity.GetItemText(row, COL_ID));
  return manage->LoadEntityAttributes(m_listEntity.GetItemText(row, COL_NAME), id);
}

void CEntity_ShowDlg::OnDetail() {
  int row = -1;
  // The detail dialog only borrows the feature, so it is freed here after DoModal returns.
  std::unique_ptr<CEntity> feature(LoadSelected(row));
  if (!feature) return;
  CEntity_Show_DetailDlg detail(this);
  detail.m_pEntity = feature.get();
  detail.DoModal();
}

void CEntity_ShowDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  OnDetail();
  if (result) *result = 0;
}

void CEntity_ShowDlg::OnUpdate() {
  int row = -1;
  std::unique_ptr<CEntity> feature(LoadSelected(row));
  if (!feature) return;
  RunEntityAttributeUpdateDlg(feature.get());
  // Whatever attribute entry ended with, the row shows the feature as it is now.
  feature->UpdateLabelValues();
  // A loaded feature's head carries no measures: they come from its vertices,
  // as storing the feature computes them.
  feature->m_Head.Perimeter = feature->GetLength();
  feature->m_Head.Area = feature->GetArea();
  WriteMeasures(row, feature->m_Head);
  // Set whether or not attribute entry was confirmed, since the row is rewritten either way.
  m_bChanged = TRUE;
}

void CEntity_ShowDlg::OnDelete() {
  const int row = FirstSelected();
  CPointManage* manage = Manage();
  if (row < 0 || !manage) return;
  const CString idText = m_listEntity.GetItemText(row, COL_ID);
  const CString name = m_listEntity.GetItemText(row, COL_NAME);
  const long id = _wtol(idText);
  // The row is removed only after the manager deletes the feature, so a failure leaves the list
  // unchanged.
  if (!manage->DeleteEntity(name, id)) {
    CString text;
    text.Format(u"删除%s[%s]失败！", name, idText);
    MessageBox(text, u"Warning", MB_OK | MB_ICONSTOP);
    return;
  }
  m_listEntity.DeleteItem(row);
  m_bChanged = TRUE;
  if (g_pMainFrame && g_pMainFrame->m_hWndView)
    ::SendMessage(g_pMainFrame->m_hWndView, WM_VIEW_COMMAND, static_cast<WPARAM>(id), VIEW_ENTITY_REMOVE);
}

BEGIN_MESSAGE_MAP(CEntity_Show_DetailDlg, CDialog)
  ON_COMMAND(ID_ENTITY_DETAIL_POSITION, OnPosition)
  ON_COMMAND(ID_ENTITY_DETAIL_CLOSE, OnClose)
END_MESSAGE_MAP()

CEntity_Show_DetailDlg::CEntity_Show_DetailDlg(CWnd* parent) : CDialog(IDD_ENTITY_SHOW_DETAIL, parent) {
  RegisterFeatureDialogs();
}

void CEntity_Show_DetailDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_listAttribute);
}

BOOL CEntity_Show_DetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A detail dialog opened without a feature closes at once.
  if (!m_pEntity) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  m_imageList.Create(IDB_ATTRIBUTE_TYPES, 16, 1, RGB(255, 255, 255));
  m_listAttribute.SetExtendedStyle(kListStyle);
  m_listAttribute.SetImageList(&m_imageList, LVSIL_SMALL);
  const int f = g_ScreenMetrics[1];
  m_listAttribute.InsertColumn(0, u"#", LVCFMT_LEFT, 30 * f);
  m_listAttribute.InsertColumn(1, u"名称", LVCFMT_LEFT, 110 * f);
  m_listAttribute.InsertColumn(2, u"内容", LVCFMT_LEFT, 110 * f);
  int row = 0;
  for (INT_PTR i = 0; i < m_pEntity->m_Attributes.GetSize(); ++i) {
    const CEntityAttribute* a = m_pEntity->m_Attributes[i];
    if (!a) continue;
    CString number;
    // The number is the attribute's position, so when the second attribute is null the rows read 1
    // and 3.
    number.Format(u"%d", static_cast<int>(i + 1));
    m_listAttribute.InsertItem(row, number, a->GetType());
    m_listAttribute.SetItemText(row, 1, a->GetName());
    m_listAttribute.SetItemText(row, 2, a->GetValue());
    ++row;
  }
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_ENTITY_SHOW_DETAIL;
  if (!SHCreateMenuBar(&bar)) return FALSE;
  m_hWndMenuBar = bar.hwndMB;
  return TRUE;
}

// The vertex list borrows the same feature, which stays valid while this dialog runs.
void CEntity_Show_DetailDlg::OnPosition() {
  CEntity_PointsDlg points(this);
  points.m_pEntity = m_pEntity;
  points.DoModal();
}

void CEntity_Show_DetailDlg::OnClose() { EndDialog(IDCANCEL); }
