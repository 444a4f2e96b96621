// The attribute list 136 with its kind menu 311, the entry mode dialog 144
// and the simple kind dialogs: numeric 204, text 208, date 137, time 209,
// file name 201, separator 205.
#include "platform/Resource.h"
#include "res/LexicorResource.h"

namespace {

using namespace platform;

// Modal, popup and captioned: every dialog in this file uses this one frame style, so a change
// here reaches the attribute list, the entry modes dialog and all kind dialogs together.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
// UDS_AUTOBUDDY makes an up-down take the control just before it in the item list as its buddy,
// and UDS_SETBUDDYINT writes its position there as an integer, so each spin must stay right after
// its edit box. UDS_ALIGNRIGHT then moves the spin to the buddy's right edge and narrows the
// buddy.
constexpr DWORD kSpinStyle = UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// WS_GROUP marks the first radio of a group, and the auto radios up to the next control that
// carries WS_GROUP switch each other off. That is why the step edit boxes that follow the increase
// radios also set WS_GROUP.
constexpr DWORD kGroupRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;

// Builds a kind dialog of 138 by 152 units in 8-point System. The name and note rows come first,
// then 'own' in the order given, then the optional entry modes button at y 108 and OK and Cancel
// at y 130. 'own' therefore has to fit between y 31 and about 106 to clear them, and the item
// order is also the tab order.
DlgTemplate KindDialog(UINT id, const char16_t* caption, std::vector<DlgItem> own, bool dataInput = true) {
  std::vector<DlgItem> items = {
      LText(u"名称:", IDC_STATIC, 4, 5, 24, 8),
      EditText(IDC_ATTRIBUTE_NAME, 30, 3, 104, 12),
      LText(u"注释:", IDC_STATIC, 4, 19, 24, 8),
      EditText(IDC_ATTRIBUTE_NOTE, 30, 17, 104, 12),
  };
  // Appending keeps the kind's own controls after name and note in tab order and before the
  // buttons.
  items.insert(items.end(), own.begin(), own.end());
  // Only the separator dialog passes false here.
  if (dataInput) items.push_back(PushButton(u"数据录入设置", IDC_DATA_INPUT, 4, 108, 130, 20));
  items.push_back(DefPushButton(u"确定", IDOK, 4, 130, 65, 20));
  items.push_back(PushButton(u"取消", IDCANCEL, 69, 130, 65, 20));
  return {id, caption, 138, 152, u"System", 8, kDialogStyle, items};
}

// The six buttons sit in two rows of three, 43, 44 and 43 wide from x 4. They fill exactly the 130
// units of the list above them and end at x 134.
DlgTemplate AttributeList() {
  return {IDD_ATTRIBUTE,
          u"属性管理",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              Control(u"", IDC_ATTRIBUTE_LIST, DlgClass::ListView,
                      LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4, 4, 130, 100),
              PushButton(u"新建属性", IDC_NEW_ATTRIBUTE, 4, 107, 43, 20),
              PushButton(u"编辑属性", IDC_EDIT_ATTRIBUTE, 47, 107, 44, 20),
              PushButton(u"删除属性", IDC_DELETE_ATTRIBUTE, 91, 107, 43, 20),
              PushButton(u"向上移动", IDC_ATTRIBUTE_UP, 4, 129, 43, 20),
              PushButton(u"向下移动", IDC_ATTRIBUTE_DOWN, 47, 129, 44, 20),
              PushButton(u"复制属性", IDC_COPY_ATTRIBUTE, 91, 129, 43, 20),
          }};
}

// There are two radio sets, create and update, each opened with kGroupRadio. The WS_GROUP on the
// first update radio closes the create set, so one choice can be made in each column. This
// dialog's buttons sit at y 128, two units higher than in the kind dialogs.
DlgTemplate DataInputSet() {
  return {IDD_DATA_INPUT_SET,
          u"数据录入",
          138,
          152,
          u"System",
          8,
          kDialogStyle,
          {
              GroupBox(u"数据录入", IDC_STATIC, 4, 5, 130, 91),
              GroupBox(u"创建", IDC_STATIC, 9, 17, 56, 73),
              RadioButton(u"普通", IDC_CREATE_NORMAL, 20, 31, 30, 10, kGroupRadio),
              RadioButton(u"必需", IDC_CREATE_REQUIRED, 20, 52, 30, 10),
              RadioButton(u"不允许", IDC_CREATE_FORBIDDEN, 20, 73, 42, 10),
              GroupBox(u"更新", IDC_STATIC, 72, 17, 56, 73),
              RadioButton(u"普通", IDC_UPDATE_NORMAL, 83, 31, 30, 10, kGroupRadio),
              RadioButton(u"必需", IDC_UPDATE_REQUIRED, 83, 52, 30, 10),
              RadioButton(u"不允许", IDC_UPDATE_FORBIDDEN, 83, 73, 42, 10),
              DefPushButton(u"确定", IDOK, 4, 128, 65, 20),
              PushButton(u"取消", IDCANCEL, 69, 128, 65, 20),
          }};
}

