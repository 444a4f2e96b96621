// The "详细信息" page of the receiver status dialog: the current fix as the
// frame's display strings give it, with the tilt rows while tilt
// correction is in use.
#pragma once

#include "platform/afx.h"

class CGPSInfoDetailDlg : public CDialog {
 public:
  explicit CGPSInfoDetailDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshDetail();

  CListCtrl m_list;
  // The tilt test as it held when the page was built.
  BOOL m_bTiltRows = FALSE;
};

// The two-column list of the detail and base pages: the labels in column
// 0, the values in column 1.
void InitLabelList(CListCtrl& list, const char16_t* const* labels, int count);

// The frame's tilt test: the connected receiver reported a tilt sensor and
// the project corrects tilted poles.
BOOL TiltCorrectionInUse();
