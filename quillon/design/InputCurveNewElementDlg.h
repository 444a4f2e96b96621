// Entry of one line element of a road (dialog 30375), and with the first
// element the road's start point.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/LineElementFile.h"
#include "platform/ui.h"

class CInputCurveNewElementDlg : public CDialog {
 public:
  explicit CInputCurveNewElementDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnLine();
  void OnArc();
  void OnSpiral();
  void OnStartInfinite();
  void OnEndInfinite();

  int m_nLineType = 0;  // 0 line, 1 arc, 2 transition spiral
  double m_dX = 0.0;
  double m_dY = 0.0;
  double m_dMileage = 0.0;
  double m_dAzimuth = 0.0;  // packed d.mmss
  double m_dStartRadius = 0.0;
  double m_dEndRadius = 0.0;
  int m_bStartInfinite = 0;
  int m_bEndInfinite = 0;
  double m_dLength = 0.0;
  int m_nDirection = 0;  // 0 left, 1 right
  // 0 start point and first element, 1 a further element, 2 edit a further
  // element, 4 edit the first element with the start point.
  int m_nEntryMode = 0;
  CArray<Road_LineElement, Road_LineElement> m_arrElements;
  Road_LineElement m_Element;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editX, m_editY, m_editMileage, m_editAzimuth, m_editStartRadius, m_editEndRadius, m_editLength;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Enable(int id, BOOL on);
  void ShowRadii(const Road_LineElement& e);
};
