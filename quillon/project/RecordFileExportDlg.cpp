/*
 * Runs the point export dialog. The user picks a data file of the project, a file type from
 * kTypes, a format from DataExport.ded when the type is user-defined, and then a target file. Each
 * kTypes index is the type number used by TypeExtension, UpdateEnabling and RunWriter, so all four
 * must agree. The format list box and m_FormatList.m_Formats are kept at matching indices, and
 * each add, edit, delete or import saves the format file at once. OnOK opens the data file in a
 * fresh CPointManage and passes it to the writer for the type.
 */
#include "project/RecordFileExportDlg.h"

#include "common/Progress_SimpleDlg.h"
#include "common/SelectFileDlg.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/RecordFileExportOptionDlg.h"
#include "project/RecordFileFormatDefineDlg.h"
#include "project/RecordFileOpenDlg.h"
#include "res/DataFileDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CRecordFileExportDlg, CDialog)
  ON_CBN_SELCHANGE(1215, OnFileTypeChanged)
  ON_BN_CLICKED(1005, OnOptions)
  ON_BN_CLICKED(1056, OnImport)
  ON_BN_CLICKED(1057, OnNewFormat)
  ON_BN_CLICKED(1058, OnEditFormat)
  ON_BN_CLICKED(1059, OnDeleteFormat)
END_MESSAGE_MAP()

namespace {

// Type numbers, as indices into kTypes.
constexpr int kUserFormat = 0;
constexpr int kRawCsv = 6;
[[maybe_unused]] constexpr int kGpx = 10;

const char16_t* const kTypes[] = {u"自定义文件格式",
                                  u"点名,坐标x,坐标y,坐标h,编码",
                                  u"点名,纬度,经度,高程,编码",
                                  u"AutoCAD文件格式(dxf)",
                                  u"GoogleEarth文件格式(kml)",
                                  u"点名,编码,坐标y,坐标x,坐标h(Cass)",
                                  u"原始测量数据格式(csv)",
                                  u"思维电力格式(swd)",
                                  u"AutoCAD文件格式(dxf)-高程(编码)",
                                  u"AutoCAD文件格式(dxf)-(XY)",
                                  u"GPX",
                                  u"点名,坐标x,坐标y,坐标h,里程,偏距"};

void Warn(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

CRecordFileExportDlg::CRecordFileExportDlg(CWnd* parent) : CDialog(IDD_RECORD_FILE_EXPORT, parent) {
  RegisterDataFileDialogs();
}

void CRecordFileExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1093, m_comboDataFile);
  DDX_Control(dx, 1215, m_comboFileType);
  DDX_Control(dx, 1029, m_listFormats);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

CString CRecordFileExportDlg::TypeExtension(int fileType) {
  switch (fileType) {
    case 3:
    case 8:
    case 9:
      return u"dxf";
    case 4:
      return u"kml";
    case 6:
      return u"csv";
    case 7:
      return u"swd";
    case 10:
      return u"gpx";
    case 11:
      return u"txt";
    default:
      return u"dat";
  }
}

BOOL CRecordFileExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboFileType.ResetContent();
  for (const char16_t* t : kTypes) m_comboFileType.AddString(t);
  // A stored type outside 0 to 11 falls back to type 1.
  m_comboFileType.SetCurSel(m_nFileType >= 0 && m_nFileType < 12 ? m_nFileType : 1);

