// An extra stake on the target line (dialog 30240): by mileage, offset and
// deflection (mode 0), or a known point whose mileage and offset the view
// works out (mode 1). The view presets and reads the record.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

struct Stakeout_LineAddStake {
  int Mode = 0;
  double Mileage = 0.0;
  double Offset = 0.0;
  CString Deflection = u"90";  // d.mmss
  double RangeStart = 0.0;
  double RangeEnd = 0.0;
  SurveyCoord Point;
  int PointSet = 0;
};

class CWork_Stakeout_Line_AddStakeDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Line_AddStakeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  Stakeout_LineAddStake Values;
  CEditInput_Number m_editMileage, m_editOffset, m_editDeflection;
  CIconButton m_btnOK, m_btnCancel, m_btnPoint;

 protected:
  // The road's add-peg is this dialog on its own template.
  CWork_Stakeout_Line_AddStakeDlg(UINT templateId, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
  void OnModeMileage();
  void OnModePoint();
  void OnPoint();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableForMode();
};
