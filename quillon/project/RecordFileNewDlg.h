// The name of a new data file and, for attribute collection, its feature
// dictionary. In its project-creation form the kind of project is chosen
// too, and only the wide OK button closes it.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/Project.h"

class CEntityDictionary;

class CRecordFileNewDlg : public CDialog {
 public:
  explicit CRecordFileNewDlg(CWnd* parent = nullptr);
  ~CRecordFileNewDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The dictionary path kept in "NewFile.cfg" of a folder; "" when unreadable.
  static CString ReadLexicorFileName(const CString& settingsFolder);
  static BOOL WriteLexicorFileName(const CString& settingsFolder, const CString& path);
  // Puts the point, line and area types in front of the dictionary's own.
  static void InsertDefaultEntities(CEntityDictionary& dictionary);

  // The dictionary for the new file; the caller owns it afterwards (null
  // when none was loaded or built).
  CEntityDictionary* TakeDictionary();

  int m_bCreateProjectForm = 0;
  int m_bModeSelectable = 0;
  CString m_strSettingsFolder;
  DataOption m_DataOption;
  CString m_strFileName;
  CString m_strDictionaryPath;
  int m_nMode = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowDictionaryControls();
  void Accept();
  void OnKindChanged();
  void OnChooseDictionary();
  void OnWideOK();

  CEntityDictionary* m_pDictionary = nullptr;
  CEditInput_Char m_editName;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CIconButton m_btnWideOK;

  DECLARE_MESSAGE_MAP()
};
