// The power-line tool column at the right edge: the angle bisector and the
// four pen tools, asked of the map view; in power-line survey only once a
// power line is chosen.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarRightElectricToolDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarRightElectricToolDlg)
 public:
  enum { IDD = 30358 };
  CInfoBarRightElectricToolDlg();
  ~CInfoBarRightElectricToolDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  CIconButton m_btnBisector;   // 1146
  CIconButton m_btnDistance;   // 1013
  CIconButton m_btnPointLine;  // 1014
  CIconButton m_btnOffset;     // 1035
  CIconButton m_btnDeviation;  // 1036

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnBisector();
  void OnDistance();
  void OnPointLine();
  void OnOffsetPoint();
  void OnDeviation();
  // Sends the view code, or warns when power-line survey has no line.
  void Tool(int viewCode);
  DECLARE_MESSAGE_MAP()
};
