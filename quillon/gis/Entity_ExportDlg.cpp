/*
 * Exports one data file from the data folder in the kind picked in the type list, including
 * user-defined formats kept in a format file in the project's config folder. OnInitDialog lists
 * the data files and loads the formats. The format buttons change m_FormatList and the list box
 * together, index for index, and save the format file after each change. OnOK checks the choices,
 * asks for the target, opens its own CPointManage on the data file and hands it to RunExport,
 * whose result chooses the closing message.
 */
#include "gis/Entity_ExportDlg.h"

#include "common/Progress_SimpleDlg.h"
#include "common/SelectFileDlg.h"
#include "common/SelectFolderDlg.h"
#include "gis/DxfExportNameDlg.h"
#include "gis/EntityDictionary.h"
#include "gis/EntityExporter.h"
#include "gis/Entity_Export_Define_ItemDlg.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "project/RecordFileOpenDlg.h"
#include "res/FeatureDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CEntity_ExportDlg, CDialog)
  ON_CBN_SELCHANGE(1215, OnTypeChanged)
  ON_BN_CLICKED(1056, OnImport)
  ON_BN_CLICKED(1057, OnNewFormat)
  ON_BN_CLICKED(1058, OnEditFormat)
  ON_BN_CLICKED(1059, OnDeleteFormat)
END_MESSAGE_MAP()

namespace {

// These values are the type combo's indexes, read into m_nType by DDX_CBIndex.
enum Type { USER = 0, XYH = 1, BLH = 2, SHP_GRID = 3, SHP_GEODETIC = 4, DXF = 5, KML = 6, KMZ = 7, DXF_XY = 8, GPX = 9 };

void Warn(CWnd* w, const char16_t* text) { w->MessageBox(text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }

// A format's list text, built from its TableName and DefineFormat.
CString Entry(const ExportFileFormat& f, const char16_t* pattern) {
  CString s;
  s.Format(pattern, f.TableName, f.DefineFormat);
  return s;
}

// The dictionary of the frame's open data file, or null after telling why.
CEntityDictionary* FrameDictionary(CWnd* w) {
  CEntityDictionary* d = g_pMainFrame ? g_pMainFrame->m_PointManage.GetDictionary() : nullptr;
  if (!d) {
    Warn(w, u"错误，数据字典为空，请检查！");
    return nullptr;
  }
  if (d->m_Entities.IsEmpty()) {
    Warn(w, u"错误，数据字典没有定义要素，请检查！");
    return nullptr;
  }
  return d;
}

// The Shapefiles' folder chooser, opened on the project's data folder: an OK
// before any other folder is tapped (the second tap of a double tap on
// 导出 lands on OK) writes into the project, not beside the device's own files.
class CShapeFolderDlg : public CSelectFolderDlg {
 public:
  CShapeFolderDlg(CWnd* parent, const CString& start) : CSelectFolderDlg(parent), m_strStart(start) {}
  BOOL OnInitDialog() override {
    CSelectFolderDlg::OnInitDialog();
    CString start = m_strStart;
    start.TrimRight(u"\\");
    // When the start folder is found in the tree, its path with one trailing backslash becomes the
    // result at once, so an OK with no tap returns it.
    if (!start.IsEmpty() && m_tree.SelectPath(start))
      if (HTREEITEM item = m_tree.GetSelectedItem()) m_strPath.Format(u"%s\\", m_tree.GetItemPath(item).GetString());
    return TRUE;
  }

 private:
  CString m_strStart;
};

}  // namespace

CEntity_ExportDlg::CEntity_ExportDlg(CWnd* parent) : CDialog(IDD_ENTITY_EXPORT, parent) { RegisterFeatureDialogs(); }

void CEntity_ExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1093, m_comboDataFile);
  DDX_Control(dx, 1215, m_comboType);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1029, m_listFormats);
  DDX_Control(dx, 1056, m_btnImport);
  DDX_Control(dx, 1057, m_btnNew);
  DDX_Control(dx, 1058, m_btnEdit);
  DDX_Control(dx, 1059, m_btnDelete);
  DDX_CBString(dx, 1093, m_strDataFile);
  DDX_CBIndex(dx, 1215, m_nType);
}

