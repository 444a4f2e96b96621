// Which labels the feature DXF drawing writes (30381): one flag bit per
// check box; the result travels to the writer as one byte.
#pragma once

#include "platform/ui.h"

class CDxfExportNameDlg : public CDialog {
 public:
  explicit CDxfExportNameDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_bLabel1 = 1;        // 0x01
  int m_bLabel2 = 0;        // 0x02
  int m_bLength = 1;        // 0x04
  int m_bAreaM2 = 1;        // 0x08
  int m_bAreaHectare = 0;   // 0x10
  int m_bVertexNumber = 0;  // 0x20
  int m_bAreaMu = 0;        // 0x40
  int m_nFlags = 0;
  int m_bHeight = 0;  // 0x80

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
