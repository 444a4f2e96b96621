/*
 * Edits a working CoordinateSystem_Parameter through one modal page per part. RunPage runs most
 * parts, and the height hub runs the three height parts. Each page works on a copy that replaces
 * the part only on IDOK. Refresh redraws the part icons from the parts' in-use flags and, from
 * m_nEncrypt, hides the part buttons and disables save. Whole systems come in from the file
 * manager, the network download or the project's .SP file, and each replaces the copy and its
 * protection data together. OnSaveLocal writes the copy to a file, and OnShare opens the upload.
 */
#include "coordsys/CoordinateSystemDlg.h"

#include "cartwell/CoordinateSystem.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/CoordinateSystemDatumDlg.h"
#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/CoordinateSystemFourDlg.h"
#include "coordsys/CoordinateSystemHgtDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "coordsys/CoordinateSystemSetNameDlg.h"
#include "coordsys/CoordinateSystemSevenDlg.h"
#include "coordsys/ParameterPage.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "datalink/ShareContext.h"
#include "design/DesignDialogHelpers.h"
#include "project/Project.h"
#include "res/CoordinateSystemEditDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CCoordinateSystemDlg, CDialog)
  ON_BN_CLICKED(1018, OnEllipsoid)
  ON_BN_CLICKED(1020, OnProjection)
  ON_BN_CLICKED(1019, OnSeven)
  ON_BN_CLICKED(1003, OnFour)
  ON_BN_CLICKED(1004, OnHeight)
  ON_BN_CLICKED(1005, OnCorrect)
  ON_BN_CLICKED(1063, OnApply)
  ON_BN_CLICKED(1013, OnSave)
  ON_BN_CLICKED(1014, OnCancelProtection)
  ON_COMMAND(ID_COORDINATE_SYSTEM_APPLY_LOCAL, OnApplyLocal)
  ON_COMMAND(ID_COORDINATE_SYSTEM_APPLY_SHARE, OnApplyShare)
  ON_COMMAND(ID_COORDINATE_SYSTEM_SAVE_LOCAL, OnSaveLocal)
  ON_COMMAND(ID_COORDINATE_SYSTEM_SHARE, OnShare)
END_MESSAGE_MAP()

namespace {

// The network service's file kinds: 2 the shared parameter files ("PAR"),
// 3 the coordinate-system parameters to share.
constexpr int kShareKindParameterDownload = 2;
constexpr int kShareKindParameterUpload = 3;

// The project's coordinate system, as a file manager or download starts
// from it; the defaults without a frame.
CoordinateSystem_Parameter ProjectParameters() {
  // Without a main frame this returns a default-constructed parameter set.
  return g_pMainFrame ? g_pMainFrame->m_CoordinateSystem.GetCoordinateSystemPar() : CoordinateSystem_Parameter{};
}

// Runs a part page on a copy of its record; on IDOK the record is replaced.
template <class Page, class Record>
bool RunPage(CWnd* owner, int readOnly, Record& record) {
  // The page edits its own copy, so Cancel leaves the caller's record as it was.
  Page page(owner);
  page.m_bReadOnly = readOnly;
  page.m_Parameter = record;
  if (page.DoModal() != IDOK) return false;
  record = page.m_Parameter;
  return true;
}

}  // namespace

CCoordinateSystemDlg::CCoordinateSystemDlg(CWnd* parent) : CDialog(IDD_COORDINATE_SYSTEM, parent) {
  RegisterCoordinateSystemEditDialogs();
}

void CCoordinateSystemDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // m_btnPart follows kPartIds: ellipsoid, seven parameters, projection, four parameters, heights,
  // shift.
  for (int i = 0; i < 6; ++i) DDX_Control(dx, kPartIds[i], m_btnPart[i]);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1014, m_btnCancelProtection);
  DDX_Control(dx, 1013, m_btnSave);
}

