// The standard controls, each a Qt widget behind the MFC class.
#pragma once

#include <functional>

#include "platform/Gdi.h"
#include "platform/Wnd.h"

class CImageList;

// Each control's Create takes the place of the window's, as in MFC; the
// window's stays reachable only to the control itself (the using-declarations
// say the hiding is meant).

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 protected:
  using CWnd::Create;
 public:
  // This Create hides every CWnd::Create overload by name. The protected using-declaration brings
  // them back for this class and classes derived from it, but not for outside callers, who must
  // use the caption, style, rect, parent and id form. Every control class in this header repeats
  // the same pair.
  BOOL Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  // A control that overrides DefWindowProc supplies its own default for messages no handler takes.
  // The tree, tab, progress, slider, scroll bar, spin and date-time controls below do not override
  // it and keep CWnd's.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 protected:
  using CWnd::Create;
 public:
  // The id may be left out; the static then gets 0xffff.
  BOOL Create(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xffff);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  // The packed form keeps the start in the low word and the end in the high word. Each is cast to
  // short, so the sign comes back: MAKELONG(0, -1) is 0xFFFF0000, which gives start 0 and end -1,
  // not 65535.
  void SetSel(DWORD selection, BOOL noScroll = FALSE) {
    SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
  }
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(const char16_t* text, BOOL canUndo = FALSE);
  void LimitText(int max = 0);
  // Only converts to int and calls LimitText, so the two set the same limit.
  void SetLimitText(UINT max) { LimitText(static_cast<int>(max)); }
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetPasswordChar(char16_t ch);
  int GetLineCount() const;
  int LineFromChar(int index = -1) const;
  void LineScroll(int lines, int chars = 0);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer() {}
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char16_t* text);
  int InsertString(int index, const char16_t* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  // The CString overload fills text and returns nothing. The buffer overload writes into caller
  // memory, so size that buffer from GetLBTextLen(index) first.
  void GetLBText(int index, CString& text) const;
  int GetLBText(int index, char16_t* buffer) const;
  int GetLBTextLen(int index) const;
  int FindString(int startAfter, const char16_t* text) const;
  int FindStringExact(int startAfter, const char16_t* text) const;
  int SelectString(int startAfter, const char16_t* text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // A pointer is stored as its address in the same DWORD_PTR slot that SetItemData uses, so the
  // two forms share storage. A value set as a pointer comes back from GetItemData as an integer,
  // and the reverse. The control holds only the address, so the pointee must stay alive for as
  // long as it is read back.
  int SetItemDataPtr(int index, void* p) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(p)); }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  BOOL LimitText(int max);
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  void GetDroppedControlRect(LPRECT r) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetTopIndex() const { return 0; }
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const char16_t* text);
  int InsertString(int index, const char16_t* text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  // Unlike CComboBox::GetLBText, the CString overload here returns an int. The buffer overload has
  // the same sizing rule, with GetTextLen giving the length.
  int GetText(int index, CString& text) const;
  int GetText(int index, char16_t* buffer) const;
  int GetTextLen(int index) const;
  int FindString(int startAfter, const char16_t* text) const;
  int FindStringExact(int startAfter, const char16_t* text) const;
  int SelectString(int startAfter, const char16_t* text);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // Shares the item-data slot with SetItemData, exactly as in CComboBox.
  int SetItemDataPtr(int index, void* p) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(p)); }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  // Writes at most max indices into items, an array the caller supplies with room for max ints.
  // GetSelCount gives the number to size it by.
  int GetSelItems(int max, LPINT items) const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  void SetHorizontalExtent(int extent);
  int GetHorizontalExtent() const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetItemRect(int index, LPRECT r) const;
  // Returns an index and reports through the outside reference a second result: whether p lies
  // outside the items.
  int ItemFromPoint(CPoint p, BOOL& outside) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Items are rows addressed by index, and sub-items address the columns of a row. Text, data and
