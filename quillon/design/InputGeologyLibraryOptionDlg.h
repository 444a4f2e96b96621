// The geophysical library's option (dialog 30348).
#pragma once

#include "design/GeologyLibrary.h"
#include "design/InputLineLibraryOptionDlg.h"

class CInputGeologyLibraryOptionDlg : public CInputLineLibraryOptionDlg {
 public:
  explicit CInputGeologyLibraryOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Filled by the caller before DoModal. After IDOK it holds the edited flag, with every other
  // field as it came in.
  GeologyLibraryOption m_Option;
};
