// The profile preview dialog (30356).
#pragma once

#include "design/DesignMapDlg.h"

class CVertricalCurveMap;

class CInputVerCurveMapDlg : public CDesignMapDlg {
 public:
  explicit CInputVerCurveMapDlg(CWnd* parent = nullptr);
  ~CInputVerCurveMapDlg() override;

  void SetFilePath(CString path);

  // Owned here: created in the constructor and deleted in the destructor. The base dialog reaches
  // it only through MapWindow.
  CVertricalCurveMap* m_pMap = nullptr;

 protected:
  CWnd* MapWindow() override;
  void FitMap() override;
  void ZoomInMap() override;
  void ZoomOutMap() override;
  void PanMap() override;
};
