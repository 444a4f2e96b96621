// The projection page: edits one projection record. Angles show as packed
// degrees d.mmss; the caller copies the record in and takes it back after OK.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemProjectDlg : public CDialog {
 public:
  explicit CCoordinateSystemProjectDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKindChanged();
  void OnCentralMeridian();

  // The edits 1111-1118, in order.
  static constexpr int kEditIds[8] = {1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118};
  // The projection kinds the list offers, its index being the kind.
  static constexpr int kListedKinds = 6;

  int m_nKind = 0;  // list index; -1 when no entry is selected
  CString m_strEdit[8];
  BOOL m_bReadOnly = FALSE;
  CoordinateSystem_ProjectParameter m_Parameter;

  CComboBox m_listKind;
  CEditInput_Number m_edit[8];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The kinds whose grid comes from a file have nothing to edit here.
  BOOL IsGridKind() const;
  void EnableEdits(BOOL enable);
  DECLARE_MESSAGE_MAP()
};
