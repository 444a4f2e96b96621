// The coordinate-system screen: a working copy of the project's coordinate
// system with the protection data of the file it came from, one page per
// part, systems taken from files or the network service, and the copy saved
// as a plain or password-protected file. The caller fills the copy, flag,
// date and password, and after IDOK takes them back with the source file.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemDlg : public CDialog {
 public:
  explicit CCoordinateSystemDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnEllipsoid();
  void OnProjection();
  void OnSeven();
  void OnFour();
  void OnHeight();
  void OnCorrect();
  void OnApply();
  void OnSave();
  void OnCancelProtection();
  void OnApplyLocal();
  void OnApplyShare();
  void OnSaveLocal();
  void OnShare();

  // The part buttons: ellipsoid, seven parameters, projection, four
  // parameters, heights, shift.
  static constexpr int kPartIds[6] = {1018, 1019, 1020, 1003, 1004, 1005};

  CIconButton m_btnPart[6];
  int m_nReadOnly = 0;
  CoordinateSystem_Parameter m_Parameter;
  SYSTEMTIME m_LimitDate{2012, 1, 0, 1, 1, 1, 1, 0};
  CString m_strPassword;
  int m_nEncrypt = 0;
  // The file the working copy was last taken from; empty when none.
  CString m_strSourceFile;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CButton m_btnCancelProtection;
  CButton m_btnSave;

  // The icons the part buttons show now, in kPartIds order.
  UINT m_nPartIcon[6] = {169, 169, 169, 169, 169, 169};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void Refresh();
  void PopUp(UINT menuId, int buttonId);
  DECLARE_MESSAGE_MAP()
};
