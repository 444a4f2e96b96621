// The stream browser (30290): one stream of a source table at a time, as 19
// rows of name and value, with previous, next and select.
#pragma once

#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/SourceTable.h"

class CDeviceDataLinkExtendSourceNtripStreamDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceNtripStreamDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnPrevious();
  void OnNext();
  // Rebuilds the rows of the selected stream and enables the buttons.
  void ShowStream();

  static const char16_t* const kRowNames[19];

  CSourceTable m_SourceTable;  // its m_nCurrentStream is the stream shown
  CListCtrl m_list;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};
