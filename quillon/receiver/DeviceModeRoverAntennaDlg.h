// The rover's antenna page (30334, "天线高"): how the antenna height was
// measured, the measured height, and the phase-centre height that follows
// from the antenna model; receivers of other makes may name the one external
// antenna model the page knows. The antenna dialog (205) is the same editor
// as a modal dialog.
#pragma once

#include "common/EditInput_Number.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

class CDeviceModeRoverAntennaDlg : public CDialog {
 public:
  explicit CDeviceModeRoverAntennaDlg(CWnd* parent = nullptr, UINT templateId = 0);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnModeChanged();
  void OnExternalChanged();
  void OnMeasuredHeightChanged();

  // Reads the page into the antenna record, its height computed without
  // bounds; always TRUE.
  BOOL SaveToConfig();

  // Set by the owner before the page is created (the antenna height too).
  Config_Antenna m_Antenna;
  AntennaData m_AntennaModel;
  // The stored receiver type; the external antenna is offered for types
  // other than 0. Taken from the frame's store unless the owner sets it.
  int m_nInstrumentType = 0;

  int m_nMeasureMode = 0;
  CString m_strMeasureHeight;
  double m_dAntennaHeight = 0.0;
  CComboBox m_comboExternal;
  CEditInput_Number m_editMeasureHeight;

 protected:
  bool m_bFilling = false;
  BOOL HasExternalAntenna() const { return m_nInstrumentType != 0; }
  void ApplyExternal();
  double Computed() const;
  // Reads mode and height; the measured height reads as a C-runtime number.
  void ReadControls();
  void ShowAntennaHeight(double height);
  DECLARE_MESSAGE_MAP()
};
