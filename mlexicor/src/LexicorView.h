// The editor's one window: the open file, the dictionary's note, its
// features, and the buttons that create, edit and delete a feature and
// manage its attributes.
#pragma once

#include "Entity.h"
#include "common/IconButton.h"
#include "platform/FormView.h"
#include "platform/ui.h"

class CLexicorView : public CFormView {
  DECLARE_DYNCREATE(CLexicorView)
 public:
  CLexicorView();
  ~CLexicorView() override;

  void DoDataExchange(CDataExchange* dx) override;
  void OnInitialUpdate() override;

  void OnNewDictionary();
  void OnOpenDictionary();
  void OnNewEntity();
  void OnEditEntity();
  void OnDeleteEntity();
  void OnManageAttributes();
  void OnKillFocusNote();
  void OnEntityListItemChanged(NMHDR* hdr, LRESULT* result);
  void OnEntityListDblClk(NMHDR* hdr, LRESULT* result);

  // True when a feature has exactly this name (case-sensitive).
  BOOL EntityNameExists(const CString& name) const;
  // The first selected row, or -1.
  int GetSelectedRow() const;

  CListCtrl m_EntityList;
  CString m_strFilePath;
  CString m_strNote;
  CString m_strDefaultsPath;
  CEntity m_EntityDefaults;
  CImageList m_TypeImages;
  CIconButton m_btnNewEntity;
  CIconButton m_btnEditEntity;
  CIconButton m_btnDeleteEntity;
  CIconButton m_btnManageAttributes;

 protected:
  // Runs the file chooser; TRUE with the path when it ends with OK.
  BOOL ChooseFile(BOOL save, CString& path);
  void EnableFileControls();
  void InsertEntityRow(int row, const CEntity& entity);
  DECLARE_MESSAGE_MAP()
};
