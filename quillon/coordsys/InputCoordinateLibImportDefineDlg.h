// The layout of a text file to import: a fixed layout or the user's own
// sequence of fields, the separator, the angle notation and whether the
// points come in as control or stakeout points.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/ui.h"

class CInputCoordinateLibImportDefineDlg : public CDialog {
 public:
  explicit CInputCoordinateLibImportDefineDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  void ShowSequence();

  // Set before showing; after IDOK FileFormat, DefineFormat, ListSeparator,
  // AngleFormat and PropertyType as chosen.
  CoordinateLibrary_ImportParameter m_Parameter;
  // The user-defined layout's field numbers, in order.
  CArray<int, int> m_Fields;

  CEditInput_Char m_editSeparator;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  int Layout() const;
  DECLARE_MESSAGE_MAP()
};
