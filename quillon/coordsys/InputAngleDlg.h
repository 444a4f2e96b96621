// The angle entry: a latitude or longitude typed in any of six notations and
// handed back as degrees.minutesseconds.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CInputAngleDlg : public CDialog {
 public:
  explicit CInputAngleDlg(CWnd* parent = nullptr);

  // Read in degrees.minutesseconds, the notation shown at opening.
  void SetAngle(CString text) { m_strAngle = text; }
  // After IDOK always degrees.minutesseconds with 12 decimals of seconds.
  CString GetAngle() const { return m_strAngle; }
  // The entry for one of the owner's texts: the owner's controls read into
  // its members first, and shown again with the packed result on OK.
  static void EditOwnerText(CDialog& owner, CString& text);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFormat();

  // The radio buttons in angle-format order 0-5.
  static constexpr int kFormatIds[6] = {1064, 1134, 1053, 1004, 1090, 1062};

  int m_nFormat = 0;
  CString m_strAngle;
  CEditInput_Number m_editAngle;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  int CheckedFormat() const;
  DECLARE_MESSAGE_MAP()
};