  CMainFrame* frame = g_pMainFrame;
  // Projects in data mode 2 list ".GD" files; in every other case, including when no project is
  // open, ".PD" files are listed.
  const bool features = frame && frame->m_Project.IsOpen() && frame->m_Project.GetDataOption().Mode == 2;
  CStringArray names;
  CRecordFileOpenDlg::ListDataFiles(m_strDataFolder, features ? u".GD" : u".PD", names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_comboDataFile.AddString(names[i]);
  // The first data file is preselected so that OnOK works without a pick.
  if (m_comboDataFile.GetCount() > 0) m_comboDataFile.SetCurSel(0);
  UpdateEnabling();

  if (m_strProgramFolder.IsEmpty() && frame) m_strProgramFolder = frame->m_strProgramFolder;
  CString folder = m_strProgramFolder;
  folder.TrimRight(u"\\");
  // If the format file loads, its formats fill the list in file order. If it does not, only its
  // path is set, so the first Save after a format is added writes the file into the program
  // folder.
  if (m_FormatList.Load(folder + u"\\DataExport.ded")) {
    for (INT_PTR i = 0; i < m_FormatList.m_Formats.GetSize(); ++i)
      m_listFormats.AddString(m_FormatList.m_Formats[i].DefineFormat);
    if (m_listFormats.GetCount() > 0) m_listFormats.SetCurSel(0);
  } else {
    m_FormatList.m_strFilePath = folder + u"\\DataExport.ded";
  }
  return TRUE;
}

void CRecordFileExportDlg::UpdateEnabling() {
  m_nFileType = m_comboFileType.GetCurSel();
  // The options button is off only for raw CSV; the format list and its four buttons work only for
  // the user-defined type.
  GetDlgItem(1005)->EnableWindow(m_nFileType != kRawCsv);
  for (int id : {1029, 1056, 1057, 1058, 1059}) GetDlgItem(id)->EnableWindow(m_nFileType == kUserFormat);
}

void CRecordFileExportDlg::OnFileTypeChanged() { UpdateEnabling(); }

void CRecordFileExportDlg::OnOptions() {
  CMainFrame* frame = g_pMainFrame;
  CRecordFileExportOptionDlg dlg(this);
  // The filter is read from the frame's point manager and written back to it; with no frame, the
  // option dialog opens with its defaults and its result is dropped.
  if (frame) dlg.m_Filter = frame->m_PointManage.GetPointTypeFilter();
  if (dlg.DoModal() != IDOK) return;
  if (frame) frame->m_PointManage.SetPointTypeFilter(dlg.m_Filter);
}

void CRecordFileExportDlg::OnImport() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(FALSE);
  chooser.AddFilter(u"*.ded");
  chooser.SetAllFilesFilter(TRUE);
  if (chooser.DoModal() != IDOK) return;
  CDefineFileFormat imported;
  if (!imported.Load(chooser.GetFilePath())) return;
  // Imported formats are added after the existing ones, in the array and the list alike, and the
  // combined set is saved at once; a file that fails to load adds nothing and saves nothing.
  for (INT_PTR i = 0; i < imported.m_Formats.GetSize(); ++i) {
    m_FormatList.m_Formats.Add(imported.m_Formats[i]);
    m_listFormats.AddString(imported.m_Formats[i].DefineFormat);
  }
  // The first format is selected only when nothing is selected yet.
  if (m_listFormats.GetCount() > 0 && m_listFormats.GetCurSel() < 0) m_listFormats.SetCurSel(0);
  m_FormatList.Save();
}

void CRecordFileExportDlg::OnNewFormat() {
  CRecordFileFormatDefineDlg editor(this);
  if (editor.DoModal() != IDOK) return;
  // A new format goes to the end of both the list and the array, so their indices stay matched.
  m_listFormats.AddString(editor.m_Format.DefineFormat);
  m_FormatList.m_Formats.Add(editor.m_Format);
  m_FormatList.Save();
}

void CRecordFileExportDlg::OnEditFormat() {
  const int sel = m_listFormats.GetCurSel();
  // Checking the index against m_Formats as well as the list guards against any mismatch between
  // the two.
  if (sel < 0 || sel >= m_FormatList.m_Formats.GetSize()) return;
  CRecordFileFormatDefineDlg editor(this);
  editor.m_Format = m_FormatList.m_Formats[sel];
  if (editor.DoModal() != IDOK) return;
  // Deleting and inserting at the same index replaces the shown name in place, and the array entry
  // at that index is replaced to match.
  m_listFormats.DeleteString(sel);
  m_listFormats.InsertString(sel, editor.m_Format.DefineFormat);
  m_listFormats.SetCurSel(sel);
  m_FormatList.m_Formats[sel] = editor.m_Format;
  m_FormatList.Save();
}

void CRecordFileExportDlg::OnDeleteFormat() {
  const int sel = m_listFormats.GetCurSel();
  if (sel < 0 || sel >= m_FormatList.m_Formats.GetSize()) {
    Warn(this, u"没有选中格式，请选择！");
    return;
  }
  // The format is removed from the array and the list at the same index, then the file is saved.
  m_FormatList.m_Formats.RemoveAt(sel);
  m_listFormats.DeleteString(sel);
  m_FormatList.Save();
}

