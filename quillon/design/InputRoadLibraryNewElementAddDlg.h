// One element of an element road: a straight line (30202), a circular curve
// (30203) or a transition spiral (30204).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

// The line: its azimuth as d.mmss text and its length, taken as typed.
class CInputRoadLibraryNewElementAddLineDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewElementAddLineDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CString m_strAzimuth;
  double m_dLength = 0.0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editAzimuth;
  CEditInput_Number m_editLength;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The curve: its signed radius (negative turns left) and its length.
class CInputRoadLibraryNewElementAddCurveDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewElementAddCurveDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dRadius = 0.0;
  double m_dLength = 0.0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editRadius;
  CEditInput_Number m_editLength;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The spiral: its length alone; the radii come from its neighbours.
class CInputRoadLibraryNewElementAddSpiralDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewElementAddSpiralDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dLength = 0.0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editLength;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
