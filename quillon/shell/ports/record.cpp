// The recording dialogs the frame opens.
#include "record/LaserRangerConfig.h"
#include "record/LaserRangerSettingDlg.h"
#include "record/RecordPositionDlg.h"
#include "record/RecordPositionOffsetDlg.h"
#include "record/RecordSettingDlg.h"
#include "record/RecordElectricSavePtDHDlg.h"
#include "record/RecordElectricSavePtSW.h"
#include "record/RecordShowDlg.h"
#include "record/RecordShowElectricDlg.h"
#include "record/WorkElectricSurveySetDlg.h"
#include "record/Work_Electric_J_Point_LibDlg.h"
#include "project/Project.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

INT_PTR RunRecordSettingDlg() {
  CRecordSettingDlg dlg;
  return dlg.DoModal();
}

// The laser ranger settings live in the frame's config object; they are read into the dialog and
// stored back through SetLaserRangerPar only on IDOK.
INT_PTR RunLaserRangerSettingDlg() {
  CLaserRangerConfig& config = g_pMainFrame->m_LaserRangerConfig;
  CLaserRangerSettingDlg dlg;
  dlg.m_LaserRangerPar = config.GetLaserRangerPar();
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) config.SetLaserRangerPar(dlg.m_LaserRangerPar);
  return result;
}

// The request carries both inputs and outputs. A negative PointKind leaves the smoother's point
// kind unchanged, and on any result other than IDOK the request is returned untouched.
INT_PTR RunRecordPositionDlg(RecordPositionRequest& request) {
  CRecordPositionDlg dlg;
  dlg.m_LastFix = request.Fix;
  dlg.m_Antenna = request.Antenna;
  dlg.m_Smooth.SetStoreCondition(request.Condition);
  if (request.PointKind >= 0) dlg.m_Smooth.SetPointKind(request.PointKind);
  dlg.m_strName = request.Name;
  dlg.m_strCode = request.Code;
  dlg.m_bAutoName = request.AutoName ? 1 : 0;
  dlg.m_bHideNameCode = request.HideNameCode ? 1 : 0;
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return result;
  request.Average = dlg.m_Smooth.GetAveragePosition();
  // Epochs is emptied before the smoother's epochs are appended in order. For example, five
  // collected epochs leave Epochs holding indexes 0 to 4, with none left over from an earlier
  // call.
  request.Epochs.RemoveAll();
  for (int i = 0; i < dlg.m_Smooth.GetCount(); ++i) request.Epochs.Add(dlg.m_Smooth.GetEpoch(i));
  request.Name = dlg.m_strName;
  request.Code = dlg.m_strCode;
  // Antenna is copied back because the dialog may change it; the fix and store condition are input
  // only.
  request.Antenna = dlg.m_Antenna;
  return result;
}

// modified is set whatever the result and folded to TRUE or FALSE, so edits made before a cancel
// are still reported.
INT_PTR RunRecordShowDlg(BOOL& modified) {
  CRecordShowDlg dlg;
  const INT_PTR result = dlg.DoModal();
  modified = dlg.m_bModified ? TRUE : FALSE;
  return result;
}

// The dialog is not seeded from point; point is replaced by the dialog's point only on IDOK.
INT_PTR RunRecordPositionOffsetDlg(PointData& point) {
  CRecordPositionOffsetDlg dlg;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) point = dlg.m_Point;
  return result;
}

// The start point and its name both go into the dialog, and only the computed point comes back, on
// IDOK.
INT_PTR RunRecordPositionLineOffsetDlg(const SurveyCoord& start, PointData& point) {
  CRecordPositionLineOffsetDlg dlg;
  dlg.m_StartPoint = start;
  dlg.m_strStartName = start.Name;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) point = dlg.m_Point;
  return result;
}

// The library folder is the current project's data path read from the frame, and corners is
// replaced by the dialog's list only on IDOK.
INT_PTR RunWorkElectricJPointLibDlg(CArray<SurveyCoord, const SurveyCoord&>& corners) {
  CWork_Electric_J_Point_LibDlg dlg;
  dlg.m_strFolder = g_pMainFrame->m_Project.GetDataPath();
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) corners.Copy(dlg.m_Result);
  return result;
}

// recordForm and option are seeded together and written back together only on IDOK.
INT_PTR RunWorkElectricSurveySetDlg(int& recordForm, Stakeout_Option& option) {
  CWorkElectricSurveySetDlg dlg;
  dlg.m_nRecordForm = recordForm;
  dlg.m_Option = option;
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return result;
  recordForm = dlg.m_nRecordForm;
  option = dlg.m_Option;
  return result;
}

INT_PTR RunRecordShowDHDlg() {
  CRecordShowDHDlg dlg;
  return dlg.DoModal();
}

INT_PTR RunRecordShowSWDlg() {
  CRecordShowSWDlg dlg;
  return dlg.DoModal();
}

// name and graveText are input only, and record is filled from the dialog's data on IDOK.
INT_PTR RunRecordElectricSavePtSW(CString name, CString graveText, ElectricDataSW& record) {
  CRecordElectricSavePtSW dlg;
  dlg.m_strName = name;
  dlg.m_strGraveText = graveText;
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) record = dlg.m_Data;
  return result;
}

// LastNames goes in and comes back, so the dialog can extend the list. Azimuth and Position are
// input only, and on OK the record, names, code, type and index are all copied out.
INT_PTR RunRecordElectricSavePtDHDlg(ElectricDHStoreRequest& request) {
  CRecordElectricSavePtDHDlg dlg;
  dlg.m_LastPointName = request.LastNames;
  dlg.m_dAzimuth = request.Azimuth;
  dlg.m_CurrentPos = request.Position;
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return result;
  request.Record = dlg.m_Data;
  request.LastNames = dlg.m_LastPointName;
  request.Name = dlg.m_strName;
  request.Code = dlg.m_strCode;
  request.Type = dlg.m_nType;
  request.Index = dlg.m_nIndex;
  return result;
}
