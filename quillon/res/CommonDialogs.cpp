// The on-screen keyboard (30343), as its design table gives it.
#include "res/CommonDialogs.h"

#include "platform/Notifier.h"
#include "platform/Resource.h"

namespace {

using namespace platform;

// A keyboard key: a push button 20 units high.
DlgItem Key(const char16_t* caption, int id, int x, int y, int cx) { return PushButton(caption, id, x, y, cx, 20); }

// Font 12 instead of 10 and a height of 152; the bottom row at 131 plus its 20 ends at 151, inside
// it.
DlgTemplate KeyboardTemplate() {
  DlgTemplate t{IDD_INPUT_KEYBOARD, u"Help", 138, 152, u"System", 12, DS_MODALFRAME | WS_POPUP | WS_CAPTION, {}};
  auto& c = t.items;
  // Both edits fill the same strip, x 0 to 138 and y 3 to 36, just above the first key row at 38;
  // the multiline one scrolls up and down, the password one sideways and masks its text.
  c.push_back(EditText(1018, 0, 3, 138, 33, ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
  c.push_back(EditText(1086, 0, 3, 138, 33, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER));
  // Letters; Shift is four units wider than the design's 20 so that its
  // caption shows whole on the key's face, the rest of its row four units
  // to the right and the letter backspace four narrower.
  const struct {
    const char16_t* caption;
    int id, x, y, cx;
  } letters[] = {
      {u"q", 1013, 0, 38, 15},    {u"w", 1116, 14, 38, 15},    {u"e", 1117, 28, 38, 15},
      {u"r", 1118, 42, 38, 15},   {u"t", 1119, 56, 38, 15},    {u"y", 1089, 70, 38, 15},
      {u"u", 1088, 84, 38, 15},   {u"i", 1090, 98, 38, 15},    {u"o", 1012, 112, 38, 14},
      {u"p", 1091, 124, 38, 14},  {u"a", 1105, 6, 60, 15},     {u"s", 1120, 20, 60, 15},
      {u"d", 1121, 34, 60, 15},   {u"f", 1122, 48, 60, 15},    {u"g", 1123, 62, 60, 15},
      {u"h", 1094, 76, 60, 15},   {u"j", 1098, 90, 60, 15},    {u"k", 1099, 104, 60, 15},
      {u"l", 1095, 118, 60, 14},  {u"Shift", 1111, 0, 82, 24}, {u"z", 1096, 24, 82, 15},
      {u"x", 1124, 38, 82, 15},   {u"c", 1125, 52, 82, 15},    {u"v", 1126, 66, 82, 15},
      {u"b", 1104, 80, 82, 15},   {u"n", 1097, 94, 82, 15},    {u"m", 1102, 108, 82, 14},
      {u"<-", 1127, 122, 82, 16}, {u"123", 1112, 0, 104, 33},  {u"Space", 1128, 34, 104, 68},
      {u".", 1129, 103, 104, 35},
  };
  // Letter keys step 14 across while 15 wide, so neighbours overlap by one unit; rows sit at 38,
  // 60, 82 and 104, 22 apart for 20-high keys. The last key of each full row ends at 138, the
  // dialog's width, e.g. p at 124 plus 14, and the backspace at 122 plus 16.
  for (const auto& k : letters) c.push_back(Key(k.caption, k.id, k.x, k.y, k.cx));
  // Number pad
  const struct {
    const char16_t* caption;
    int id, x, y;
  } pad[] = {
      {u"1", 1014, 0, 38},  {u"2", 1035, 34, 38},  {u"3", 1036, 68, 38},  {u"<-", 1037, 103, 38},
      {u"4", 1106, 0, 59},  {u"5", 1092, 34, 59},  {u"6", 1093, 68, 59},  {u"_", 1107, 103, 59},
      {u"7", 1103, 0, 80},  {u"8", 1100, 34, 80},  {u"9", 1101, 68, 80},  {u"Space", 1115, 103, 80},
      {u"-", 1113, 0, 101}, {u"0", 1133, 34, 101}, {u".", 1134, 68, 101}, {u"abc", 1114, 103, 101},
  };
  // Pad columns start at 0, 34, 68 and 103; the first three are 33 wide and the last 35, so it
  // ends at 138 like the letters' right edge. The pad covers the same rows, 38 to 121, as the
  // letter keys.
  for (const auto& k : pad) c.push_back(Key(k.caption, k.id, k.x, k.y, k.x == 103 ? 35 : 33));
  // Bottom row
  c.push_back(Key(u"CE", 1130, 0, 131, 33));
  // OK and Cancel have no captions and sit under the pad's third and fourth columns, 69 and 103;
  // CE sits under its first.
  c.push_back(DefPushButton(u"", IDOK, 69, 131, 33, 20));
  c.push_back(PushButton(u"", IDCANCEL, 103, 131, 35, 20));
  return t;
}

// The progress and prompt dialogs (30174, 30254, 30257).
void RegisterProgressTemplates() {
  // 30174 and 30254 give their progress bar the same id 1072, and the list 1015 takes the area
  // between the bar and the buttons, 20 to 126.
  RegisterDialogTemplate(
      {30174,
       u"状态提示",
       138,
       153,
       u"System",
       10,
       DS_MODALFRAME | WS_POPUP | WS_CAPTION,
       {
           LText(u"进度:", IDC_STATIC, 4, 6, 28, 10),
           Control(u"", 1072, DlgClass::Progress, WS_BORDER, 34, 5, 100, 10),
           Control(u"", 1015, DlgClass::ListView, LVS_REPORT | LVS_SINGLESEL | WS_BORDER, 2, 20, 134, 106),
           DefPushButton(u"确定", IDOK, 36, 130, 65, 20),
           PushButton(u"取消", IDCANCEL, 36, 130, 65, 20),
       }});
  // Only 78 units high and without buttons: a read-only line above the bar and one below it.
  RegisterDialogTemplate({30254,
                          u"状态提示",
                          138,
                          78,
                          u"System",
                          10,
                          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                          {
                              EditText(1080, 4, 6, 130, 14, ES_READONLY | ES_AUTOHSCROLL),
                              Control(u"", 1072, DlgClass::Progress, WS_BORDER, 4, 28, 130, 12),
                              EditText(1081, 4, 46, 130, 14, ES_READONLY | ES_AUTOHSCROLL),
                          }});
  // A single 130 x 120 text 1035 with OK across the full width under it.
  RegisterDialogTemplate({30257,
                          u"状态提示",
                          138,
                          153,
                          u"System",
                          10,
                          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                          {
                              LText(u"", 1035, 4, 4, 130, 120),
                              DefPushButton(u"确定", IDOK, 4, 130, 130, 20),
                          }});
}

}  // namespace

void RegisterCommonDialogs() {
  static const bool done = [] {
    // RegisterProgressTemplates has no guard of its own; it lives in the unnamed namespace and is
    // reached only from this once-only initializer.
    RegisterProgressTemplates();
    RegisterDialogTemplate(KeyboardTemplate());
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kCommonDialogsTables(RegisterCommonDialogs);
