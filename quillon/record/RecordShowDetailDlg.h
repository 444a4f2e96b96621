// Everything stored about one point (dialog 30181): its Point row and, when
// there is one, the receiver fix of its GPSCoordinate row. It only reads.
#pragma once

#include "common/ColorListCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CRecordShowDetailDlg : public CDialog {
 public:
  explicit CRecordShowDetailDlg(CWnd* parent = nullptr);

  // Set by the opener, which owns the fix it points to (null when none).
  PointGPSData m_Point;

  BOOL OnInitDialog() override;

  CColorListCtrl m_List;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void AddRow(const char16_t* title, const CString& content);
  void AddFixRows(const GPSCoordinateData& row);

  CIconButton m_btnCancel;
  CImageList m_ImageList;
};
