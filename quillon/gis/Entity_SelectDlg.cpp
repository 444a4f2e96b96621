/*
 * Lists the map layers whose IsSelected is true, then the selected feature IDs of the chosen
 * layer, and for the chosen ID fills an attribute table and a coordinate table through ShowItem.
 * Picking a layer refills the item box, shows its first item and swaps the menu bar between a
 * plain bar and an edit bar. Stakeout hands the selected coordinate row to the frame's point
 * stakeout task. Update and delete act only on survey point and feature layers, through m_pEntity
 * or m_pPoint, which the dialog owns and frees in ReleaseLoaded.
 */
#include "gis/Entity_SelectDlg.h"

#include "cartwell/MapManage.h"
#include "gis/Entity.h"
#include "gis/EntityMapLayer.h"
#include "gis/PointMapLayer.h"
#include "project/PointManage.h"
#include "record/RecordShowEditDlg.h"
#include "res/FeatureDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Point.h"

namespace {
// Layer formats compared with GetMapItem().Format; only these two get the edit bar and are handled
// by OnUpdate and OnDelete.
constexpr int kSurveyPointLayer = 8;
constexpr int kFeatureLayer = 9;
constexpr DWORD kTableStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_TRACKSELECT;  // 0x38
constexpr int kPointStakeoutWork = 11;

// A stored code in the form the user picks it (the preset's key), and back:
// the first preset whose remark, or key, equals it.
CString PresetSwap(const CString& text, bool toKey) {
  // Without a frame there are no presets, so the text comes back unchanged, as it does when no
  // preset matches. With a preset whose remark is "A" and key is "K", PresetSwap("A", true) gives
  // "K" and PresetSwap("K", false) gives "A".
  if (!g_pMainFrame) return text;
  const CExtendRemarkList& presets = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < presets.GetCount(); ++i) {
    const ExtendRemarkItem item = presets.GetRemark(i);
    if ((toKey ? item.remark : item.key) == text) return toKey ? item.key : item.remark;
  }
  return text;
}

void Stop(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONSTOP); }

// Does nothing when there is no frame or view window, so delete and update still finish without a
// map to refresh.
void ToView(WPARAM argument, LPARAM action) {
  if (g_pMainFrame && g_pMainFrame->m_hWndView)
    ::SendMessage(g_pMainFrame->m_hWndView, WM_VIEW_COMMAND, argument, action);
}
}  // namespace

BEGIN_MESSAGE_MAP(CEntity_SelectDlg, CDialog)
  ON_CBN_SELCHANGE(1061, OnLayerChanged)
  ON_CBN_SELCHANGE(1001, OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, 1029, OnAttributeDoubleClick)
  ON_COMMAND(ID_ENTITY_SELECT_STAKEOUT, OnStakeout)
  ON_COMMAND(ID_ENTITY_SELECT_CLOSE, OnClose)
  ON_COMMAND(ID_ENTITY_SELECT_UPDATE, OnUpdate)
  ON_COMMAND(ID_ENTITY_SELECT_DELETE, OnDelete)
END_MESSAGE_MAP()

CEntity_SelectDlg::CEntity_SelectDlg(CWnd* parent) : CDialog(IDD_ENTITY_SELECT, parent) { RegisterFeatureDialogs(); }

CEntity_SelectDlg::~CEntity_SelectDlg() { ReleaseLoaded(); }

// The GPS record is reached through m_pPoint, so it is freed first; the null check guards that
// dereference.
void CEntity_SelectDlg::ReleaseLoaded() {
  delete m_pEntity;
  m_pEntity = nullptr;
  if (m_pPoint) delete m_pPoint->pGPSCoordinate;
  delete m_pPoint;
  m_pPoint = nullptr;
}

void CEntity_SelectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1061, m_comboLayer);
  DDX_Control(dx, 1001, m_comboItem);
  DDX_Control(dx, 1029, m_listAttribute);
  DDX_Control(dx, 1031, m_listCoordinate);
}

