/*
 * Asks for a new data file's name and kind (modes 0 to 2 through three radio buttons) and, for
 * kind 2, a feature dictionary. The dictionary path is kept in "NewFile.cfg" in the settings
 * folder: it is read at start, dropped when that file no longer exists, and written on accept.
 * OnChooseDictionary loads a dictionary at once. Accept builds one from the kept path when none
 * was loaded, puts the point, line and area types in front of its own, and writes the results into
 * m_DataOption. The caller takes the dictionary with TakeDictionary; if it does not, the
 * destructor deletes it.
 */
#include "project/RecordFileNewDlg.h"

#include "common/SelectFileDlg.h"
#include "common/SettingsFile.h"
#include "gis/EntityDictionary.h"
#include "platform/File.h"
#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CRecordFileNewDlg, CDialog)
  ON_BN_CLICKED(1026, OnKindChanged)
  ON_BN_CLICKED(1055, OnKindChanged)
  ON_BN_CLICKED(1027, OnKindChanged)
  ON_BN_CLICKED(1013, OnChooseDictionary)
  ON_BN_CLICKED(1014, OnWideOK)
END_MESSAGE_MAP()

namespace {

constexpr int kKindButtons[] = {1026, 1055, 1027};

// Builds a type with two text attributes, both created on entry with empty defaults; only the name
// attribute counts up by 1 each time.
CEntity* DefaultEntity(const char16_t* name, int type, const char16_t* nameLabel, const char16_t* codeLabel) {
  auto* e = new CEntity;
  e->m_Head.EntityName = name;
  e->m_Head.Type = type;
  e->LABEL1 = nameLabel;
  e->LABEL2 = codeLabel;
  for (const char16_t* label : {nameLabel, codeLabel}) {
    auto* a = static_cast<CEntityAttribute_Text*>(CEntityAttribute::CreateByType(ATTRIBUTE_TYPE_TEXT));
    a->m_Head.ATTRIBUTE_NAME = label;
    a->m_Head.ATTRIBUTE_ENTER_CREATE = 1;
    a->TEXT_DEFAULT.Empty();
    // A pointer comparison, which works because label takes the same two pointers that were passed
    // in.
    if (label == nameLabel) {
      a->TEXT_AUTOINCREASE = 1;
      a->TEXT_AUTOINCREASE_SETP = 1;
    }
    e->m_Attributes.Add(a);
  }
  return e;
}

// The caller appends the data file's extension: a name given with one
// (either kind, any case) loses it once, so it is never doubled.
CString WithoutDataExtension(const CString& name) {
  for (LPCTSTR ext : {_T(".PD"), _T(".GD")}) {
    const CString stripped = CProject::StripExtension(name, ext);
    // The length changes only when an extension was removed: "A.GD" gives "A", and "A.PD.PD" gives
    // "A.PD".
    if (stripped.GetLength() != name.GetLength()) return stripped;
  }
  return name;
}

}  // namespace

CRecordFileNewDlg::CRecordFileNewDlg(CWnd* parent) : CDialog(IDD_RECORD_FILE_NEW, parent) {
  RegisterProjectDialogs();
}

// The dialog owns the dictionary until TakeDictionary hands it on.
CRecordFileNewDlg::~CRecordFileNewDlg() { delete m_pDictionary; }

CEntityDictionary* CRecordFileNewDlg::TakeDictionary() {
  CEntityDictionary* d = m_pDictionary;
  m_pDictionary = nullptr;
  return d;
}

void CRecordFileNewDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1062, m_editName);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1014, m_btnWideOK);
}

CString CRecordFileNewDlg::ReadLexicorFileName(const CString& settingsFolder) {
  CString path;
  CSettingsReader reader;
  // A file that cannot be opened gives an empty path.
  if (!reader.Open(settingsFolder + _T("\\NewFile.cfg"), _T("NewFileConfig"))) return path;
  if (reader.EnterGroup(_T("Option"))) reader.ReadString(_T("LexicorFileName"), path);
  return path;
}

BOOL CRecordFileNewDlg::WriteLexicorFileName(const CString& settingsFolder, const CString& path) {
  CSettingsWriter writer(_T("NewFileConfig"));
  writer.BeginGroup(_T("Option"));
  writer.WriteString(_T("LexicorFileName"), path);
  writer.EndGroup();
  // The save result is returned, but Accept does not check it.
  return writer.Save(settingsFolder + _T("\\NewFile.cfg"));
}

void CRecordFileNewDlg::InsertDefaultEntities(CEntityDictionary& dictionary) {
  // Each insert goes to the front, so they are added in reverse: the list starts with types 0, 1
  // and 2, then the dictionary's own.
  dictionary.m_Entities.InsertAt(0, DefaultEntity(u"面", 2, u"面名称", u"面编码"));
  dictionary.m_Entities.InsertAt(0, DefaultEntity(u"线", 1, u"线名称", u"线编码"));
  dictionary.m_Entities.InsertAt(0, DefaultEntity(u"点", 0, u"点名称", u"点编码"));
}

