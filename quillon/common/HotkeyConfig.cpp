/*
 * Keeps a device's hardware-key table: the model number PDAType plus twelve action pairs, each a
 * double flag and a key code, read from and written to the HotkeyConfig section of the file at
 * FilePath. The kActions table of member pointers lets Load, Save, SetDefault and FindAction walk
 * every pair in one loop and in one fixed order. GetKeyList builds a model's {code, text} choices,
 * and FillKeyCombos copies them into a dialog's combo boxes, with CIntStringArray mapping between
 * list index and key code.
 */
#include "common/HotkeyConfig.h"

#include <stdexcept>

#include "common/SettingsFile.h"
#include "platform/ui.h"

namespace {

// The action keys in action order, with their element names.
struct ActionField {
  const char16_t* flagName;
  const char16_t* keyName;
  int HotkeyConfigData::*flag;
  int HotkeyConfigData::*key;
};

// Order matters: FindAction returns the 1-based position in this array, so inserting or moving an
// entry renumbers the actions that callers receive. The element names are the setting keys in the
// file.
const ActionField kActions[12] = {
    {u"bSavelandformHotkeydouble", u"SavelandformHotkey", &HotkeyConfigData::bSavelandformHotkeydouble,
     &HotkeyConfigData::SavelandformHotkey},
    {u"bSavecontrolHotkeydouble", u"SavecontrolHotkey", &HotkeyConfigData::bSavecontrolHotkeydouble,
     &HotkeyConfigData::SavecontrolHotkey},
    {u"bSavequickHotkeydouble", u"SavequickHotkey", &HotkeyConfigData::bSavequickHotkeydouble,
     &HotkeyConfigData::SavequickHotkey},
    {u"bSavecontinumHotkeydouble", u"SavecontinumHotkey", &HotkeyConfigData::bSavecontinumHotkeydouble,
     &HotkeyConfigData::SavecontinumHotkey},
    {u"bLookHotkeydouble", u"LookHotkey", &HotkeyConfigData::bLookHotkeydouble, &HotkeyConfigData::LookHotkey},
    {u"bUpHotkeydouble", u"UpHotkey", &HotkeyConfigData::bUpHotkeydouble, &HotkeyConfigData::UpHotkey},
    {u"bDownHotkeydouble", u"DownHotkey", &HotkeyConfigData::bDownHotkeydouble, &HotkeyConfigData::DownHotkey},
    {u"bBoardHotkeydouble", u"BoardHotkey", &HotkeyConfigData::bBoardHotkeydouble, &HotkeyConfigData::BoardHotkey},
    {u"bUp10Hotkeydouble", u"Up10Hotkey", &HotkeyConfigData::bUp10Hotkeydouble, &HotkeyConfigData::Up10Hotkey},
    {u"bDown10Hotkeydouble", u"Down10Hotkey", &HotkeyConfigData::bDown10Hotkeydouble, &HotkeyConfigData::Down10Hotkey},
    {u"bNearHotkeydouble", u"NearHotkey", &HotkeyConfigData::bNearHotkeydouble, &HotkeyConfigData::NearHotkey},
    {u"bFarHotkeydouble", u"FarHotkey", &HotkeyConfigData::bFarHotkeydouble, &HotkeyConfigData::FarHotkey},
};

}  // namespace

const IntStringItem& CIntStringArray::GetAt(INT_PTR index) const {
  if (index < 0 || index >= m_Items.GetSize()) throw std::out_of_range("CIntStringArray index");
  return m_Items[index];
}

int CIntStringArray::ValueAt(INT_PTR index) const {
  return index >= 0 && index < m_Items.GetSize() ? m_Items[index].value : 0;
}

int CIntStringArray::IndexOf(int value, int keep) const {
  for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
    if (m_Items[i].value == value) return static_cast<int>(i);
  return keep;
}

void CHotkeyConfig::FillKeyCombos(CWnd* dialog, std::span<const int> comboIds, int model, CIntStringArray& list) {
  GetKeyList(model, list);
  for (int id : comboIds) {
    // A missing control id is skipped. The other combos get the strings in list order, so in an
    // unsorted combo the item index equals the list index used by ValueAt and IndexOf.
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    if (!combo) continue;
    combo->ResetContent();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) combo->AddString(list.GetAt(i).text);
  }
}

const char16_t* const CHotkeyConfig::kModelNames[6] = {u"General", u"J4", u"Tx4K", u"Getac", u"TX304", u"Psion"};

