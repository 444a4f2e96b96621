// The angle points (J stakes) of the project's power-line library (dialog
// 30362): the route's inner corners listed, the chosen one handed back with
// its two neighbours.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CLineLibrary;

class CWork_Electric_J_Point_LibDlg : public CDialog {
 public:
  explicit CWork_Electric_J_Point_LibDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // The project's Data folder and the library in it.
  CString m_strFolder;
  CString m_strFileName = u"\\ElectricLineLibrary.SL";
  // Every corner of the route, in route order.
  CArray<SurveyCoord, const SurveyCoord&> m_Corners;
  // Out after IDOK: the corner before the chosen one, it, the one after.
  CArray<SurveyCoord, const SurveyCoord&> m_Result;

  CColorListCtrl m_List;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnCompute();

  CIconButton m_btnCompute;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// The corners of a library's lines in file order: a line's start unless it
// lies on the previous line's end, and every end; codes are chainages.
void BuildCorners(const CLineLibrary& library, CArray<SurveyCoord, const SurveyCoord&>& corners);