BOOL CRecordFileNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  m_btnOK.SetIcon(211, cx, cy);
  m_btnCancel.SetIcon(209, cx, cy);
  m_btnWideOK.SetIcon(209, cx, cy);
  // The project-creation form shows only the wide OK button; the normal form shows only OK and
  // Cancel.
  if (m_bCreateProjectForm) {
    m_btnOK.ShowWindow(SW_HIDE);
    m_btnCancel.ShowWindow(SW_HIDE);
  } else {
    m_btnWideOK.ShowWindow(SW_HIDE);
  }
  m_strFileName = m_DataOption.DataFileName;
  m_nMode = m_DataOption.Mode;
  m_strDictionaryPath = ReadLexicorFileName(m_strSettingsFolder);
  if (!m_strDictionaryPath.IsEmpty() && GetFileAttributes(m_strDictionaryPath) == INVALID_FILE_ATTRIBUTES)
    m_strDictionaryPath.Empty();
  m_strFileName = WithoutDataExtension(m_strFileName);
  SetDlgItemText(1062, m_strFileName);
  SetDlgItemText(1019, m_strDictionaryPath);
  // An out-of-range mode checks the first radio, but m_nMode keeps its value until OnKindChanged
  // reads the radios again; a mode of 5, for example, hides the dictionary controls.
  const int kind = m_nMode >= 0 && m_nMode <= 2 ? m_nMode : 0;
  // The ids do not run in order: each radio is set on its own.
  for (int k = 0; k < 3; ++k) CheckDlgButton(kKindButtons[k], k == kind ? BST_CHECKED : BST_UNCHECKED);
  if (!m_bModeSelectable)
    for (int id : kKindButtons) GetDlgItem(id)->ShowWindow(SW_HIDE);
  // Nothing cancels it while the project is being created: its caption's
  // close shows so.
  if (m_bModeSelectable)
    if (CMenu* system = GetSystemMenu(FALSE)) system->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  ShowDictionaryControls();
  return TRUE;
}

void CRecordFileNewDlg::ShowDictionaryControls() {
  // The dictionary controls show only for kind 2.
  const int show = m_nMode == 2 ? SW_SHOW : SW_HIDE;
  for (int id : {1028, 1019, 1013}) GetDlgItem(id)->ShowWindow(show);
}

void CRecordFileNewDlg::OnKindChanged() {
  // With no radio checked, m_nMode keeps its value.
  for (int k = 0; k < 3; ++k)
    if (IsDlgButtonChecked(kKindButtons[k])) m_nMode = k;
  ShowDictionaryControls();
}

void CRecordFileNewDlg::OnChooseDictionary() {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(FALSE);
  chooser.AddFilter(_T("*.xdic"));
  chooser.SetAllFilesFilter(FALSE);
  chooser.SetDefaultExt(_T(".xdic"));
  if (chooser.DoModal() != IDOK) return;
  // The old dictionary is deleted before the new load, so a failed load leaves no dictionary and
  // the shown path unchanged.
  delete m_pDictionary;
  m_pDictionary = new CEntityDictionary;
  if (m_pDictionary->Load(chooser.GetFilePath())) {
    m_strDictionaryPath = chooser.GetFilePath();
    SetDlgItemText(1019, m_strDictionaryPath);
  } else {
    delete m_pDictionary;
    m_pDictionary = nullptr;
  }
}

// While the kind of project is chosen (project creation), Enter and Esc do
// not end the dialog: a project always gets its data file.
void CRecordFileNewDlg::OnOK() {
  if (m_bModeSelectable) return;
  Accept();
}

void CRecordFileNewDlg::OnCancel() {
  if (m_bModeSelectable) return;
  CDialog::OnCancel();
}

// The wide OK button skips the guard in OnOK and accepts even while the kind is being chosen.
void CRecordFileNewDlg::OnWideOK() { Accept(); }

void CRecordFileNewDlg::Accept() {
  CString name;
  GetDlgItemText(1062, name);
  // Trim changes name in place before the extension is removed.
  name = WithoutDataExtension(name.Trim());
  if (name.IsEmpty()) {
    MessageBox(_T("文件名不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The name becomes a file name in the Data folder.
  if (!CProject::IsValidName(name)) {
    MessageBox(_T("文件名无效!"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Reads the radios again so an out-of-range starting mode becomes the checked kind.
  if (m_bModeSelectable) OnKindChanged();
  // When the kind is not shown, the caller's mode is kept.
  const int mode = m_bModeSelectable ? m_nMode : m_DataOption.Mode;
  if (mode == 2) {
    if (!m_pDictionary) {
      m_pDictionary = new CEntityDictionary;
      // The load result is not checked.
      if (!m_strDictionaryPath.IsEmpty()) m_pDictionary->Load(m_strDictionaryPath);
    }
    // The default types are added on every accept, to a chosen dictionary as well as a built one.
    InsertDefaultEntities(*m_pDictionary);
  }
  m_strFileName = name;
  m_DataOption.DataFileName = name;
  m_DataOption.Mode = mode;
  m_DataOption.DictionaryFileName = m_strDictionaryPath;
  // The path is written even when it is empty or the kind is not 2.
  WriteLexicorFileName(m_strSettingsFolder, m_strDictionaryPath);
  EndDialog(IDOK);
}
