// The style dialogs: point 219 with its symbol chooser 133, line 220 and
// area 218.
#include "platform/Resource.h"
#include "res/LexicorResource.h"

namespace {

using namespace platform;

// This is the same modal popup frame style as in the other resource files.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
// UDS_ALIGNRIGHT moves each spin to its buddy's right edge and narrows the buddy, so the spin
// coordinates below are only a starting place. UDS_AUTOBUDDY takes the item just before the spin
// as its buddy.
constexpr DWORD kSpinStyle = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// ES_NUMBER accepts digits only, so the size and width boxes take no sign or decimal point.
constexpr DWORD kNumberStyle = ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// BS_OWNERDRAW leaves the painting of the color buttons to their dialog through WM_DRAWITEM, so
// the button does not draw its own caption text.
constexpr DWORD kColorStyle = BS_OWNERDRAW | WS_TABSTOP;
// A centred, sunken static is used as the preview box in the line and area dialogs.
constexpr DWORD kSampleStyle = SS_CENTER | SS_SUNKEN;

// Builds the DlgItem directly, with its fields in the order id, class, text, x, y, cx, cy, style.
DlgItem ColorButton(int id, int x, int y, int cx, int cy) {
  return {id, DlgClass::Button, u"颜色", x, y, cx, cy, kColorStyle};
}

// OK and Cancel at y 128 are shared by all four style dialogs, each 65 wide, meeting at x 69.
DlgItem OkButton() { return DefPushButton(u"确定", IDOK, 4, 128, 65, 20); }
DlgItem CancelButton() { return PushButton(u"取消", IDCANCEL, 69, 128, 65, 20); }

// The size spin comes right after the size box so that it takes that box as its buddy. The choose
// button, size box and color button sit inside a group box from y 4 to 66.
DlgTemplate PointStyle() {
  return {IDD_STYLE_POINT,
          u"点样式",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              PushButton(u"选择", IDC_POINT_CHOOSE, 41, 15, 83, 12),
              EditText(IDC_POINT_SIZE, 41, 29, 83, 12, kNumberStyle),
              Control(u"", IDC_POINT_SIZE_SPIN, DlgClass::UpDown, kSpinStyle, 115, 27, 9, 14),
              ColorButton(IDC_POINT_COLOR, 41, 44, 83, 12),
              OkButton(),
              CancelButton(),
              LText(u"图标集:", 1009, 13, 17, 28, 10),
              LText(u"大小:", 1010, 13, 33, 20, 8),
              LText(u"颜色:", 1012, 13, 46, 20, 10),
              LText(u"示例:", 1013, 13, 67, 20, 10),
              GroupBox(u"点样式", IDC_STATIC, 4, 4, 130, 58),
          }};
}

// The nine icon set names are passed as the template's combo list, the member after the items. The
// LVS_ICON list view shows the icons in large-icon view.
DlgTemplate PointIcon() {
  return {IDD_STYLE_POINT_ICON,
          u"点样式－图标选择",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              ComboBox(IDC_ICON_SETS, 38, 5, 96, 77),
              Control(u"", IDC_ICON_LIST, DlgClass::ListView, LVS_ICON | WS_BORDER | WS_TABSTOP, 4, 20, 130, 106),
              LText(u"图标集:", IDC_STATIC, 6, 9, 30, 8),
              OkButton(),
              CancelButton(),
          },
          {{IDC_ICON_SETS,
            {u"基本图标", u"电力图标", u"环境图标", u"交通通讯图标", u"植物图标", u"普通地物图标", u"方向箭头图标",
             u"通用符号图标", u"特殊符号图标"}}}};
}

// The style combo offers two entries, solid and dashed, with solid at index 0. The width spin
// follows its edit box, and the sample static sits at y 57 inside the group box.
DlgTemplate LineStyle() {
  return {IDD_STYLE_LINE,
          u"",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              ComboBox(IDC_LINE_STYLE, 43, 12, 83, 111),
              ColorButton(IDC_LINE_COLOR, 43, 27, 83, 12),
              EditText(IDC_LINE_WIDTH, 43, 42, 83, 12, kNumberStyle),
              Control(u"", IDC_LINE_WIDTH_SPIN, DlgClass::UpDown, kSpinStyle, 124, 42, 10, 12),
              CText(u"", IDC_LINE_SAMPLE, 43, 57, 83, 12, kSampleStyle),
              LText(u"样式:", 1017, 13, 16, 20, 8),
              LText(u"颜色:", 1018, 13, 29, 28, 10),
              LText(u"线宽:", 1019, 13, 44, 28, 10),
              LText(u"示例:", 1020, 13, 59, 28, 10),
              GroupBox(u"线样式", IDC_STATIC, 4, 2, 130, 73),
              OkButton(),
              CancelButton(),
          },
          {{IDC_LINE_STYLE, {u"实线", u"虚线"}}}};
}

// The outline style combo offers solid and dashed, and the fill style combo offers block and none.
// The sample is 26 high so that it can show both outline and fill, against 12 for the line sample.
DlgTemplate PlaneStyle() {
  return {IDD_STYLE_PLANE,
          u"面样式",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              ComboBox(IDC_OUTLINE_STYLE, 56, 13, 70, 101),
              ColorButton(IDC_OUTLINE_COLOR, 56, 27, 70, 12),
              ComboBox(IDC_FILL_STYLE, 56, 41, 70, 101),
              ColorButton(IDC_FILL_COLOR, 56, 55, 70, 12),
              EditText(IDC_OUTLINE_WIDTH, 56, 69, 70, 12, kNumberStyle),
              Control(u"", IDC_OUTLINE_WIDTH_SPIN, DlgClass::UpDown, kSpinStyle, 126, 68, 10, 14),
              CText(u"", IDC_PLANE_SAMPLE, 56, 83, 70, 26, kSampleStyle),
              LText(u"轮廓样式:", 1028, 13, 17, 42, 8),
              LText(u"轮廓颜色:", 1029, 13, 31, 42, 8),
              LText(u"填充样式:", 1031, 13, 45, 42, 8),
              LText(u"填充颜色:", 1032, 13, 59, 42, 8),
              LText(u"轮廓线宽:", 1030, 13, 73, 42, 8),
              LText(u"示例:", 1033, 13, 87, 42, 8),
              GroupBox(u"面样式", IDC_STATIC, 4, 3, 130, 112),
              OkButton(),
              CancelButton(),
          },
          {{IDC_OUTLINE_STYLE, {u"实线", u"虚线"}}, {IDC_FILL_STYLE, {u"图块", u"无"}}}};
}

}  // namespace

// Registers the four style templates a single time, however often it is called.
void RegisterStyleDialogs() {
  static const bool done = [] {
    RegisterDialogTemplate(PointStyle());
    RegisterDialogTemplate(PointIcon());
    RegisterDialogTemplate(LineStyle());
    RegisterDialogTemplate(PlaneStyle());
    return true;
  }();
  (void)done;
}

// Holds the register function in a namespace-scope table. Because of the guard, repeated calls add
// nothing.
const platform::ResourceTable kStyleDialogTables(RegisterStyleDialogs);