// The Shapefile types return no extension because they write into a chosen folder. The user type's
// "dat" is replaced in OnOK by the format's own extension.
CString CEntity_ExportDlg::TypeExtension(int type) {
  switch (type) {
    case SHP_GRID:
    case SHP_GEODETIC:
      return CString();
    case DXF:
    case DXF_XY:
      return u"dxf";
    case KML:
      return u"kml";
    case KMZ:
      return u"kmz";
    case GPX:
      return u"gpx";
    default:
      return u"dat";
  }
}

BOOL CEntity_ExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  CMainFrame* frame = g_pMainFrame;
  // Feature data files (.GD) are listed when the open project's data mode is 2; point files (.PD)
  // are listed otherwise.
  const bool features = frame && frame->m_Project.IsOpen() && frame->m_Project.GetDataOption().Mode == 2;
  CStringArray names;
  CRecordFileOpenDlg::ListDataFiles(m_strDataFolder, features ? u".GD" : u".PD", names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_comboDataFile.AddString(names[i]);
  if (m_comboDataFile.GetCount() > 0) m_comboDataFile.SetCurSel(0);

  CString config = frame ? frame->m_Project.GetConfigPath() : CString();
  config.TrimRight(u"\\");
  const CString file = config + u"\\EntityExport.eef";
  // After a failed load the list starts empty but keeps the file path, so the first Save creates
  // the format file there.
  if (m_FormatList.Load(file)) {
    for (INT_PTR i = 0; i < m_FormatList.m_Formats.GetSize(); ++i)
      m_listFormats.AddString(Entry(m_FormatList.m_Formats[i], u"[%s]:%s"));
    if (m_listFormats.GetCount() > 0) m_listFormats.SetCurSel(0);
  } else {
    m_FormatList.m_Formats.RemoveAll();
    m_FormatList.m_strFilePath = file;
  }
  // The first file's name goes into m_strDataFile so that the following UpdateData(FALSE) shows
  // it.
  if (m_comboDataFile.GetCurSel() >= 0) m_comboDataFile.GetLBText(m_comboDataFile.GetCurSel(), m_strDataFile);
  UpdateData(FALSE);
  UpdateEnabling();
  return TRUE;
}

void CEntity_ExportDlg::UpdateEnabling() {
  // The format list and its buttons work only for the user type.
  const BOOL user = m_nType == USER;
  for (CWnd* w : std::initializer_list<CWnd*>{&m_listFormats, &m_btnImport, &m_btnNew, &m_btnEdit, &m_btnDelete})
    w->EnableWindow(user);
}

void CEntity_ExportDlg::OnTypeChanged() {
  // The new type is read before the enabling is updated, then written back.
  UpdateData(TRUE);
  UpdateEnabling();
  UpdateData(FALSE);
}

void CEntity_ExportDlg::OnImport() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(FALSE);
  chooser.AddFilter(u"*.eef");
  chooser.SetAllFilesFilter(TRUE);
  if (chooser.DoModal() != IDOK) return;
  CDefineFileFormat imported;
  // An unreadable file adds nothing. Each loaded format is appended to both the array and the
  // list, which keeps their indexes equal, and the whole list is saved once.
  if (!imported.Load(chooser.GetFilePath())) return;
  for (INT_PTR i = 0; i < imported.m_Formats.GetSize(); ++i) {
    m_FormatList.m_Formats.Add(imported.m_Formats[i]);
    m_listFormats.AddString(Entry(imported.m_Formats[i], u"[%s]%s"));
  }
  if (m_listFormats.GetCurSel() < 0 && m_listFormats.GetCount() > 0) m_listFormats.SetCurSel(0);
  m_FormatList.Save();
}

