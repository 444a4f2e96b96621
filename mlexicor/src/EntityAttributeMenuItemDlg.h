// One menu item text (or several, separated by ";"), typed or imported from
// a text file with one item per line.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

// The list an item dialog serves: its separator may not be typed into an
// item, since it would split the item when the file is read again.
enum class ItemListKind { Menu, StepMenu };

class CEntityAttributeMenuItemDlg : public CDialog {
 public:
  explicit CEntityAttributeMenuItemDlg(CWnd* parent = nullptr, ItemListKind kind = ItemListKind::Menu);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnImport();

  CString m_strItem;
  CButton m_btnImport;
  // 0 adding, 1 editing one row.
  int m_nEditMode = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  ItemListKind m_Kind;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The items of an imported text file's bytes (code page 936): lines cut at
// LF, else at CR, trimmed, the empty ones dropped, each followed by ";". A
// last line without a line end counts too.
CString ItemsFromTextFile(const std::string& bytes);
