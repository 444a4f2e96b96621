// Feature collection from the frame: a feature is started from the feature
// menu, waits in the frame with the soft-key bar 202 while its vertices are
// measured, and is positioned, handed back to its attributes or stored from
// that bar.
#include <cstdint>

#include "gis/Entity.h"
#include "gis/EntityDictionary.h"
#include "gis/EntityStore.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "record/PositionSmooth.h"
#include "res/ShellResources.h"
#include "shell/DialogPorts.h"
#include "shell/InfoBarEntitySaveDlg.h"
#include "shell/MainFrame.h"

namespace {

// The bar 202 is the soft-key bar in front.
bool FeatureBarOnTop(const CMainFrame& f) {
  const INT_PTR n = f.m_arrMenuBar.GetSize();
  return n > 0 && f.m_arrMenuBar[n - 1].nMenuId == IDR_MENU_FEATURE_MAP;
}

void EntityNew() {
  CEntity* chosen = nullptr;
  if (RunEntityDlg(chosen) != IDOK || !chosen) return;
  RunEntityAttributeDlg(chosen, 0, nullptr);
}

void EntityCollect(CMainFrame& f, UINT id) {
  CEntityDictionary* dictionary = f.m_PointManage.GetDictionary();
  if (!dictionary) {
    ::MessageBox(f.GetSafeHwnd(), _T("数据字典为空，无法采集！"), _T("Warning"), MB_OK | MB_ICONSTOP);
    return;
  }
  const INT_PTR kind = static_cast<INT_PTR>(id) - ID_COLLECT_POINT_FEATURE;
  if (kind < 0 || kind >= dictionary->m_Entities.GetSize()) return;
  CEntity* type = dictionary->m_Entities[kind];
  if (!type) return;
  // Only the list: the vertices it held went to the data file with the
  // feature stored before.
  type->m_Vertices.RemoveAll();
  RunEntityAttributeDlg(type, 0, nullptr);
}

void EntityPosition(CMainFrame& f) {
  CEntity* feature = f.m_pCollectEntity;
  if (!feature) return;
  CArray<PointGPSData*, PointGPSData*> vertices;
  for (INT_PTR i = 0; i < feature->m_Vertices.GetSize(); ++i)
    if (feature->m_Vertices[i]) vertices.Add(feature->m_Vertices[i]);
  // The dialog averages its own fixes meanwhile: the frame's collection of
  // vertices pauses.
  CPositionSmooth* smooth = f.m_pCollectSmooth;
  f.m_pCollectSmooth = nullptr;
  INT_PTR result;
  if (feature->m_Head.Type == 0) {
    result = RunEntityPositionPointDlg(vertices, smooth);
  } else {
    Config_Antenna antenna = f.m_GPSConfig.GetAntenna();
    result = RunEntityPositionLinePlaneDlg(feature->m_Head, vertices, smooth, antenna);
    if (result == IDOK) f.m_GPSConfig.SetAntenna(antenna);
  }
  f.m_pCollectSmooth = smooth;
  if (result == IDOK) feature->m_Vertices.Copy(vertices);
}

void EntityReturn(CMainFrame& f) {
  CEntity* feature = f.m_pCollectEntity;
  if (!feature) return;
  CPositionSmooth* smooth = f.m_pCollectSmooth;
  // The bar 202 goes with the hand-over; attribute entry pushes it again
  // when it hands the feature back to the map.
  if (FeatureBarOnTop(f)) f.RemoveMenuBar();
  f.m_pCollectEntity = nullptr;
  f.m_pCollectSmooth = nullptr;
  RunEntityAttributeDlg(feature, feature->m_nUpdateMode ? 1 : 0, smooth);
}

void EndEntityCollect(CMainFrame& f) {
  f.m_pCollectEntity = nullptr;
  // The averager was the frame's since the hand-over.
  delete f.m_pCollectSmooth;
  f.m_pCollectSmooth = nullptr;
  if (FeatureBarOnTop(f)) f.RemoveMenuBar();
  if (f.m_wndEntitySaveBar.GetSafeHwnd() && f.m_wndEntitySaveBar.IsWindowVisible())
    f.ShowControlBar(&f.m_wndEntitySaveBar, FALSE, FALSE);
}

void EntitySave(CMainFrame& f) {
  CEntity* feature = f.m_pCollectEntity;
  if (!feature) {
    ::MessageBox(f.GetSafeHwnd(), _T("要素为空，不能存储！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (feature->m_Vertices.GetSize() == 0 &&
      ::MessageBox(f.GetSafeHwnd(), _T("要素位置没有采集，是否继续等待？"), _T("Warning"),
                   MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
    return;
  if (feature->m_PromptTexts.GetSize() > 0) {
    CStringArray texts;
    texts.Copy(feature->m_PromptTexts);
    feature->m_PromptTexts.RemoveAll();
    if (RunEntityPromptDlg(texts) == IDOK) {
      // Back to the attributes to complete them; the bars are the
      // attribute entry's to set from here.
      EntityReturn(f);
      if (!f.m_pCollectEntity && f.m_wndEntitySaveBar.GetSafeHwnd() && f.m_wndEntitySaveBar.IsWindowVisible())
        f.ShowControlBar(&f.m_wndEntitySaveBar, FALSE, FALSE);
      return;
    }
  }
  // A feature the file did not take stays pending, undrawn, with its bar:
  // the surveyor can store it again.
  if (feature->m_nUpdateMode) {
    if (!f.m_PointManage.UpdateEntity(feature)) {
      ::MessageBox(f.GetSafeHwnd(), _T("更新要素错误，请检查！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // The map redraws the stored feature in place; adding it would show it
    // twice.
    if (f.m_hWndView)
      ::SendMessage(f.m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(feature), VIEW_ENTITY_UPDATE);
  } else {
    // A feature stored earlier in the same second keeps its number.
    feature->m_Head.EntityID = static_cast<std::int32_t>(NewEntityID(f.m_PointManage));
    if (!f.m_PointManage.AddEntity(feature)) {
      ::MessageBox(f.GetSafeHwnd(), _T("增加要素错误，请检查！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (f.m_hWndView)
      ::SendMessage(f.m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(feature), VIEW_ENTITY_ADD);
  }
  EndEntityCollect(f);
}

}  // namespace

void CMainFrame::OnFeatureCommand(UINT id) {
  switch (id) {
    case ID_FEATURE_NEW:
      EntityNew();
      break;
    case ID_FEATURE_LOOK_OVER: {
      BOOL changed = FALSE;
      RunEntityShowDlg(changed);
      if (changed && m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, 0, VIEW_REDRAW);
      break;
    }
    case ID_COLLECT_POINT_FEATURE:
    case ID_COLLECT_LINE_FEATURE:
    case ID_COLLECT_PLANE_FEATURE:
      EntityCollect(*this, id);
      break;
    case ID_FEATURE_SETTING:
      RunEntityPositionSettingDlg();
      break;
    case ID_FEATURE_POSITION:
      EntityPosition(*this);
      break;
    case ID_FEATURE_RETURN:
      EntityReturn(*this);
      break;
    case ID_FEATURE_FINISH:
      EntitySave(*this);
      break;
    default:
      break;
  }
}