// The unit box is a CBS_DROPDOWN combo, so these entries are suggestions only, and a unit not in
// the list can still be typed.
std::vector<const char16_t*> Units() {
  return {u"mm",  u"cm", u"m",  u"km",   u"g",    u"kg",     u"A",   u"mA", u"kA", u"V",  u"kV",  u"VA", u"kVA",
          u"MVA", u"W",  u"kW", u"kvar", u"kW.h", u"kvar.h", u"Ω",   u"kΩ", u"MΩ", u"Ah", u"F",   u"μF", u"pF",
          u"H",   u"mH", u"Hz", u"kHz",  u"MHz",  u"h",      u"min", u"s",  u"ms", u"Pa", u"MPa", u"℃"};
}

// The own controls run from y 31 down to the step box, which ends at 108 (96 + 12). That is past
// the 106 left free by the default entry modes button at 108, so the button is moved to y 110 with
// height 18, ending at 128 just above OK at 130.
DlgTemplate Numeric() {
  DlgTemplate t =
      KindDialog(IDD_ATTRIBUTE_NUMERIC, u"",
                 {
                     LText(u"小数位:", IDC_STATIC, 4, 33, 30, 8),
                     // The decimals take a digit or two: the unit box takes the room
                     // it needs for "kvar.h" beside its arrow from them.
                     EditText(IDC_DECIMALS, 36, 31, 22, 12, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                     Control(u"", IDC_DECIMALS_SPIN, DlgClass::UpDown, kSpinStyle, 58, 31, 10, 12),
                     LText(u"单位:", IDC_STATIC, 70, 33, 20, 8),
                     ComboBox(IDC_UNIT, 92, 31, 42, 100, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
                     LText(u"最小值:", IDC_STATIC, 4, 46, 30, 8),
                     EditText(IDC_MINIMUM, 36, 44, 98, 12),
                     LText(u"最大值:", IDC_STATIC, 4, 59, 30, 8),
                     EditText(IDC_MAXIMUM, 36, 57, 98, 12),
                     LText(u"默认值:", IDC_STATIC, 4, 72, 30, 8),
                     EditText(IDC_DEFAULT_NUMBER, 36, 70, 98, 12),
                     LText(u"自增量:", IDC_STATIC, 4, 85, 30, 8),
                     RadioButton(u"不增加", IDC_NO_INCREASE, 36, 83, 48, 12, kGroupRadio),
                     RadioButton(u"增加", IDC_INCREASE, 86, 83, 48, 12),
                     LText(u"步长:", IDC_STATIC, 4, 98, 30, 8),
                     EditText(IDC_NUMERIC_STEP, 36, 96, 98, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP),
                 });
  // KindDialog takes no combo lists, so the unit choices are set on the returned template, and
  // this assignment replaces any list already there.
  t.comboItems = {{IDC_UNIT, Units()}};
  // The entry modes button sits below the step.
  for (DlgItem& item : t.items)
    if (item.id == IDC_DATA_INPUT) item.y = 110, item.cy = 18;
  // The loop matches by id, and KindDialog adds IDC_DATA_INPUT once, so exactly one item is moved.
  return t;
}

// The increase radios sit inside a group box from y 64 to 104, just above the entry modes button
// at 108. The step box carries WS_GROUP so that it does not join the radio group.
DlgTemplate Text() {
  return KindDialog(IDD_ATTRIBUTE_TEXT, u"属性－文本",
                    {
                        LText(u"长度:", IDC_STATIC, 4, 35, 24, 8),
                        EditText(IDC_TEXT_LENGTH, 30, 33, 104, 12),
                        LText(u"默认:", IDC_STATIC, 4, 51, 24, 8),
                        EditText(IDC_TEXT_DEFAULT, 30, 49, 104, 12),
                        GroupBox(u"自增量", IDC_STATIC, 4, 64, 130, 40),
                        RadioButton(u"不增加", IDC_NO_INCREASE, 10, 75, 40, 12, kGroupRadio),
                        RadioButton(u"增加", IDC_INCREASE, 60, 75, 40, 12),
                        LText(u"步长:", IDC_STATIC, 10, 90, 20, 8),
                        EditText(IDC_TEXT_STEP, 36, 88, 92, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP),
                    });
}

// Date and Time share these two checks at y 33 and 46, which is why both dialogs put their format
// group box at y 59.
std::vector<DlgItem> AutoChecks() {
  return {CheckBox(u"创建时自动生成", IDC_AUTO_CREATE, 4, 33, 130, 10),
          CheckBox(u"更新时自动生成", IDC_AUTO_UPDATE, 4, 46, 130, 10)};
}

// The format is chosen with three radios: day-month-year, month-day-year and year-month-day. The
// first radio opens the group.
DlgTemplate Date() {
  std::vector<DlgItem> own = AutoChecks();
  own.push_back(GroupBox(u"格式", IDC_STATIC, 4, 59, 130, 46));
  own.push_back(RadioButton(u"日 - 月 - 年", IDC_DATE_DMY, 10, 69, 100, 10, kGroupRadio));
  own.push_back(RadioButton(u"月 - 日 - 年", IDC_DATE_MDY, 10, 80, 100, 10));
  own.push_back(RadioButton(u"年 - 月 - 日", IDC_DATE_YMD, 10, 91, 100, 10));
  return KindDialog(IDD_ATTRIBUTE_DATE, u"要素－日期", own);
}

// Two radios, 24-hour first, sit in a group box of the same frame as the date dialog's.
DlgTemplate Time() {
  std::vector<DlgItem> own = AutoChecks();
  own.push_back(GroupBox(u"格式", IDC_STATIC, 4, 59, 130, 46));
  own.push_back(RadioButton(u"24小时", IDC_TIME_24, 10, 70, 100, 10, kGroupRadio));
  own.push_back(RadioButton(u"12小时", IDC_TIME_12, 10, 85, 100, 10));
  return KindDialog(IDD_ATTRIBUTE_TIME, u"属性－时间", own);
}

}  // namespace

// The function-local static is initialized once even when several callers reach it, so the eight
// dialog templates and the one menu are each registered a single time.
void RegisterAttributeDialogs() {
  static const bool done = [] {
    RegisterDialogTemplate(AttributeList());
    RegisterDialogTemplate(DataInputSet());
    RegisterDialogTemplate(Numeric());
    RegisterDialogTemplate(Text());
    RegisterDialogTemplate(Date());
    RegisterDialogTemplate(Time());
    // The file name dialog has no kind controls of its own, only name, note and the entry modes
    // button.
    RegisterDialogTemplate(KindDialog(IDD_ATTRIBUTE_FILE, u"要素－文件", {}));
    // The separator dialog gets neither kind controls nor the entry modes button, which leaves
    // only name, note, OK and Cancel.
    RegisterDialogTemplate(KindDialog(IDD_ATTRIBUTE_SEPARATOR, u"分隔符", {}, false));
    // One popup holds eight kind commands, listed in the order of xdic::Kind from menu (0) to
    // cascading menu (7).
    RegisterMenuTemplate(MenuTemplate{
        IDR_ATTRIBUTE_KINDS,
        {MenuItem{u"属性类型",
                  0,
                  {MenuItem{u"菜单", ID_ATTRIBUTE_MENU}, MenuItem{u"数值", ID_ATTRIBUTE_NUMERIC},
                   MenuItem{u"文字", ID_ATTRIBUTE_TEXT}, MenuItem{u"日期", ID_ATTRIBUTE_DATE},
                   MenuItem{u"时间", ID_ATTRIBUTE_TIME}, MenuItem{u"文件名", ID_ATTRIBUTE_FILE},
                   MenuItem{u"分隔符", ID_ATTRIBUTE_SEPARATOR}, MenuItem{u"级联菜单", ID_ATTRIBUTE_STEP_MENU}}}}});
    return true;
  }();
  (void)done;
}

// Holds the register function in a namespace-scope table. Because of the once-only guard above,
// any later call, such as the one from RegisterLexicorResources, does nothing.
const platform::ResourceTable kAttributeDialogTables(RegisterAttributeDialogs);
