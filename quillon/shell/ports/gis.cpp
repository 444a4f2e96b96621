// The map and feature dialogs the frame opens, each filled from what the
// frame hands its port; what a dialog chose (a feature, its vertices, the
// antenna) goes back only on OK.
#include "gis/EntityDlg.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_ExportDlg.h"
#include "gis/Entity_PositionReadout.h"
#include "gis/Entity_PromptDlg.h"
#include "gis/Entity_Position_LinePlaneDlg.h"
#include "gis/Entity_Position_PointDlg.h"
#include "gis/Entity_Position_SettingDlg.h"
#include "gis/Entity_SelectDlg.h"
#include "gis/Entity_ShowDlg.h"
#include "gis/MapManageDlg.h"
#include "shell/DialogPorts.h"

INT_PTR RunMapManageDlg(CMapManage& map, CoordinateSystem_Parameter par) {
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  dlg.SetSurveyDestinationEllipsoid(par.EllipsoidPar);
  dlg.SetSurveyProjection(par.ProjectPar);
  dlg.SetFourParameter(par.FourPar);
  dlg.SetSevenParameter(par.SevenPar);
  dlg.SetCorrectPar(par.CorrectPar);
  return dlg.DoModal();
}
INT_PTR RunEntityShowDlg(BOOL& changed) {
  CEntity_ShowDlg dlg;
  const INT_PTR result = dlg.DoModal();
  changed = dlg.m_bChanged;
  return result;
}
INT_PTR RunEntityPositionSettingDlg() {
  CEntity_Position_SettingDlg dlg;
  return dlg.DoModal();
}
INT_PTR RunEntityExportDlg(CString dataFolder) {
  CEntity_ExportDlg dlg;
  dlg.m_strDataFolder = dataFolder;
  return dlg.DoModal();
}
INT_PTR RunEntitySelectDlg(CMapManage& map) {
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map;
  return dlg.DoModal();
}

namespace {
// The dialog's list taken on OK: the old vertices it left out are freed.
void TakeVertices(CArray<PointGPSData*, PointGPSData*>& vertices, const CArray<PointGPSData*, PointGPSData*>& result) {
  CArray<PointGPSData*, PointGPSData*> kept;
  for (INT_PTR i = 0; i < result.GetSize(); ++i)
    if (result[i]) kept.Add(result[i]);
  entitypos::ReleaseReplacedVertices(vertices, kept);
  vertices.Copy(kept);
}
}  // namespace

INT_PTR RunEntityPositionPointDlg(CArray<PointGPSData*, PointGPSData*>& vertices, CPositionSmooth* smooth) {
  CEntity_Position_PointDlg dlg;
  dlg.m_pSmooth = smooth;
  dlg.m_arrPoint.Copy(vertices);
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) TakeVertices(vertices, dlg.m_arrPoint);
  return result;
}

INT_PTR RunEntityPositionLinePlaneDlg(const EntityIndexData& index, CArray<PointGPSData*, PointGPSData*>& vertices,
                                      CPositionSmooth* smooth, Config_Antenna& antenna) {
  CEntity_Position_LinePlaneDlg dlg;
  dlg.m_pSmooth = smooth;
  dlg.m_IndexData = index;
  dlg.m_arrPoint.Copy(vertices);
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return result;
  TakeVertices(vertices, dlg.m_arrPoint);
  antenna = dlg.m_AntennaPar;
  return result;
}

INT_PTR RunEntityDlg(CEntity*& chosen) {
  CEntityDlg dlg;
  const INT_PTR result = dlg.DoModal();
  chosen = result == IDOK ? dlg.m_pEntity : nullptr;
  return result;
}

INT_PTR RunEntityAttributeDlg(CEntity* feature, int updateMode, CPositionSmooth* smooth) {
  CEntity_AttributeDlg dlg;
  dlg.m_pEntity = feature;
  dlg.m_nMode = updateMode ? 1 : 0;
  dlg.m_pSmooth = smooth;
  return dlg.DoModal();
}

INT_PTR RunEntityPromptDlg(const CStringArray& texts) {
  CEntity_PromptDlg dlg;
  dlg.m_arrText.Copy(texts);
  return dlg.DoModal();
}

// Updating a stored feature is attribute entry in update mode, with no
// position to smooth.
INT_PTR RunEntityAttributeUpdateDlg(CEntity* feature) { return RunEntityAttributeDlg(feature, 1, nullptr); }