// Rejects the dialog when it has no map manager or when no layer has IsSelected true, since there
// would be nothing to query.
BOOL CEntity_SelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  if (!m_pMapManage) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_comboLayer.ResetContent();
  m_arrLayerIndex.RemoveAll();
  // Map layers and overlays share one numbering for m_arrLayerIndex: map layer i is stored as i
  // and overlay j as m + j, so with 3 map layers overlay 1 is stored as 4.
  const int m = static_cast<int>(m_pMapManage->m_MapLayerArray.GetSize());
  for (int i = 0; i < m; ++i) {
    CMapLayer* layer = m_pMapManage->m_MapLayerArray[i];
    if (!layer || !layer->IsSelected()) continue;
    m_comboLayer.AddString(layer->GetMapItem().LayerName);
    m_arrLayerIndex.Add(i);
  }
  for (int j = 0; j < m_pMapManage->m_OverlayLayerArray.GetSize(); ++j) {
    CMapLayer* layer = m_pMapManage->m_OverlayLayerArray[j];
    if (!layer || !layer->IsSelected()) continue;
    m_comboLayer.AddString(layer->GetMapItem().LayerName);
    m_arrLayerIndex.Add(m + j);
  }
  if (m_comboLayer.GetCount() == 0) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  for (CListCtrl* list : {&m_listAttribute, &m_listCoordinate}) {
    list->SetExtendedStyle(kTableStyle);
    list->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  }
  m_listAttribute.InsertColumn(0, u"名称", LVCFMT_LEFT, 200);
  m_listAttribute.InsertColumn(1, u"数值", LVCFMT_LEFT, 220);
  m_listCoordinate.InsertColumn(0, u"#", LVCFMT_LEFT, 60);
  m_listCoordinate.InsertColumn(1, u"北坐标(x)", LVCFMT_CENTER, 180);
  m_listCoordinate.InsertColumn(2, u"东坐标(y)", LVCFMT_CENTER, 180);
  m_listCoordinate.InsertColumn(3, u"高程(h)", LVCFMT_CENTER, 120);
  // If the bar can't be made, no layer is chosen and both tables stay empty.
  if (!CreateBar(IDR_MENU_ENTITY_SELECT)) return TRUE;
  m_comboLayer.SetCurSel(0);
  OnLayerChanged();
  return TRUE;
}

BOOL CEntity_SelectDlg::CreateBar(UINT menu) {
  // The previous bar is destroyed first so switching layers replaces the bar instead of adding a
  // second one.
  if (m_hWndMenuBar) {
    ::DestroyWindow(m_hWndMenuBar);
    m_hWndMenuBar = nullptr;
  }
  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = menu;
  if (!SHCreateMenuBar(&bar)) return FALSE;
  m_hWndMenuBar = bar.hwndMB;
  m_nMenuBar = menu;
  return TRUE;
}

CMapLayer* CEntity_SelectDlg::ChosenLayer() {
  const int sel = m_comboLayer.GetCurSel();
  // Reverses the numbering OnInitDialog stored: with 3 map layers, a stored 4 is past the map
  // layers and gives overlay 4 - 3 = 1.
  if (!m_pMapManage || sel < 0 || sel >= m_arrLayerIndex.GetSize()) return nullptr;
  const int index = m_arrLayerIndex[sel];
  const int m = static_cast<int>(m_pMapManage->m_MapLayerArray.GetSize());
  if (index < m) return m_pMapManage->m_MapLayerArray[index];
  if (index - m < m_pMapManage->m_OverlayLayerArray.GetSize()) return m_pMapManage->m_OverlayLayerArray[index - m];
  return nullptr;
}

void CEntity_SelectDlg::OnLayerChanged() {
  CMapLayer* layer = ChosenLayer();
  // A layer without a selection array returns before the item box is reset, so the box keeps its
  // previous entries.
  CArray<long, long>* ids = layer ? layer->GetSelectFIDArray() : nullptr;
  if (!ids) return;
  m_comboItem.ResetContent();
  for (INT_PTR i = 0; i < ids->GetSize(); ++i) {
    CString text;
    // Each entry is the feature ID as decimal text, in the order of the layer's selection array.
    text.Format(u"%d", static_cast<int>((*ids)[i]));
    m_comboItem.AddString(text);
  }
  if (m_comboItem.GetCount() > 0) m_comboItem.SetCurSel(0);
  // ShowItem runs before the bar is rebuilt, so the tables already show the first item when the
  // edit or plain bar appears.
  ShowItem();
  const int format = layer->GetMapItem().Format;
  CreateBar(format == kSurveyPointLayer || format == kFeatureLayer ? IDR_MENU_ENTITY_SELECT_EDIT
                                                                    : IDR_MENU_ENTITY_SELECT);
}

void CEntity_SelectDlg::OnItemChanged() { ShowItem(); }

void CEntity_SelectDlg::OnAttributeDoubleClick(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  const int row = m_listAttribute.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  CString text;
  // Shows the selected row's name and value in full, joined by a colon, in a message box.
  text.Format(u"%s:%s", m_listAttribute.GetItemText(row, 0), m_listAttribute.GetItemText(row, 1));
  MessageBox(text, u"Content", MB_OK | MB_ICONINFORMATION);
}