BOOL CCoordinateSystemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Sets the icon that m_nPartIcon starts with, so Refresh's change check starts from what the
  // buttons really show.
  for (CIconButton& b : m_btnPart) b.SetIcon(169, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  Refresh();
  // In read-only mode the apply button is disabled, so no other system can replace the copy; the
  // pages still open with m_nReadOnly passed on.
  if (m_nReadOnly) GetDlgItem(1063)->EnableWindow(FALSE);
  return TRUE;
}

void CCoordinateSystemDlg::Refresh() {
  const CoordinateSystem_Parameter& p = m_Parameter;
  // The heights button counts as in use if any one of the three height parts is.
  const int heights = p.HeightFittingPar.Use || p.VerticalPar.Use || p.GeoidPar.Use;
  // Ellipsoid and projection always count as in use; the other entries follow their parts' Use
  // flags, in kPartIds order.
  const int use[6] = {1, p.SevenPar.Use, 1, p.FourPar.Use, heights, p.CorrectPar.Use};
  for (int i = 0; i < 6; ++i) {
    const UINT icon = PartIcon(use[i]);
    // SetIcon runs only when the icon changes, and m_nPartIcon records what is now shown.
    if (icon != m_nPartIcon[i]) m_btnPart[i].SetIcon(icon, g_ScreenMetrics[5], g_ScreenMetrics[6]);
    m_nPartIcon[i] = icon;
  }
  // A protected system can be applied or replaced, not looked at or saved.
  const int show = m_nEncrypt ? SW_HIDE : SW_SHOW;
  for (CIconButton& b : m_btnPart) b.ShowWindow(show);
  m_btnCancelProtection.ShowWindow(m_nEncrypt ? SW_SHOW : SW_HIDE);
  m_btnSave.EnableWindow(m_nEncrypt ? FALSE : TRUE);
}

void CCoordinateSystemDlg::OnOK() {
  // DoDataExchange binds only controls, so closing hands back whatever the handlers last stored in
  // the members.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CCoordinateSystemDlg::OnEllipsoid() {
  if (RunPage<CCoordinateSystemDatumDlg>(this, m_nReadOnly, m_Parameter.EllipsoidPar)) Refresh();
}

void CCoordinateSystemDlg::OnProjection() {
  if (RunPage<CCoordinateSystemProjectDlg>(this, m_nReadOnly, m_Parameter.ProjectPar)) Refresh();
}

void CCoordinateSystemDlg::OnSeven() {
  if (RunPage<CCoordinateSystemSevenDlg>(this, m_nReadOnly, m_Parameter.SevenPar)) Refresh();
}

void CCoordinateSystemDlg::OnFour() {
  if (RunPage<CCoordinateSystemFourDlg>(this, m_nReadOnly, m_Parameter.FourPar)) Refresh();
}

void CCoordinateSystemDlg::OnCorrect() {
  if (RunPage<CCoordinateSystemCorrectDlg>(this, m_nReadOnly, m_Parameter.CorrectPar)) Refresh();
}

void CCoordinateSystemDlg::OnHeight() {
  // The hub edits all three height parts at once; on IDOK all three are copied back together.
  CCoordinateSystemHgtDlg hub(this);
  hub.m_bReadOnly = m_nReadOnly;
  hub.m_HeightFittingPar = m_Parameter.HeightFittingPar;
  hub.m_VerticalPar = m_Parameter.VerticalPar;
  hub.m_GeoidPar = m_Parameter.GeoidPar;
  if (hub.DoModal() != IDOK) return;
  m_Parameter.HeightFittingPar = hub.m_HeightFittingPar;
  m_Parameter.VerticalPar = hub.m_VerticalPar;
  m_Parameter.GeoidPar = hub.m_GeoidPar;
  Refresh();
}

void CCoordinateSystemDlg::PopUp(UINT menuId, int buttonId) {
  design::PopupAtButton(this, menuId, 0, *GetDlgItem(buttonId));
}

void CCoordinateSystemDlg::OnApply() { PopUp(IDR_MENU_COORDINATE_SYSTEM_IMPORT, 1063); }
void CCoordinateSystemDlg::OnSave() { PopUp(IDR_MENU_COORDINATE_SYSTEM_EXPORT, 1013); }