void CEntity_ExportDlg::OnNewFormat() {
  // A new format needs an open data file and a dictionary with features, because the editor is
  // given that dictionary.
  if (!g_pMainFrame || !g_pMainFrame->m_PointManage.IsOpen()) {
    Warn(this, u"错误，请先打开数据文件！");
    return;
  }
  CEntityDictionary* dictionary = FrameDictionary(this);
  if (!dictionary) return;
  CEntity_Export_Define_ItemDlg editor;
  editor.m_pDictionary = dictionary;
  if (editor.DoModal() != IDOK) return;
  m_FormatList.m_Formats.Add(editor.m_Format);
  m_listFormats.AddString(Entry(editor.m_Format, u"[%s]:%s"));
  m_FormatList.Save();
}

void CEntity_ExportDlg::OnEditFormat() {
  UpdateData(TRUE);
  const int sel = m_listFormats.GetCurSel();
  // The list box index is used directly as the array index, which holds because every change
  // touches both at the same index.
  if (sel < 0 || sel >= m_FormatList.m_Formats.GetSize()) return;
  CEntityDictionary* dictionary = FrameDictionary(this);
  if (!dictionary) return;
  CEntity_Export_Define_ItemDlg editor;
  editor.m_pDictionary = dictionary;
  editor.m_Format = m_FormatList.m_Formats[sel];
  if (editor.DoModal() == IDOK) {
    // The entry is replaced in place and reselected; a cancelled edit leaves both the list and the
    // array unchanged.
    m_listFormats.DeleteString(sel);
    m_listFormats.InsertString(sel, Entry(editor.m_Format, u"[%s]:%s"));
    m_listFormats.SetCurSel(sel);
    m_FormatList.m_Formats[sel] = editor.m_Format;
    m_FormatList.Save();
  }
  UpdateData(FALSE);
}

void CEntity_ExportDlg::OnDeleteFormat() {
  const int sel = m_listFormats.GetCurSel();
  if (sel < 0 || sel >= m_FormatList.m_Formats.GetSize()) {
    Warn(this, u"没有选中格式，请选择！");
    return;
  }
  m_FormatList.m_Formats.RemoveAt(sel);
  m_listFormats.DeleteString(sel);
  m_FormatList.Save();
}

int CEntity_ExportDlg::RunExport(CPointManage& manager, const CString& target, const ExportFileFormat& format,
                                 int dxfFlags) {
  // Returns above 0 on success, 0 on failure, and -1 only when a KML or KMZ export was declined.
  // The XYH, BLH, Shapefile and DXF results are passed through as the manager returns them.
  switch (m_nType) {
    case USER:
      return manager.ExportEntitiesUserFormat(target, format) ? 1 : 0;
    case XYH:
      return manager.ExportNameXYHCode(target);
    case BLH:
      return manager.ExportNameBLHCode(target);
    case SHP_GRID:
    case SHP_GEODETIC: {
      const CoordinateSystem_Parameter par =
          g_pMainFrame ? g_pMainFrame->m_CoordinateSystem.GetCoordinateSystemPar() : CoordinateSystem_Parameter();
      // Grid Shapefiles pass 1 and geodetic ones 0; without a frame, a default coordinate system
      // parameter is used.
      return manager.ExportEntitiesShp(target, par, m_nType == SHP_GRID ? 1 : 0);
    }
    case DXF:
      // Only the low byte of the label dialog's flags is passed.
      return manager.ExportEntitiesDxfPolyline(target, dxfFlags & 0xFF);
    case KML:
    case KMZ: {
      BOOL declined = FALSE;
      const int ok = ExportEntitiesKml(&manager, target, &declined);
      return ok ? 1 : (declined ? -1 : 0);
    }
    case DXF_XY:
      return manager.ExportEntitiesDxf(target);
    case GPX: {
      // The progress window is modeless and lives only while ExportGPX runs, which receives its
      // handle. A final 100 of 100 message is sent before the window is destroyed.
      auto* progress = new CProgress_SimpleDlg;
      progress->Create(nullptr);
      progress->CenterWindow();
      progress->ShowWindow(SW_SHOW);
      progress->UpdateWindow();
      progress->SetStatusText(u"正在转换...");
      const BOOL ok = manager.ExportGPX(target, progress->GetSafeHwnd());
      GPSCommandProgress done;
      done.Done = 100;
      done.Total = 100;
      progress->SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&done), 100);
      progress->DestroyWindow();
      delete progress;
      return ok ? 1 : 0;
    }
    default:
      return 0;
  }
}

