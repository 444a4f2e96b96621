/*
 * A menu dialog in which five big icon buttons each open one offset tool as a modal dialog over
 * it, and a sixth button closes it. OnTool receives the button ID through the command ranges and
 * builds the matching dialog on the stack. Each tool therefore starts fresh, and nothing it
 * computes comes back here.
 */
#include "stakeout/tools/ToolCalculateCoordinateDlg.h"

#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"

BEGIN_MESSAGE_MAP(CToolCalculateCoordinateDlg, CDialog)
ON_COMMAND_RANGE(1019, 1019, OnTool)
ON_COMMAND_RANGE(1105, 1107, OnTool)
ON_COMMAND_RANGE(1109, 1109, OnTool)
ON_BN_CLICKED(1108, OnReturn)
END_MESSAGE_MAP()

CToolCalculateCoordinateDlg::CToolCalculateCoordinateDlg(CWnd* parent)
    : CDialog(IDD_TOOL_CALCULATE_COORDINATE, parent) {
  RegisterToolDialogs();
}

void CToolCalculateCoordinateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_btn4Pt);
  DDX_Control(dx, 1109, m_btn2Pt2Distance);
  DDX_Control(dx, 1105, m_btn2Pt2Angle);
  DDX_Control(dx, 1106, m_btn2PtDistanceAngle);
  DDX_Control(dx, 1107, m_btn1PtDirectionDistance);
  DDX_Control(dx, 1108, m_btnReturn);
}

BOOL CToolCalculateCoordinateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const struct {
    CIconButton_Big* button;
    UINT icon;
  } icons[] = {{&m_btn4Pt, 232},         {&m_btn2Pt2Distance, 230},          {&m_btn2Pt2Angle, 234},
               {&m_btn2PtDistanceAngle, 231}, {&m_btn1PtDirectionDistance, 235}, {&m_btnReturn, 236}};
  // The big buttons take g_ScreenMetrics[3] and [4], where the small buttons in the other tools
  // take [5] and [6].
  for (const auto& i : icons) i.button->SetIcon(i.icon, g_ScreenMetrics[3], g_ScreenMetrics[4]);
  return TRUE;
}

void CToolCalculateCoordinateDlg::OnTool(UINT id) {
  switch (id) {
    case 1019: {
      CToolCalculateOffset4PtDlg dlg;
      // The tool's result is discarded; the hub only waits for it to close.
      dlg.DoModal();
      break;
    }
    case 1109: {
      CToolCalculateOffset2Pt2DistanceDlg dlg;
      dlg.DoModal();
      break;
    }
    case 1105: {
      CToolCalculateOffset2Pt2AngleDlg dlg;
      dlg.DoModal();
      break;
    }
    case 1106: {
      CToolCalculateOffset2PtDistanceAngleDlg dlg;
      dlg.DoModal();
      break;
    }
    case 1107: {
      CToolCalculateOffset1PtDirectionDistanceDlg dlg;
      dlg.DoModal();
      break;
    }
  }
}

// Ends the dialog through the default OnOK, so the caller sees IDOK.
void CToolCalculateCoordinateDlg::OnReturn() { OnOK(); }
