// The hardware-key table of the device ("\Application Data\Hotkey.cfg") and
// the {int, text} lists of the key dialogs.
#pragma once

#include <span>

#include "platform/afx.h"

class CWnd;

struct HotkeyConfigData {
  int PDAType = 0;
  int bSavelandformHotkeydouble = 0;
  int SavelandformHotkey = -1;
  int bSavecontrolHotkeydouble = 0;
  int SavecontrolHotkey = -1;
  int bSavequickHotkeydouble = 0;
  int SavequickHotkey = -1;
  int bSavecontinumHotkeydouble = 0;
  int SavecontinumHotkey = -1;
  int bLookHotkeydouble = 0;
  int LookHotkey = -1;
  int bUpHotkeydouble = 0;
  int UpHotkey = -1;
  int bDownHotkeydouble = 0;
  int DownHotkey = -1;
  int bBoardHotkeydouble = 0;
  int BoardHotkey = -1;
  int bUp10Hotkeydouble = 0;
  int Up10Hotkey = -1;
  int bDown10Hotkeydouble = 0;
  int Down10Hotkey = -1;
  int bNearHotkeydouble = 0;
  int NearHotkey = -1;
  int bFarHotkeydouble = 0;
  int FarHotkey = -1;
};
static_assert(sizeof(HotkeyConfigData) == 25 * sizeof(int), "25 ints, copied by value");

struct IntStringItem {
  int value = 0;
  CString text;
};

// Reading outside the array raises std::out_of_range (the invalid-argument
// exception of the class library).
class CIntStringArray {
 public:
  void RemoveAll() { m_Items.RemoveAll(); }
  void SetSize(INT_PTR n) { m_Items.SetSize(n); }
  INT_PTR GetSize() const { return m_Items.GetSize(); }
  INT_PTR Add(int value, const CString& text) { return m_Items.Add(IntStringItem{value, text}); }
  INT_PTR Add(const IntStringItem& item) { return m_Items.Add(item); }
  const IntStringItem& GetAt(INT_PTR index) const;
  // The value of an entry; 0 ("不使用") for an index outside the list.
  int ValueAt(INT_PTR index) const;
  // The index of the entry with a value, or keep when there is none.
  int IndexOf(int value, int keep) const;

 private:
  CArray<IntStringItem, const IntStringItem&> m_Items;
};

class CHotkeyConfig : public CObject {
 public:
  BOOL Load();
  BOOL Save();
  void SetDefault(int model);
  int FindAction(int code) const;
  HotkeyConfigData GetData() const { return m_Data; }
  void SetData(HotkeyConfigData data) { m_Data = data; }

  // The controller models of the model list, in order, and each model's key list.
  static const char16_t* const kModelNames[6];
  static void GetKeyList(int model, CIntStringArray& list);
  // Puts a model's key list into the list and into each of a dialog's key combo boxes.
  static void FillKeyCombos(CWnd* dialog, std::span<const int> comboIds, int model, CIntStringArray& list);

  static CString FilePath() { return _T("\\Application Data\\Hotkey.cfg"); }

 private:
  HotkeyConfigData m_Data;
};
