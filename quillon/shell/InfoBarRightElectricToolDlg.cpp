/*
 * Builds the power-line tool column: five icon buttons whose clicks each go through Tool, which
 * sends the matching view code to the map view. In power-line survey work, Tool first asks the
 * frame's power-line task for its chosen line. When there is none it shows a warning instead of
 * sending; in any other work type the code goes out directly.
 */
#include "shell/InfoBarRightElectricToolDlg.h"

#include "design/LineLibrary.h"
#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Line.h"

IMPLEMENT_DYNAMIC(CInfoBarRightElectricToolDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarRightElectricToolDlg, CDialogBar)
ON_BN_CLICKED(1146, OnBisector)
ON_BN_CLICKED(1013, OnDistance)
ON_BN_CLICKED(1014, OnPointLine)
ON_BN_CLICKED(1035, OnOffsetPoint)
ON_BN_CLICKED(1036, OnDeviation)
END_MESSAGE_MAP()

CInfoBarRightElectricToolDlg::CInfoBarRightElectricToolDlg() { RegisterInfoBarToolDialogs(); }
CInfoBarRightElectricToolDlg::~CInfoBarRightElectricToolDlg() = default;

void CInfoBarRightElectricToolDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

void CInfoBarRightElectricToolDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1146, m_btnBisector);
  DDX_Control(dx, 1013, m_btnDistance);
  DDX_Control(dx, 1014, m_btnPointLine);
  DDX_Control(dx, 1035, m_btnOffset);
  DDX_Control(dx, 1036, m_btnDeviation);
}

BOOL CInfoBarRightElectricToolDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  const struct {
    CIconButton* button;
    UINT icon;
  } buttons[] = {{&m_btnBisector, 298}, {&m_btnDistance, 300}, {&m_btnPointLine, 299},
                 {&m_btnOffset, 301},   {&m_btnDeviation, 323}};
  for (const auto& b : buttons) infobar::SetupIconButton(*b.button, b.icon, infobar::IconButtonSize());
  return TRUE;
}

void CInfoBarRightElectricToolDlg::Tool(int viewCode) {
  // Without the main frame the click does nothing.
  if (!g_pMainFrame) return;
  if (g_pMainFrame->m_nWorkType == WORK_ELECTRIC_SURVEY) {
    // Serves only as the output of GetTarget; the check below asks only whether a target line
    // exists and never reads these fields.
    LineLibraryItem line{CString(), 0.0, {}, {}, -1, CString(), CString()};
    if (!g_pMainFrame->m_ElectricLine.GetTarget(line)) {
      MessageBox(_T("请先选择电力线！"), _T("Warning"), MB_ICONEXCLAMATION);
      return;
    }
  }
  // Reached in every work type other than power-line survey, and in that one only after a line was
  // found.
  infobar::SendViewCommand(viewCode);
}

void CInfoBarRightElectricToolDlg::OnBisector() { Tool(VIEW_ANGLE_BISECTOR); }
void CInfoBarRightElectricToolDlg::OnDistance() { Tool(VIEW_PEN_TOOL_72); }
void CInfoBarRightElectricToolDlg::OnPointLine() { Tool(VIEW_PEN_TOOL_73); }
void CInfoBarRightElectricToolDlg::OnOffsetPoint() { Tool(VIEW_PEN_TOOL_74); }
void CInfoBarRightElectricToolDlg::OnDeviation() { Tool(VIEW_PEN_TOOL_77); }