void CCoordinateSystemDlg::OnCancelProtection() {
  // Only a confirmed request goes on. The copy is then replaced by the system read from "<project
  // path>\<work name>.SP"; for example, project path D and work name W give D\W.SP.
  if (MessageBox(_T("确定取消加密参数？"), _T("Warning"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  CString path;
  if (g_pMainFrame) {
    const CProject& project = g_pMainFrame->m_Project;
    path.Format(_T("%s\\%s.SP"), project.GetProjectPath().GetString(), project.GetWorkInfo().Name.GetString());
  }
  CCoordinateSystem plain;
  plain.SetFileName(path);
  // Defaults in place of the project's system would be applied on OK and
  // every point recomputed with them: an unread file changes nothing.
  if (path.IsEmpty() || !plain.Read()) {
    MessageBox(_T("坐标系统文件读取失败！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Flag, limit date, parameters and password all come from the same file, so the protection data
  // matches the copy it describes.
  m_nEncrypt = plain.IsEncrypt();
  m_LimitDate = plain.GetLimitDate();
  m_Parameter = plain.GetCoordinateSystemPar();
  m_strPassword = plain.GetPassword();
  Refresh();
}

void CCoordinateSystemDlg::OnApplyLocal() {
  CCoordinateSystemSetDlg manager(this);
  // The manager starts from the project's current system, not from this working copy.
  manager.m_CoordinateSystem.SetCoordinateSystemPar(ProjectParameters());
  if (manager.DoModal() != IDOK) return;
  const CCoordinateSystem& chosen = manager.m_CoordinateSystem;
  m_Parameter = chosen.GetCoordinateSystemPar();
  m_nEncrypt = chosen.IsEncrypt();
  m_LimitDate = chosen.GetLimitDate();
  m_strPassword = chosen.GetPassword();
  // Records the file the copy came from, for the caller to take after IDOK.
  m_strSourceFile = manager.m_strFileName;
  Refresh();
}

void CCoordinateSystemDlg::OnApplyShare() {
  CDeviceNetFileDownloadDlg download(FrameShareContext(), this);
  download.m_nFileType = kShareKindParameterDownload;
  download.DoModal();  // what it leaves counts, however it closed
  const CString path = download.m_strLocalFile;
  // An empty path means nothing was downloaded, and the copy stays as it was.
  if (path.IsEmpty()) return;
  CCoordinateSystem shared;
  // Seeds the reader with the project's system before the file is read.
  shared.SetCoordinateSystemPar(ProjectParameters());
  shared.SetFileName(path);
  // A file that cannot be read leaves the working copy and its protection data unchanged.
  if (!shared.Read()) return;
  m_Parameter = shared.GetCoordinateSystemPar();
  m_nEncrypt = shared.IsEncrypt();
  m_LimitDate = shared.GetLimitDate();
  m_strPassword = shared.GetPassword();
  m_strSourceFile = path;
  Refresh();
}

void CCoordinateSystemDlg::OnSaveLocal() {
  CCoordinateSystemSetNameDlg names(this);
  if (names.DoModal() != IDOK) return;
  CCoordinateSystem file;
  // Without encryption, no limit date or passwords are set, so the file object keeps its
  // default-constructed values for them.
  if (names.m_bEncrypt) {
    file.SetLimitDate(names.m_LimitDate);
    file.SetPassword(names.m_strPassword);
    file.SetPassword_Advance(names.m_strPasswordAdvance);
  }
  file.SetFileName(names.FilePath());
  // Saves the working copy, not the project's system.
  file.SetCoordinateSystemPar(m_Parameter);
  if (file.Save())
    MessageBox(_T("坐标系统文件保存完毕！"), _T("Info"), MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(_T("坐标系统文件保存失败！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
}

void CCoordinateSystemDlg::OnShare() {
  CDeviceNetFileUploadDlg upload(FrameShareContext(), this);
  upload.m_nFileType = kShareKindParameterUpload;
  upload.DoModal();
}