void CEntity_SelectDlg::OnStakeout() {
  // Requires an item, at least one coordinate row and a selected row, in that order; each missing
  // one stops with a message and the dialog stays open.
  if (m_comboItem.GetCurSel() < 0) return;
  if (m_listCoordinate.GetItemCount() == 0) {
    MessageBox(u"没有坐标点，不能进行放样！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int row = m_listCoordinate.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    MessageBox(u"请先选择坐标点！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Text that does not parse as a number also reads as 0, so a bad cell stakes out at 0 instead of
  // failing.
  PointData point;
  point.NAME = CString();
  // An empty cell reads as 0, as a shapefile row's height does.
  point.North = _wtof(m_listCoordinate.GetItemText(row, 1));
  point.East = _wtof(m_listCoordinate.GetItemText(row, 2));
  point.Height = _wtof(m_listCoordinate.GetItemText(row, 3));
  if (CMainFrame* frame = g_pMainFrame) {
    CStakeoutTask_Point& task = frame->m_PointStakeout;
    {
      // The point list is replaced under the drawing lock; SetTarget, recentring and the work type
      // change run after the lock is released.
      auto guard = CMapManage::LockDrawing();
      task.m_PointList.clear();
      task.m_PointList.push_back(point);
    }
    // The list holds only this point, so the target index is 1 - 1 = 0.
    task.SetTarget(point, static_cast<int>(task.m_PointList.size()) - 1);
    if (m_pMapManage) m_pMapManage->SetCenter(point.North, point.East, 1);
    frame->SetWorkType(kPointStakeoutWork, 0);
  }
  EndDialog(IDOK);
}

void CEntity_SelectDlg::OnUpdate() {
  CMapLayer* layer = ChosenLayer();
  if (!layer) return;
  const int format = layer->GetMapItem().Format;
  // A survey point edit needs the point's GPS record and the layer's point manager; without either
  // nothing happens.
  if (format == kSurveyPointLayer && m_pPoint) {
    if (!m_pPoint->pGPSCoordinate) return;
    CPointManage* manage = static_cast<CPointMapLayer*>(layer)->GetPointManage();
    if (!manage) return;
    // EndDialog only ends this dialog's modal loop once the handler returns; the edit dialog runs
    // inside the handler and m_pPoint stays in place meanwhile.
    EndDialog(IDOK);
    CRecordShowEditDlg edit;
    edit.m_Point = *m_pPoint;
    // The editor shows the preset key form of the code; after IDOK the code is turned back into
    // its stored remark form before it is written.
    edit.m_Point.CODE = PresetSwap(m_pPoint->CODE, true);
    edit.m_GPS = *m_pPoint->pGPSCoordinate;
    AntennaData model;
    // The antenna model is filled in only when the manager finds one for the record's instrument.
    if (manage->GetAntenna(edit.m_GPS.InstrumentID, model)) edit.m_AntennaModel = model;
    if (edit.DoModal() != IDOK) return;
    static_cast<PointData&>(*m_pPoint) = edit.m_Point;
    *m_pPoint->pGPSCoordinate = edit.m_GPS;
    m_pPoint->CODE = PresetSwap(m_pPoint->CODE, false);
    const GPSCoordinateData& record = *m_pPoint->pGPSCoordinate;
    // The antenna height is written first; if it fails, the point itself is not written and the
    // user sees one failure message.
    if (!manage->UpdateAntennaHeight(record.ID, record.Antenna) || !manage->UpdatePoint(*m_pPoint)) {
      Stop(this, u"修改坐标点失败！");
      return;
    }
    ToView(0, VIEW_LOAD_SURVEY);
    return;
  }
  // A feature goes to attribute entry with the loaded object; the dialog keeps ownership of it.
  if (format == kFeatureLayer && m_pEntity) {
    EndDialog(IDOK);
    RunEntityAttributeUpdateDlg(m_pEntity);
  }
}

void CEntity_SelectDlg::OnDelete() {
  CMapLayer* layer = ChosenLayer();
  if (!layer) return;
  const int format = layer->GetMapItem().Format;
  // Each branch asks for confirmation first; declining, or any failure, returns with the dialog
  // still open.
  if (format == kSurveyPointLayer && m_pPoint) {
    CString ask;
    ask.Format(u"确定删除坐标点%s?", m_pPoint->NAME);
    if (MessageBox(ask, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CPointManage* manage = static_cast<CPointMapLayer*>(layer)->GetPointManage();
    if (!manage) {
      Stop(this, u"不能获取数据源，坐标点删除失败！");
      return;
    }
    if (!manage->DeletePoint(m_pPoint->ID)) {
      Stop(this, u"坐标点删除失败！");
      return;
    }
    ToView(0, VIEW_LOAD_SURVEY);
  } else if (format == kFeatureLayer && m_pEntity) {
    CString ask;
    ask.Format(u"确定删除要素%s?", m_pEntity->m_Head.LabelValue1);
    if (MessageBox(ask, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Feature layers hand out a CPointManage as well, so features are deleted through the same
    // manager type as points.
    CPointManage* manage = static_cast<CEntityMapLayer*>(layer)->GetPointManage();
    if (!manage) {
      Stop(this, u"不能获取数据源，要素删除失败！");
      return;
    }
    if (!manage->DeleteEntity(m_pEntity->m_Head.EntityName, m_pEntity->m_Head.EntityID)) {
      Stop(this, u"要素删除失败！");
      return;
    }
    // The view drops the feature by its ID and then redraws, so it disappears from the map without
    // a full reload.
    ToView(static_cast<WPARAM>(m_pEntity->m_Head.EntityID), VIEW_ENTITY_REMOVE);
    ToView(0, VIEW_REDRAW);
  }
  // Reached after a successful delete, and also when the layer is of another format or nothing is
  // loaded.
  EndDialog(IDOK);
}

void CEntity_SelectDlg::OnClose() { EndDialog(IDCANCEL); }
