/*
 * Runs the one-point correction dialog. OnInitDialog loads the last correction through
 * CConvertCorrect and, when it is valid, marks both points as set. The two point buttons edit the
 * known half and the WGS 84 half of that same record. OnOK computes shift parameters from the
 * project's current coordinate system and shows them. Only after the user accepts does it save the
 * record and the system, hand the result to the main frame and refresh the data file.
 */
#include "coordsys/ConvertCorrectDlg.h"

#include "coordsys/ControlPairEntry.h"
#include "coordsys/ConvertControlLibrary.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "project/Project.h"
#include "res/LocalisationDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CConvertCorrectDlg, CDialog)
  ON_BN_CLICKED(1063, OnKnownPoint)
  ON_BN_CLICKED(1064, OnWgs84Point)
END_MESSAGE_MAP()

namespace {
// The correction's WGS 84 point keeps seconds to 6 decimals.
constexpr int kCorrectSecondDecimals = 6;
}  // namespace

CConvertCorrectDlg::CConvertCorrectDlg(CWnd* parent) : CDialog(IDD_CONVERT_CORRECT, parent) {
  RegisterLocalisationDialogs();
}

void CConvertCorrectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1063, m_btnKnown);
  DDX_Control(dx, 1064, m_btnWgs84);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1037, m_bUseH);
  DDX_Check(dx, 1062, m_bUseV);
}

BOOL CConvertCorrectDlg::OnInitDialog() {
  // Without a main frame nothing is read, so both points start unset and the checkboxes keep their
  // TRUE defaults.
  if (g_pMainFrame) m_ConvertCorrect.SetPath(FolderWithoutClosingSlash(g_pMainFrame->m_Project.GetConfigPath()));
  // The members are set before CDialog::OnInitDialog because its data exchange pushes m_bUseH and
  // m_bUseV into the checkboxes.
  if (m_ConvertCorrect.IsValid()) {
    const ControlCoordinateLibraryData data = m_ConvertCorrect.GetData();
    m_bKnownSet = m_bWgs84Set = 1;
    m_bUseH = data.UseH ? TRUE : FALSE;
    m_bUseV = data.UseV ? TRUE : FALSE;
  }
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Both buttons first show the placeholder. A valid record then replaces the text with its names;
  // the WGS 84 point's name is kept in Spare.
  ShowPointButton(m_btnKnown, u"请设置", FALSE);
  ShowPointButton(m_btnWgs84, u"请设置", FALSE);
  if (m_ConvertCorrect.IsValid()) {
    const ControlCoordinateLibraryData data = m_ConvertCorrect.GetData();
    ShowPointButton(m_btnKnown, data.Name, TRUE);
    ShowPointButton(m_btnWgs84, data.Spare, TRUE);
  }
  return TRUE;
}

void CConvertCorrectDlg::OnKnownPoint() {
  ControlCoordinateLibraryData data = m_ConvertCorrect.GetData();
  // The entry works on a copy, so a cancelled entry leaves the stored record untouched.
  if (EnterKnownPoint(this, data, m_bKnownSet, m_btnKnown, PairEntryOptions{})) m_ConvertCorrect.SetData(data);
}

void CConvertCorrectDlg::OnWgs84Point() {
  PairEntryOptions options;
  // Only the WGS 84 entry keeps seconds to 6 decimals; the known point uses the default options.
  options.SecondDecimals = kCorrectSecondDecimals;
  ControlCoordinateLibraryData data = m_ConvertCorrect.GetData();
  if (EnterWgs84Point(this, data, m_bWgs84Set, m_btnWgs84, options)) m_ConvertCorrect.SetData(data);
}

void CConvertCorrectDlg::OnOK() {
  // Reads the two checkboxes into m_bUseH and m_bUseV before they are copied into the record.
  UpdateData(TRUE);
  if (!m_bKnownSet) {
    MessageBox(u"没有设置已知点坐标，请设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!m_bWgs84Set) {
    MessageBox(u"没有设置WGS84原始坐标，请设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  ControlCoordinateLibraryData data = m_ConvertCorrect.GetData();
  data.UseH = m_bUseH ? 1 : 0;
  data.UseV = m_bUseV ? 1 : 0;
  // The flags are stored before any check that can end here, so they are in the record even when
  // no main frame is present.
  m_ConvertCorrect.SetData(data);
  if (!g_pMainFrame) return;
  CCoordinateSystem& system = g_pMainFrame->m_CoordinateSystem;
  CCoordinateCalculate calculate;
  // The calculation starts from the project's current system parameters.
  calculate.SetCoordinateSystem(system.GetCoordinateSystemPar());
  if (!calculate.Calculate_AnotherCorrectPar(data)) {
    MessageBox(u"计算校正参数失败，请检查!", u"Prompt", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The question shows only CorrectPar's three shifts, each with 4 decimals.
  const CoordinateSystem_Parameter result = calculate.GetCalculateCoordinateSystem();
  CString question;
  question.Format(
      u"校正参数:\r\n      北校正:%.4f,\r\n      东校正:%.4f,\r\n      高程校正:%.4f,\r\n确定将该校正参数应用到当前工程吗?",
      result.CorrectPar.Dx, result.CorrectPar.Dy, result.CorrectPar.Dh);
  // Cancelling leaves the file and the system unchanged and keeps the dialog open.
  if (MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // Writes in this order: the correction file, then the system's saved parameters, then the
  // frame's live converter, then a refresh of the data file. Save's result is not checked.
  m_ConvertCorrect.Save();
  system.SetCoordinateSystemPar(result);
  system.Save();
  g_pMainFrame->ApplyCoordinateSystemParameter(result);
  g_pMainFrame->RefreshDataFile();
  EndDialog(IDOK);
}
