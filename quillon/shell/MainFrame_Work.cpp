// Work types, soft-key menu bars, projects, recording and keys: operations
// whose work comes with the frame's later issues. Each keeps its result
// type and answers "nothing done".
#include "shell/MainFrame.h"

#include "project/PointData.h"
#include "project/Project.h"

int CMainFrame::SetWorkType(int type, int kind) {
  m_arrWorkTypeHistory.Add(type);
  m_arrWorkKindHistory.Add(kind);
  m_nPrevWorkType = m_nWorkType;
  m_nPrevWorkKind = m_nWorkKind;
  m_nWorkType = type;
  m_nWorkKind = kind;
  return 1;
}

int CMainFrame::PreviousWorkType() { return 0; }
int CMainFrame::CreateMenuBar(UINT) { return 1; }
BOOL CMainFrame::RemoveMenuBar() { return FALSE; }

BOOL CMainFrame::RecordPoint(int) { return FALSE; }
BOOL CMainFrame::AutoRecordPoint(CGPSPositionData) { return FALSE; }
BOOL CMainFrame::SmoothRecordPoint(CGPSPositionData) { return FALSE; }

BOOL CMainFrame::InstallKeyboardHook() { return FALSE; }
BOOL CMainFrame::RemoveKeyboardHook() { return FALSE; }
LRESULT CMainFrame::KeyboardHookProc(int, WPARAM, LPARAM) { return 0; }
LRESULT CMainFrame::OnHardwareKey(WPARAM, LPARAM) { return 0; }
LRESULT CMainFrame::OnProjectionSetting(WPARAM, LPARAM) { return 0; }
