// The base antenna: how the base's antenna height was measured, turned into
// the phase-centre height with which base coordinates reach the ground mark.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

class CInputCoordinate_BaseAntennaDlg : public CDialog {
 public:
  explicit CInputCoordinate_BaseAntennaDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnMeasureHeightChanged();
  void OnListChanged();

  // Set before showing; after IDOK the edited record.
  Config_Antenna m_Antenna{};
  // The built-in models, in list order.
  CArray<AntennaData, const AntennaData&> m_AntennaList;
  double m_dMeasureHeight = 0.0;
  double m_dAntennaHeight = 0.0;
  int m_nMeasureMode = 0;
  int m_nAntennaType = 0;

  CEditInput_Number m_editMeasureHeight;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL IsValidType() const { return m_nAntennaType >= 0 && m_nAntennaType < m_AntennaList.GetSize(); }
  DECLARE_MESSAGE_MAP()
};
