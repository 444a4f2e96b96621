// The localisation run, its report and the result handed to the project.
#include <string>

#include "coordsys/ConvertControlLibraryDlg.h"
#include "coordsys/ConvertControlLibraryReport.h"
#include "platform/Process.h"
#include "platform/TextFiles.h"
#include "platform/Time.h"
#include "project/Project.h"
#include "shell/MainFrame.h"

namespace {
// ConvertMode values.
constexpr int kSevenThenPlane = 1;
constexpr int kSevenOnly = 2;
// Seven parameters need at least this many pairs in the list.
constexpr int kSevenMinimumPairs = 3;
}  // namespace

// Builds a calculator from the project's current coordinate system and this dialog's options, then
// runs the solution chosen by ConvertMode. Only when a solution succeeds does it keep the
// calculated system in m_CalculatePar, replace the list with the pairs the calculator returns,
// save them, redraw the list and offer the report.
void CConvertControlLibraryDlg::OnCalculate() {
  if (!g_pMainFrame) return;
  CCoordinateSystem& system = g_pMainFrame->m_CoordinateSystem;
  CArray<ControlCoordinateLibraryData, const ControlCoordinateLibraryData&>& list =
      m_ConvertControlLibrary.m_ControlList;
  const CoordinateSystem_ConvertCalculateParameter option = m_ConvertControlLibrary.GetConvertCalculatePar();
  CCoordinateCalculate calculate;
  calculate.SetCoordinateSystem(system.GetCoordinateSystemPar());
  calculate.SetConvertCalculatePar(option);
  // Cleared first, so the calculator holds this list's pairs, in the list's order.
  calculate.ControlCoordinateLibrary_RemoveAll();
  // Every pair goes in: the solutions choose by the use flags themselves.
  for (INT_PTR i = 0; i < list.GetSize(); ++i) calculate.ControlCoordinateLibrary_Add(list[i]);

  // Reset before the checks, so a refused or failed run leaves the flag at 0 and m_CalculatePar
  // unchanged.
  m_bCalculated = 0;
  const bool sevenMode = option.ConvertMode == kSevenThenPlane || option.ConvertMode == kSevenOnly;
  // Counts every pair in the list, used or not; with two pairs the run stops here.
  if (sevenMode && list.GetSize() < kSevenMinimumPairs) {
    MessageBox(u"计算七参数,控制点不能少于三个！", u"Info", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Mode 1 runs both steps. The plane and height step runs with its argument 1 even when the
  // seven-parameter step fails, and success of either step sets the flag.
  if (option.ConvertMode == kSevenThenPlane) {
    if (calculate.Calculate_SevernPar()) {
      m_bCalculated = 1;
      // The plane and height solution builds on the new seven parameters.
      calculate.SetCoordinateSystem(calculate.GetCalculateCoordinateSystem());
    }
    if (calculate.Calculate_HAndVPar(1)) m_bCalculated = 1;
  } else if (option.ConvertMode == kSevenOnly) {
    if (calculate.Calculate_SevernPar()) m_bCalculated = 1;
  } else {
    // Any other mode solves plane and height only. keep becomes 1 only when the current system
    // already uses seven parameters and the user confirms.
    int keep = 0;
    if (system.GetCoordinateSystemPar().SevenPar.Use &&
        MessageBox(u"原坐标系统中已经使用七参数，是否保留使用？", u"Warning", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
      keep = 1;
    if (calculate.Calculate_HAndVPar(keep)) m_bCalculated = 1;
  }
  if (!m_bCalculated) return;

  m_CalculatePar = calculate.GetCalculateCoordinateSystem();
  // The list takes back the calculator's copies of the pairs, so the rows shown and the file saved
  // carry what the run returned for each pair.
  list.RemoveAll();
  for (int i = 0; i < calculate.ControlCoordinateLibrary_GetSize(); ++i) {
    ControlCoordinateLibraryData data;
    calculate.ControlCoordinateLibrary_GetAt(i, data);
    list.Add(data);
  }
  m_ConvertControlLibrary.ControlPointSave();
  RefreshList();
  if (MessageBox(u"是否查看当前计算参数报告?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) WriteReport();
}

// Declining the first prompt closes the dialog without applying anything; only refusing to replace
// encrypted parameters keeps it open. On acceptance, encryption and passwords are cleared, the
// result is saved as the project path plus "\<work name>.SP", and then applied to the main frame
// even when saving fails.
BOOL CConvertControlLibraryDlg::ApplyResult() {
  if (MessageBox(u"确定将计算的坐标转换参数赋值给当前工程吗?", u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return TRUE;
  if (!g_pMainFrame) return TRUE;
  CCoordinateSystem& system = g_pMainFrame->m_CoordinateSystem;
  CProject& project = g_pMainFrame->m_Project;
  if (system.IsEncrypt() &&
      MessageBox(u"当前使用的是加密参数，是否更改？", u"Warning", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return FALSE;
  system.SetEncrypt(0);
  system.SetPassword(u"");
  system.SetPassword_Advance(u"");
  CString path;
  path.Format(u"%s\\%s.SP", FolderWithoutClosingSlash(project.GetProjectPath()).GetString(),
              project.GetWorkInfo().Name.GetString());
  system.SetFileName(path);
  system.SetCoordinateSystemPar(m_CalculatePar);
  if (system.Save()) {
    // The project opens the protected file while this option is set: the
    // plain file just written would be passed over.
    WorkOption option = project.GetWorkOption();
    if (option.CoordinateSystemParEncrypt != 0) {
      option.CoordinateSystemParEncrypt = 0;
      project.SetWorkOption(option);
    }
  }
  g_pMainFrame->ApplyCoordinateSystemParameter(m_CalculatePar);
  g_pMainFrame->RefreshDataFile();
  return TRUE;
}

// Builds the report from m_CalculatePar and the current list, converts each piece to ANSI text and
// replaces the whole file. The path is returned even when no viewer opens it; it is empty only
// without a main frame or when the write fails.
CString CConvertControlLibraryDlg::WriteReport() {
  if (!g_pMainFrame) return CString();
  CString path;
  path.Format(u"%s\\Report.html", FolderWithoutClosingSlash(g_pMainFrame->m_Project.GetDataPath()).GetString());
  LocalisationReportInput input;
  input.System = m_CalculatePar;
  input.ProjectName = g_pMainFrame->m_Project.GetWorkInfo().Name;
  input.WorkFileName = g_pMainFrame->m_strLastWorkFileName;
  GetLocalTime(&input.Time);
  for (INT_PTR i = 0; i < m_ConvertControlLibrary.m_ControlList.GetSize(); ++i)
    input.Pairs.push_back(m_ConvertControlLibrary.m_ControlList[i]);
  std::string bytes;
  for (const CString& piece : LocalisationReportPieces(input)) bytes += piece.ToAnsi();
  if (!platform::ReplaceWholeFile(path, bytes)) return CString();
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = GetSafeHwnd();
  info.lpVerb = nullptr;
  info.lpFile = path.GetString();
  info.lpParameters = u"";
  info.nShow = SW_SHOWNORMAL;
  // Without a viewer the page is only written: say where it is.
  if (!ShellExecuteEx(&info)) {
    CString text;
    text.Format(u"没有可以打开报告的程序，报告文件为:\r\n%s", path.GetString());
    MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
  }
  return path;
}