BOOL CHotkeyConfig::Load() {
  CSettingsReader reader;
  if (!reader.Open(FilePath(), _T("HotkeyConfig"))) return FALSE;
  // Reads go into a copy that starts from the current data and is assigned to m_Data only after
  // every field was read; a failed Open returns FALSE before anything changes.
  HotkeyConfigData d = m_Data;
  reader.ReadInt(_T("PDAType"), d.PDAType);
  for (const auto& a : kActions) {
    reader.ReadInt(a.flagName, d.*(a.flag));
    reader.ReadInt(a.keyName, d.*(a.key));
  }
  m_Data = d;
  return TRUE;
}

BOOL CHotkeyConfig::Save() {
  CSettingsWriter writer(_T("HotkeyConfig"));
  writer.WriteInt(_T("PDAType"), m_Data.PDAType);
  for (const auto& a : kActions) {
    writer.WriteInt(a.flagName, m_Data.*(a.flag));
    writer.WriteInt(a.keyName, m_Data.*(a.key));
  }
  return writer.Save(FilePath());
}

void CHotkeyConfig::SetDefault(int model) {
  HotkeyConfigData& d = m_Data;
  // Any model outside 1..5 becomes 0, which also keeps rows[d.PDAType] in bounds; for example,
  // model 7 gives PDAType 0 and every key 0.
  d.PDAType = (model >= 1 && model <= 5) ? model : 0;
  // For every model, all twelve double flags and the Board, Near and Far keys are zero; the rows
  // set only the other nine keys.
  for (const auto& a : kActions) d.*(a.flag) = 0;
  d.BoardHotkey = 0;
  d.NearHotkey = 0;
  d.FarHotkey = 0;
  struct Row {
    int landform, control, quick, continum, look, up, down, up10, down10;
  };
  static const Row rows[6] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
      {114, 112, 113, 115, 0, 54, -2, -2, -2},
      {193, 194, 195, 196, 0, 38, 40, 37, 39},
      {114, 112, 113, 115, 0, 38, 40, 37, 39},
      {114, 112, 113, 115, 0, 38, 40, 37, 39},
      {65, 66, 67, 68, 72, 38, 40, 37, 39},
  };
  const Row& r = rows[d.PDAType];
  d.SavelandformHotkey = r.landform;
  d.SavecontrolHotkey = r.control;
  d.SavequickHotkey = r.quick;
  d.SavecontinumHotkey = r.continum;
  d.LookHotkey = r.look;
  d.UpHotkey = r.up;
  // -2 marks "unchanged" (model 1 keeps what the record held).
  if (r.down != -2) d.DownHotkey = r.down;
  if (r.up10 != -2) d.Up10Hotkey = r.up10;
  if (r.down10 != -2) d.Down10Hotkey = r.down10;
}

int CHotkeyConfig::FindAction(int code) const {
  // On model 5, a code from 99 to 122 is lowered by 32 to match the uppercase codes 65..90 that
  // its key list offers. Code 104 becomes 72, which is model 5's default LookHotkey, so with those
  // defaults the result is 5.
  if (m_Data.PDAType == 5 && code >= 99 && code <= 122) code -= 32;
  for (int i = 0; i < 12; ++i)
    if (m_Data.*(kActions[i].key) == code) return i + 1;
  return -1;
}

// Every list starts with code 0 at index 0. Models 1 and 3 share one list, and model 0 or any
// unknown model gets the default list.
void CHotkeyConfig::GetKeyList(int model, CIntStringArray& list) {
  list.RemoveAll();
  list.Add(0, _T("不使用"));
  auto digits = [&]() {
    for (int c = 49; c <= 57; ++c) list.Add(c, CString(static_cast<char16_t>(c)));
  };
  auto arrows = [&]() {
    list.Add(38, _T("向上"));
    list.Add(40, _T("向下"));
    list.Add(37, _T("向左"));
    list.Add(39, _T("向右"));
  };
  switch (model) {
    case 1:
    case 3:  // list A
      list.Add(114, _T("Send"));
      list.Add(112, _T("左-"));
      list.Add(113, _T("右-"));
      list.Add(115, _T("End"));
      arrows();
      digits();
      break;
    case 2:  // list B
      list.Add(193, _T("F1"));
      list.Add(194, _T("F2"));
      list.Add(195, _T("F3"));
      list.Add(196, _T("F4"));
      arrows();
      break;
    case 4:  // list C
      list.Add(114, _T("F1"));
      list.Add(112, _T("F2"));
      list.Add(113, _T("F3"));
      list.Add(115, _T("F4"));
      arrows();
      break;
    case 5:  // list D
      arrows();
      // Codes 65..90 are the letters A..Z, each labelled by its own character.
      for (int c = 65; c <= 90; ++c) list.Add(c, CString(static_cast<char16_t>(c)));
      break;
    default:  // list E
      list.Add(114, _T("F1"));
      list.Add(112, _T("F2"));
      list.Add(113, _T("F3"));
      list.Add(115, _T("F4"));
      digits();
      break;
  }
}
