// What the offset tools of the hub share: the diagram, the colour point
// buttons, the result texts and the ending in use-point mode, where the
// caller takes the computed point instead of the point library.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/ColorButton.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolOffsetDlg : public CDialog {
 public:
  // The diagram is `largeBitmap` on the large screen, else `smallBitmap`
  // (0: none).
  CToolOffsetDlg(UINT templateId, CWnd* parent, UINT largeBitmap, UINT smallBitmap);

  BOOL OnInitDialog() override;

  CStatic m_Picture;
  CIconButton m_btnOK, m_btnCancel;
  CString m_strResultX, m_strResultY, m_strResultH;
  double m_dResultX = 0.0, m_dResultY = 0.0, m_dResultH = 0.0;
  BOOL m_bUsePointMode = FALSE;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The tool's colour point buttons, painted red at the start.
  virtual void ColorButtons(CColorButton** buttons, int& count) = 0;
  // FALSE after "没有设置坐标点<letter>，请检查！".
  BOOL CheckSet(BOOL set, const char16_t* letter);
  // Keeps and shows the point, then asks to use it or to store it under
  // "<first name><suffix>".
  void Finish(double x, double y, double h, const CString& firstName, const char16_t* suffix, const char16_t* code);

  UINT m_nLargeBitmap, m_nSmallBitmap;
  CBitmap m_Bitmap;
};
