// The record list (30180), the record detail view (30181) and the record
// edit dialog (30182); the power-line settings (30273), J-stake library (30362),
// record views (30276, 30277) and the two power-line store forms (30272, 30278).
#include "res/RecordShowDialogs.h"

#include "platform/Resource.h"

namespace {

using namespace platform;

constexpr DWORD kStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDropDown = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
// This report style adds LVS_SINGLESEL, so each list in this file allows only one selected row at
// a time.
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP;

DlgTemplate List() {
  DlgTemplate t{IDD_RECORD_SHOW, u"记录查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1089, DlgClass::ListView, kReport, 2, 2, 134, 125));
  // Three 29-wide buttons step 31 units from x 2, followed by a 41-wide Close that runs from x 95
  // to 136.
  c.push_back(PushButton(u"详细", 1002, 2, 131, 29, 20));
  c.push_back(PushButton(u"编辑", 1031, 33, 131, 29, 20));
  c.push_back(PushButton(u"删除", 1045, 64, 131, 29, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 95, 131, 41, 20));
  return t;
}

// The power-line record views share the list's layout.
DlgTemplate Electric(UINT id, const char16_t* caption) {
  // Only the id and caption vary between calls. The list keeps id 1089, the same as the record
  // list, so that list is reached by one id in every one of these views.
  DlgTemplate t{id, caption, 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1089, DlgClass::ListView, kReport, 2, 2, 134, 125));
  // Two 63-wide buttons here, where the record list has four.
  c.push_back(PushButton(u"详细", 1002, 4, 131, 63, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate Detail() {
  DlgTemplate t{IDD_RECORD_SHOW_DETAIL, u"记录查看", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The detail view's list has its own id, 1091, rather than the record list's 1089.
  c.push_back(Control(u"", 1091, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"关闭", IDCANCEL, 36, 131, 66, 20));
  return t;
}

DlgTemplate Edit() {
  DlgTemplate t{IDD_RECORD_SHOW_EDIT, u"记录编辑", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(LText(u"点名:", IDC_STATIC, 6, 12, 28, 10));
  c.push_back(EditText(1006, 36, 10, 96, 14));
  c.push_back(LText(u"编码:", IDC_STATIC, 6, 32, 28, 10));
  c.push_back(ComboBox(1064, 36, 30, 96, 80, kDropDown));
  c.push_back(PushButton(u"天线高:?", 1000, 6, 52, 126, 20));
  c.push_back(PushButton(u"详细信息", 1002, 6, 76, 126, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate JPointLib() {
  DlgTemplate t{IDD_WORK_ELECTRIC_J_POINT_LIB, u"电力线J桩库", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(Control(u"", 1059, DlgClass::ListView, kReport, 2, 2, 134, 125));
  c.push_back(PushButton(u"计算", 1058, 4, 131, 63, 20));
  c.push_back(PushButton(u"关闭", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate ElectricSet() {
  DlgTemplate t{IDD_WORK_ELECTRIC_SURVEY_SET, u"电力勘测设置", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  c.push_back(GroupBox(u"数据存储格式", IDC_STATIC, 4, 4, 130, 40));
  // WS_GROUP on the first radio starts the group, and BS_AUTORADIOBUTTON makes choosing one radio
  // clear the other.
  c.push_back(RadioButton(u"道亨", 1032, 14, 18, 50, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"思维", 1033, 74, 18, 50, 14, BS_AUTORADIOBUTTON));
  c.push_back(PushButton(u"放样选项", 1002, 4, 52, 130, 20));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 131, 63, 20));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 131, 63, 20));
  return t;
}

DlgTemplate SaveSW() {
  DlgTemplate t{IDD_RECORD_ELECTRIC_SAVE_SW, u"思维点存储", 138, 153, u"System", 10, kStyle, {}};
  auto& c = t.items;
  // The rows step 16 units from y 4 to 116, and the label texts are padded with spaces so their
  // characters line up.
  c.push_back(LText(u"点    名:", IDC_STATIC, 4, 6, 36, 10));
  c.push_back(EditText(1016, 42, 4, 92, 13));
  c.push_back(LText(u"地    物", IDC_STATIC, 4, 22, 36, 10));
  // Drop-down list, so the feature must be one of the listed items, whereas the combo for 1017
  // below is editable.
  c.push_back(ComboBox(1015, 42, 20, 92, 90, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
  c.push_back(LText(u"地    质", IDC_STATIC, 4, 38, 36, 10));
  c.push_back(ComboBox(1017, 42, 36, 92, 70, kDropDown));
  c.push_back(LText(u"宽    度:", IDC_STATIC, 4, 54, 36, 10));
  c.push_back(EditText(1034, 42, 52, 92, 13));
  // Only this label on the form carries an id, 1159, so it alone can be reached by id.
  c.push_back(LText(u"高    度:", 1159, 4, 70, 36, 10));
  c.push_back(EditText(1035, 42, 68, 92, 13));
  c.push_back(LText(u"角    度:", IDC_STATIC, 4, 86, 36, 10));
  c.push_back(EditText(1036, 42, 84, 92, 13));
  c.push_back(LText(u"备    注:", IDC_STATIC, 4, 102, 36, 10));
  c.push_back(EditText(1156, 42, 100, 92, 13));
  c.push_back(LText(u"编    码:", IDC_STATIC, 4, 118, 36, 10));
  // Read-only, so the code is shown here but not typed.
  c.push_back(EditText(1157, 42, 116, 92, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 133, 63, 18));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 133, 63, 18));
  // Keyed by the two combo ids above, 1015 and 1017.
  t.comboItems = {
      {1015, {u"龙门架", u"直线桩", u"加桩", u"方向桩", u"风偏点", u"地形点", u"转角", u"10KV", u"35KV", u"110KV",
              u"220KV", u"500KV", u"通讯线", u"光缆", u"低压线", u"树林", u"公路", u"大车路", u"小路", u"小河",
              u"渠", u"干沟", u"田埂", u"独立坟", u"铁路", u"经济林", u"池塘", u"河流", u"大河", u"群坟", u"房屋",
              u"高速公路"}},
      {1017, {u"粉土", u"粘土", u"沙土", u"松土", u"岩石", u"土加石"}}};
  return t;
}

// The DH form's lists; the record takes the selection index and the number in each item's text.
DlgTemplate SaveDH() {
  // Wider than its neighbours, so that the longest crossing and code
  // names show whole beside their lists' arrows on the small screen.
  DlgTemplate t{IDD_RECORD_ELECTRIC_SAVE_DH, u"道亨点存储", 150, 153, u"System", 10, kStyle, {}};
  // The 150 width lets the two full-width code lists end at x 146, and the crossing list at 42 +
  // 104 = 146, each with a 4-unit margin, while most controls still end at 134.
  auto& c = t.items;
  // A local fixed-choice style, which every combo on this form uses.
  constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  c.push_back(LText(u"点类型:", IDC_STATIC, 4, 5, 36, 10));
  c.push_back(ComboBox(1015, 42, 3, 92, 90, kList));
  c.push_back(LText(u"点    名:", IDC_STATIC, 4, 19, 36, 10));
  // The number radios wide enough for their digit beside the indicator.
  c.push_back(EditText(1016, 42, 17, 40, 12));
  // Three radios 16 wide step 17 units from x 84, and the last ends at 134; WS_GROUP on the first
  // starts their group.
  c.push_back(RadioButton(u"1", 1017, 84, 17, 16, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
  c.push_back(RadioButton(u"2", 1018, 101, 17, 16, 12));
  c.push_back(RadioButton(u"3", 1019, 118, 17, 16, 12));
  c.push_back(LText(u"跨越物:", IDC_STATIC, 4, 33, 36, 10));
  c.push_back(ComboBox(1020, 42, 31, 104, 90, kList));
  c.push_back(LText(u"杆    型", IDC_STATIC, 4, 47, 36, 10));
  c.push_back(ComboBox(1021, 42, 45, 92, 90, kList));
  c.push_back(LText(u"量    高:", IDC_STATIC, 4, 61, 36, 10));
  c.push_back(EditText(1022, 42, 59, 34, 12));
  // These labels carry ids (1025 to 1028) instead of IDC_STATIC, so each of them can be reached
  // alone.
  c.push_back(LText(u"宽度", 1026, 80, 61, 20, 10));
  c.push_back(EditText(1024, 100, 59, 34, 12));
  c.push_back(LText(u"角度", 1025, 4, 75, 36, 10));
  c.push_back(EditText(1023, 42, 73, 76, 12));
  c.push_back(PushButton(u"...", 1013, 120, 73, 14, 12));
  // This label shares its place at (4, 89) with the label for 1028, just as the two lists below
  // share their row.
  c.push_back(LText(u"沟路连码", 1027, 4, 89, 36, 10));
  // The two code lists, of which the program shows one, take the row
  // below their labels.
  c.push_back(ComboBox(1029, 4, 99, 142, 90, kList));
  c.push_back(LText(u"点编码:", 1028, 4, 89, 36, 10));
  // This list has the same rectangle as 1029 above.
  c.push_back(ComboBox(1030, 4, 99, 142, 90, kList));
  c.push_back(LText(u"备    注:", IDC_STATIC, 4, 115, 36, 10));
  c.push_back(EditText(1156, 42, 113, 92, 12));
  c.push_back(DefPushButton(u"确定", IDOK, 4, 133, 63, 18));
  c.push_back(PushButton(u"取消", IDCANCEL, 71, 133, 63, 18));
  // Entries in 1020 and 1021 put their number before the dashes, and entries in 1029 and 1030 put
  // it in trailing parentheses. The dashed lines in 1030 are ordinary items that carry no number.
  t.comboItems = {
      {1015,
       {u"J桩", u"Z桩", u"辅助点", u"1点测标注跨越物", u"1点测路河塘房", u"2点测路河塘房", u"3点测房"}},
      {1020,
       {u"30---220V", u"31---380V", u"32---10kV", u"33---35kV", u"34---110kV", u"35---220kV", u"36---330kV",
        u"37---500kV", u"38---66kV", u"39---154kV", u"40---通信线", u"41---一级通信线", u"42---二级通信线", u"43---三级通信线",
        u"44---四级通信线", u"45---渡槽", u"46---索道", u"47---特殊管道", u"49---架空光缆", u"50---地下通讯电缆", u"51---地下电缆380V",
        u"52---地下电缆10kV", u"53---地下电缆35kV", u"54---地下电缆110kV", u"55---架空管道", u"56---架空管道：气管",
        u"57---架空管道：水管", u"58---架空管道：油管", u"59---架空管道：污管", u"61---地下管道", u"62---地下电缆", u"63---通航河流",
        u"64---不通航河流", u"65---地下油管", u"66---地下天然气管", u"67---地下光缆", u"68---地下水管", u"71---铁路", u"72---非标准铁路",
        u"81---I级公路", u"82---II级公路", u"83---III级公路", u"84---IV级公路", u"88---跨围墙", u"89---跨行树"}},
      {1021,
       {u"1--[I]", u"2--[IJ]", u"3--[IJJ]", u"4--[LIJ]", u"5--[LIJJ]", u"6--[LLIJJ]", u"7--[T]", u"8--[T2]",
        u"9--[T3]", u"10--[T4]", u"11--[T6]", u"12--[T8]", u"13--[T111]", u"14--[T000]", u"15--[F]",
        u"16--[F22]", u"17--[F32]", u"18--[F42]", u"19--[F44]", u"20--[F84]", u"21--[F88]", u"22--[F1113]",
        u"23--[F1114]", u"24--[F0003]", u"25--[F0004]", u"26--[E]", u"27--[E442]", u"28--[E882]",
        u"29--[E888]", u"30--[Y]", u"31--[S]", u"32--[H]", u"33--[HH]", u"34--[ZL]", u"35--[B]",
        u"36--[SHL]", u"37--[YT4]", u"38--[YT2]", u"39--[SH]", u"40--[HL]", u"41--[MT]"}},
      {1029,
       {u"公路(184)", u"铁路(408)", u"乡道(186)", u"大坎路(183)", u"小坎路(185)", u"宁波路(710)", u"双线沟(191)", u"大坎沟(173)",
        u"小坎沟(175)", u"双线河(191)", u"小坎河(175)", u"单垄(906)", u"宽垄(905)", u"窄垄(904)", u"房屋(201)", u"棚房(203)",
        u"温室(211)", u"菜窖(212)", u"花房(213)", u"建筑中房屋(206)", u"散坟(317)", u"塘(1000)", u"右未加固坎(915)",
        u"右加固的坎(914)", u"左未加固坎(938)", u"左加固的坎(937)", u"单笔实线(0)", u"水下等高线(1)", u"虚线(2)", u"点画线(3)", u"水边线(7)",
        u"中心断面虚线(10)", u"中心断面粗线(11)", u"左边线专用细虚线(12)", u"右边线专用细点划线(13)", u"纵断面细实线(14)", u"细虚线(15)",
        u"细点划线(16)", u"风偏断面线(17)", u"竖直的虚线(18)", u"跨越窄道路在断面图上的虚线(19)", u"河水虚线(20)", u"断面围墙(21)", u"钻孔(22)"}},
      {1030,
       {u"中心断面点(13)", u"左边线点(21)", u"右边线点(31)", u"围墙顶点(40)", u"跨越线顶点(41)", u"边线杆顶(42)", u"危险点(43)",
        u"左风偏点(44)", u"右风偏点(45)", u"电线跨越边线顶点(46)", u"电线跨越中心断面电杆顶点(47)", u"房角点(48)", u"补测的中心断面点(51)",
        u"补测的左断面点(52)", u"补测的右断面点(53)", u"前视沟边点(60)", u"后视山坡点(66)", u"后视沟边点(70)", u"前视山坡点(76)", u"中线桩(80)",
        u"点房顶点(89)", u"独立点(93)", u"辅助点(94)", u"平面图辅助点(95)", u"中线桩(96)", u"P桩(97)", u"塔位桩(98)",
        u"------------------------", u"饲养场(120)", u"方形支柱(架)、墩(175)", u"燃料库(煤气)(249)", u"气象站(251)",
        u"变电站(室)(254)", u"亭子(307)", u"岗亭、岗楼、岗墩(308)", u"钟楼、城楼、鼓楼(309)", u"旧碉堡(310)", u"土地庙(312)", u"教堂(313)",
        u"散坟(317)", u"塔形建筑物(319)", u"水塔(320)", u"水塔烟囱(321)", u"雷达站(326)", u"堆式窑、台式窑、屋式窑(328)", u"粮仓(329)",
        u"水磨房、水车(332)", u"水泵站、抽水机站(333)", u"------------------------", u"半荒植物地(921)", u"芦苇地(922)",
        u"小面积树林(924)", u"零星树木(925)", u"散树(926)", u"阔叶独立树(927)", u"针叶独立树(928)", u"果树独立树(929)", u"幼林(931)",
        u"疏林(932)", u"大面积竹林(933)", u"稀疏灌木林(935)", u"大面积灌木丛(936)", u"独立灌木丛(937)", u"小面积树林(938)", u"苗圃(941)",
        u"草地(942)", u"湿草地(943)", u"植物稀少地(945)", u"经济林(946)", u"经济作物地(947)", u"水生经济作物地(948)", u"耕地、旱地(950)",
        u"高树(981)", u"矮树(982)", u"荒草地(993)", u"(耕地)菜地(994)", u"(耕地)水稻田(995)", u"半荒草地(996)", u"高草地(997)",
        u"花圃(998)"}}};
  return t;
}

}  // namespace

void RegisterRecordShowDialogs() {
  static const bool done = [] {
    // Electric is called twice, once for each power-line record view, each time with its own id
    // and caption.
    RegisterDialogTemplates({List(), Detail(), Edit(), ElectricSet(), JPointLib(),
                             Electric(IDD_RECORD_SHOW_DH, u"记录查看道亨数据"),
                             Electric(IDD_RECORD_SHOW_SW, u"记录查看思维数据"), SaveSW(), SaveDH()});
    return true;
  }();
  (void)done;
}

// Announced, so that these templates are found before any of their dialogs opens.
const platform::ResourceTable kRecordShowDialogsTables(RegisterRecordShowDialogs);
