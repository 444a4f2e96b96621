// The curve stakeout's point list (dialog 30224): choose the curve, add pegs
// on it, delete and export points, and pick the point to stake. The view
// sets the project's folders, and after the dialog reads the point list,
// the curve and, after IDOK, the chosen index.
#pragma once

#include <vector>

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "design/CurveDesign.h"
#include "platform/ui.h"

class CWork_Stakeout_Curve_ListDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Curve_ListDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  // Keeps the folder and reads the list settings there.
  void SetConfigPath(CString folder);
  CurveData GetCurve() const { return m_Curve; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnChooseCurve();
  void OnAddStake();
  void OnDelete();
  void OnExport();

  // The settings file "Stakeout_Curve_List.cfg": FALSE without a folder, a
  // readable file, or its elements.
  BOOL LoadSettings();
  BOOL SaveSettings();
  // Reads a point file into the list; on success it becomes the file the
  // settings name. The rows always show the list afterwards.
  BOOL LoadPointFile(CString path);

  CListCtrl m_List;
  int m_nSelectedIndex = -1;
  int m_bDirty = 0;
  std::vector<SurveyCoord> m_PointList;
  CString m_strDataPath;
  CString m_strConfigPath;
  CString m_strFileName;
  CurveData m_Curve;
  CCurveDesign m_CurveDesign;
  CImageList m_ImageList;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void AddRow(const SurveyCoord& point);
  // "<data folder>\<curve name>.dat"; empty when either is missing or the
  // name cannot stand as a file name.
  CString CurveFilePath() const;
  // Writes the curve's point file when the list changed since, and clears the flag.
  void SaveIfDirty();
  int FirstSelectedRow() const;
};