int CRecordFileExportDlg::RunWriter(CPointManage& manager, int fileType, const CString& path,
                                    const ExportFileFormat& format) {
  // Types 1 and 11 and any unknown number have no writer of their own in the first cases: type 11
  // has its own case further down, while type 1 falls to the default writer, matching its "dat"
  // extension.
  switch (fileType) {
    case 0:
      return manager.ExportUserFormat(path, format);
    case 2:
      return manager.ExportNameBLHCode(path);
    case 3:
    case 8:
    case 9:
      // The three DXF types share one writer, which receives the type number to tell them apart.
      return manager.ExportPointsDxf(path, fileType);
    case 4:
      return manager.ExportKML(path);
    case 5:
      return manager.ExportNameCodeYXH(path);
    case 6:
      return manager.ExportRawCsv(path);
    case 7:
      return manager.ExportPowerLineSwd(path);
    case 10: {
      // GPX gets a modeless progress window whose handle is passed to the writer. When the writer
      // returns, a final 100-of-100 progress message is sent and the window is destroyed, whether
      // or not the export worked.
      CProgress_SimpleDlg progress(this);
      progress.Create(this);
      progress.ShowWindow(SW_SHOW);
      progress.UpdateWindow();
      progress.SetStatusText(u"正在转换...");
      const int ok = manager.ExportGPX(path, progress.GetSafeHwnd());
      GPSCommandProgress done;
      done.Done = 100;
      done.Total = 100;
      progress.SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&done), 100);
      progress.DestroyWindow();
      return ok;
    }
    case 11:
      return manager.ExportNameXYHMileage(path);
    default:
      return manager.ExportNameXYHCode(path);
  }
}

void CRecordFileExportDlg::OnOK() {
  // The type is read again from the combo box so that the export uses what is shown, even without
  // a change notification.
  m_nFileType = m_comboFileType.GetCurSel();
  const int sel = m_comboDataFile.GetCurSel();
  if (sel < 0) {
    Warn(this, u"数据文件为空，请先选择数据文件！");
    return;
  }
  m_comboDataFile.GetLBText(sel, m_strDataFile);
  CMainFrame* frame = g_pMainFrame;
  // The data file is looked for in the open project's data folder, otherwise in m_strDataFolder,
  // and it must still exist; a file removed since it was listed is reported here.
  CString folder = frame && frame->m_Project.IsOpen() ? frame->m_Project.GetDataPath() : m_strDataFolder;
  folder.TrimRight(u"\\");
  const CString dataPath = folder + u"\\" + m_strDataFile;
  if (GetFileAttributes(dataPath) == INVALID_FILE_ATTRIBUTES) {
    Warn(this, u"该数据文件不存在，请检查！");
    return;
  }
  ExportFileFormat format;
  if (m_nFileType == kUserFormat) {
    const int f = m_listFormats.GetCurSel();
    if (f < 0) {
      Warn(this, u"请选择自定义文件格式！");
      return;
    }
    if (f >= m_FormatList.m_Formats.GetSize()) {
      Warn(this, u"没有选择自定义文件格式，请检查！");
      return;
    }
    format = m_FormatList.m_Formats[f];
  }
  // A user-defined format brings its own extension; otherwise type 6, for example, gives "csv", so
  // the chooser filters on "*.csv" and adds ".csv" by default.
  const CString extension = m_nFileType == kUserFormat ? format.ExtendName : TypeExtension(m_nFileType);
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(TRUE);
  chooser.AddFilter(u"*." + extension);
  chooser.SetDefaultExt(u"." + extension);
  if (chooser.DoModal() != IDOK) return;
  const CString target = chooser.GetFilePath();
  // Exports ask before they replace a file; the KML writer asks itself.
  if (m_nFileType != 4 && !AskBeforeOverwriting(this, target)) return;

  // The wait cursor stays until the function returns, which covers the open and the write.
  CWaitCursor wait;
  CPointManage manager;
  // Each export opens its own point manager on the data file, so the frame's manager and its open
  // file are left alone.
  if (!manager.Open(dataPath)) {
    MessageBox(u"输出文件错误——打开数据文件失败!", u"Prompt", MB_OK | MB_ICONERROR);
    return;
  }
  // The frame's filter, without rewriting its settings file.
  if (frame) manager.m_PointTypeFilter = frame->m_PointManage.GetPointTypeFilter();
  if (RunWriter(manager, m_nFileType, target, format))
    MessageBox(u"输出文件完成!", u"Prompt", MB_OK | MB_ICONINFORMATION);
  else
    MessageBox(u"输出文件失败，请检查!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

BOOL AskBeforeOverwriting(CWnd* owner, const CString& path) {
  // No file at the path means nothing is replaced, so TRUE is returned without a prompt.
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return TRUE;
  CString ask;
  ask.Format(u"文件%s已经存在，是否覆盖？", path.GetString());
  return owner->MessageBox(ask, u"Warning", MB_YESNO | MB_ICONQUESTION) == IDYES;
}