void CEntity_ExportDlg::OnOK() {
  UpdateData(TRUE);
  // Checks run in order: data file, its existence, user format, DXF labels, then target. Each one
  // returns quietly on cancel or after its warning.
  if (m_comboDataFile.GetCurSel() < 0 || m_strDataFile.IsEmpty()) {
    Warn(this, u"数据文件为空，请先选择数据文件！");
    return;
  }
  CMainFrame* frame = g_pMainFrame;
  // The data file is looked up in the open project's data folder, or in m_strDataFolder when no
  // project is open.
  CString folder = frame && frame->m_Project.IsOpen() ? frame->m_Project.GetDataPath() : m_strDataFolder;
  folder.TrimRight(u"\\");
  const CString dataPath = folder + u"\\" + m_strDataFile;
  if (GetFileAttributes(dataPath) == INVALID_FILE_ATTRIBUTES) {
    Warn(this, u"该数据文件不存在，请检查！");
    return;
  }
  ExportFileFormat format;
  CString extension = TypeExtension(m_nType);
  if (m_nType == USER) {
    const int f = m_listFormats.GetCurSel();
    if (f < 0 || f >= m_FormatList.m_Formats.GetSize()) {
      Warn(this, u"请选择自定义文件格式！");
      return;
    }
    format = m_FormatList.m_Formats[f];
    // A user format supplies the extension for the save dialog.
    extension = format.ExtendName;
  }
  int dxfFlags = 0;
  if (m_nType == DXF) {
    CDxfExportNameDlg labels;
    if (labels.DoModal() != IDOK) return;
    dxfFlags = labels.m_nFlags;
  }
  CString target;
  if (m_nType == SHP_GRID || m_nType == SHP_GEODETIC) {
    CShapeFolderDlg chooser(this, folder);
    // A cancelled or empty folder choice ends the export.
    if (chooser.DoModal() != IDOK || chooser.m_strPath.IsEmpty()) return;
    target = chooser.m_strPath;
  } else {
    CSelectFileDlg chooser(this);
    chooser.SetSaveMode(TRUE);
    chooser.AddFilter(u"*." + extension);
    chooser.SetDefaultExt(u"." + extension);
    if (chooser.DoModal() != IDOK) return;
    target = chooser.GetFilePath();
  }

  int result = 0;
  {
    // The block ends before any message, so the manager is destroyed and the cursor restored
    // before the result is shown.
    CWaitCursor wait;
    CPointManage manager;
    // The export opens its own manager on the chosen file, separate from the frame's.
    if (!manager.Open(dataPath)) {
      MessageBox(u"输出文件错误——打开数据文件失败!", u"Prompt", MB_OK | MB_ICONSTOP);
      return;
    }
    result = RunExport(manager, target, format, dxfFlags);
  }
  // A kept file is the user's choice, not a failure: nothing more to say.
  if (result > 0)
    MessageBox(u"输出文件完成!", u"Prompt", MB_OK | MB_ICONINFORMATION);
  else if (result == 0)
    MessageBox(u"输出文件失败!", u"Prompt", MB_OK | MB_ICONSTOP);
}