// rect calls therefore take an item index, and the per-column ones take a subItem as well.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Columns
  int InsertColumn(int col, const char16_t* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int InsertColumn(int col, const LVCOLUMN* column);
  BOOL DeleteColumn(int col);
  int GetColumnWidth(int col) const;
  BOOL SetColumnWidth(int col, int width);
  BOOL GetColumn(int col, LVCOLUMN* column) const;
  BOOL SetColumn(int col, const LVCOLUMN* column);
  int GetColumnCount() const;
  // Items
  int InsertItem(int item, const char16_t* text);
  int InsertItem(int item, const char16_t* text, int image);
  int InsertItem(const LVITEM* item);
  // The mask says which of text, state, image and param this call uses. State changes only the
  // bits named in stateMask.
  int InsertItem(UINT mask, int item, const char16_t* text, UINT state, UINT stateMask, int image, LPARAM param);
  BOOL SetItemText(int item, int subItem, const char16_t* text);
  CString GetItemText(int item, int subItem) const;
  // The buffer overload needs max, the capacity of buffer in char16_t; the CString overload needs
  // no size.
  int GetItemText(int item, int subItem, char16_t* buffer, int max) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int item, int subItem, UINT mask, const char16_t* text, int image, UINT state, UINT stateMask,
               LPARAM param);
  BOOL GetItem(LVITEM* item) const;
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL SetItemState(int item, UINT state, UINT mask);
  BOOL SetItemState(int item, LVITEM* state);
  // Only the state bits named in mask are reported.
  UINT GetItemState(int item, UINT mask) const;
  int GetNextItem(int item, int flags) const;
  // Walk the selection with a POSITION: take the first one from GetFirstSelectedItemPosition. Then
  // call GetNextSelectedItem, which returns an item index and moves pos on through its reference
  // parameter, until pos comes back null.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int index);
  BOOL GetCheck(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);
  BOOL EnsureVisible(int item, BOOL partialOK);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int item);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL GetItemRect(int item, LPRECT r, UINT code) const;
  BOOL GetSubItemRect(int item, int subItem, int area, CRect& r) const;
  int HitTest(CPoint p, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info) const;
  // compare receives two items' LPARAM values and data as its third argument. The sign of its
  // result orders the pair.
  BOOL SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), DWORD_PTR data);
  // Styles, colours, images
  DWORD SetExtendedStyle(DWORD exStyle);
  DWORD GetExtendedStyle() const;
  // kind chooses which of the control's image lists is set or read.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF c);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF c);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF c);
  // Always returns null, so any caller has to allow for that before using the result.
  CWnd* GetHeaderCtrl() const { return nullptr; }
  CEdit* EditLabel(int item);
  // Platform side: the height of one row in pixels.
  int GetRowHeight() const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // With the default parent and after, a new item becomes the last top-level item. The overload
  // with images also takes indexes into the list given to SetImageList, one shown normally and one
  // while selected.
  HTREEITEM InsertItem(const char16_t* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const char16_t* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, const char16_t* text);
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL ItemHasChildren(HTREEITEM item) const;
  UINT GetCount() const;
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
  BOOL EnsureVisible(HTREEITEM item);
  CImageList* SetImageList(CImageList* list, int kind);
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  // flags is optional; when it is given, the call can report where p fell as well as returning the
  // item.
  HTREEITEM HitTest(CPoint p, UINT* flags = nullptr) const;

 private:
  CImageList* images_ = nullptr;  // the normal image list; items show its icons
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int item, const char16_t* text);
  LONG InsertItem(int item, const char16_t* text, int image);
  // Unlike the other two overloads, this one takes the whole tab description through a TCITEM
  // pointer.
  LONG InsertItem(int item, TCITEM* tab);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int item);
  int GetCurFocus() const;
  void SetCurFocus(int item);
  BOOL GetItemRect(int item, LPRECT r) const;
  // Works on r in place. larger picks the direction of the conversion between the control's whole
  // rectangle and its display area.
  void AdjustRect(BOOL larger, LPRECT r);
  BOOL GetItem(int item, TCITEM* tab) const;
  BOOL SetItem(int item, TCITEM* tab);
  CImageList* SetImageList(CImageList* list);
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The short parameters limit both ends to -32768..32767. SetRange32 takes the full int range.
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const;
  int SetPos(int pos);
  int OffsetPos(int delta);
  // SetStep sets the amount StepIt advances by, while OffsetPos takes any delta per call.
  int SetStep(int step);
  int StepIt();
  COLORREF SetBarColor(COLORREF c);
  COLORREF SetBkColor(COLORREF c);
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The range setters default redraw to FALSE, whereas CScrollBar's setters default it to TRUE.
  void SetRange(int minPos, int maxPos, BOOL redraw = FALSE);
  void SetRangeMin(int minPos, BOOL redraw = FALSE);
  void SetRangeMax(int maxPos, BOOL redraw = FALSE);
  void GetRange(int& minPos, int& maxPos) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  int GetPos() const;
  void SetPos(int pos);
  void SetTicFreq(int freq);
  int SetPageSize(int size);
  int SetLineSize(int size);
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(LPINT minPos, LPINT maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  // With the default mask the call asks for every field of info.
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
  int GetScrollLimit();
  void ShowScrollBar(BOOL show = TRUE);
  BOOL EnableScrollBar(UINT arrows = 0);
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // SetRange takes shorts, so its ends must lie in -32768..32767; SetRange32 accepts any int.
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // GetRange32 and SetPos32 only forward to GetRange and SetPos. The 32-bit and plain forms
  // therefore read and set the same values.
  void GetRange32(int& lower, int& upper) const { GetRange(lower, upper); }
  int GetPos() const;
  int SetPos(int pos);
  // error is optional; pass a BOOL to learn whether the position could be read.
  int GetPos32(BOOL* error = nullptr) const;
  int SetPos32(int pos) { return SetPos(pos); }
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
};

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
 protected:
  using CWnd::Create;
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  DWORD GetTime(SYSTEMTIME* time) const;
  BOOL SetTime(const SYSTEMTIME* time = nullptr);
  BOOL SetFormat(const char16_t* format);
};
