// The item rows shared by the menu dialog and the cascading entry list:
// "序号" given when a row is added and never renumbered, "选项" the text.
// Adding splits a text at ";"; editing keeps the text as typed.
#pragma once

#include "EntityAttributeMenuItemDlg.h"
#include "platform/ui.h"

class CMenuItemRows {
 public:
  CMenuItemRows(CListCtrl& list, ItemListKind kind) : list_(list), kind_(kind) {}

  // The two columns and the extended styles.
  void SetUp();
  void Append(int number, const CString& text);
  // Rows from the values, numbered by position; blank values leave a gap.
  void Fill(const CStringArray& values);
  // The rows' texts, trimmed, without the empty ones.
  void Collect(CStringArray& values) const;
  int Selected() const;
  int Count() const { return list_.GetItemCount(); }

  // At most 1001 ";"-separated segments, trimmed, each non-empty one a row.
  void AddText(const CString& text);
  void OnNew(CWnd* parent);
  void OnEdit(CWnd* parent);
  void OnDelete();
  void OnUp();
  void OnDown();

 private:
  void Select(int row);
  void SwapTexts(int a, int b);
  CListCtrl& list_;
  ItemListKind kind_;
};
