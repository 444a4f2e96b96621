// Every dialog template the program registers, built at both screens of the
// controller: each window and each control a user has to reach lies within
// the work area and its parent's client area, under no other button and
// clear of the soft-key bar its class makes, every text shows whole, the
// pages of the tab dialogs so where the dialogs host them, and an icon
// button's caption shows whole and keeps off its icon. The walk takes the
// resource tables as registered, so a template added later is walked too.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "FitSetUp.h"
#include "cartwell/MapLayer.h"
#include "cartwell/MapManage.h"
#include "common/IconButton.h"
#include "common/InputDlg.h"
#include "common/KeyboardExchange.h"
#include "common/SelectFileDlg.h"
#include "common/WorkHotkeyOptionDlg.h"
#include "common/WorkHotkeyStakeoutOptionDlg.h"
#include "coordsys/CoordinateSystemDatumDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"
#include "datalink/DeviceDataLinkExtendSourceUDPDlg.h"
#include "datalink/DeviceDataLinkExternalDlg.h"
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "datalink/DeviceDataLinkNetworkAPNDlg.h"
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"
#include "datalink/DeviceDataLinkNetworkPPPDlg.h"
#include "datalink/DeviceDataLinkNetworkZhdDlg.h"
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "gis/EntityDictionary.h"
#include "gis/Entity_ExportDlg.h"
#include "gis/Entity_Export_Define_ItemDlg.h"
#include "gis/Entity_SelectDlg.h"
#include "gis/MapShapeCorSysDlg.h"
#include "platform/DialogDriver.h"
#include "platform/DialogFit.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "project/RecordFileExportDlg.h"
#include "project/RecordFileExport_TransectDlg.h"
#include "project/RecordFileNetExportDlg.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeHandBaseDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSInfoDlg.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/GPSTestDlg.h"
#include "record/RecordPositionDlg.h"
#include "record/RecordShowEditDlg.h"
#include "res/CameraDialogs.h"
#include "res/ChooserDialogs.h"
#include "res/CoordinateLibraryDialogs.h"
#include "res/CoordinateSystemDialogs.h"
#include "res/CoordinateSystemEditDialogs.h"
#include "res/DataFileDialogs.h"
#include "res/DataLinkDialogs.h"
#include "res/EntityDialogs.h"
#include "res/EntityPositionDialogs.h"
#include "res/FeatureDialogs.h"
#include "res/GPSInfoDialogs.h"
#include "res/HotkeyDialogs.h"
#include "res/InputCoordinateDialogs.h"
#include "res/MapLayerDialogs.h"
#include "res/NetworkLinkDialogs.h"
#include "res/RadioLinkDialogs.h"
#include "res/ReceiverDialogs.h"
#include "res/RecordDialogs.h"
#include "res/RecordShowDialogs.h"
#include "res/RtkFileDialogs.h"
#include "res/ShareDialogs.h"
#include "res/StakeoutDialogs.h"
#include "res/WorkingModeDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/Work_Stakeout_ScreenPointDlg.h"

namespace {

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  bool Meets(const Box& o) const {
    return !Empty() && !o.Empty() && left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

QImage Draw(CIconButton& button, CFont& font, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  CDC dc;
  dc.AttachImage(&img);
  dc.SelectObject(&font);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = button.GetSafeHwnd();
  dis.hDC = dc.GetSafeHdc();
  dis.rcItem = RECT{0, 0, w, h};
  button.DrawItem(&dis);
  return img;
}

std::string Text(const Box& b) {
  return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
         std::to_string(b.bottom) + ")";
}

class WalkTemplatesTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static void SetUpTestSuite() {
    fittest::SetUpProgramFit();
    // A dialog opened through its class opens the keyboard of the box it
    // focuses first; the walk looks at the dialog, so it is cancelled.
    platform::testing::AnswerOpeningWindows([]() -> CWnd* { return OpeningKeyboard(); },
                                            [](CWnd* keyboard) { platform::testing::Click(keyboard, IDCANCEL); });
  }
  void TearDown() override {
    platform::SetScreenSize(480, 640);
    FillScreenMetrics(480, 640);
  }
};

// The dialogs whose classes make a soft-key bar at their foot as they open
// (each drops its caption first), with the bar's menu; a list that opens
// with one of several menus is named with one, the bar being the same.
const std::vector<platform::testing::SoftKeyBar> kSoftKeyBars = {
    {IDD_ENTITY, IDR_MENU_ENTITY_CHOOSE},
    {IDD_ENTITY_ATTRIBUTE, IDR_MENU_ENTITY_ATTRIBUTE_NEW},
    {IDD_ENTITY_POSITION_POINT, IDR_MENU_ENTITY_POSITION_POINT},
    {IDD_ENTITY_POSITION_LINEPLANE, IDR_MENU_ENTITY_POSITION_LINEPLANE},
    {IDD_ENTITY_POINTS, IDR_MENU_ENTITY_POINTS_LINE},
    {IDD_ENTITY_POSITION_MULTIZENITH, IDR_MENU_ENTITY_MULTIZENITH},
    {IDD_ENTITY_SELECT, IDR_MENU_ENTITY_SELECT},
    {IDD_ENTITY_SHOW_DETAIL, IDR_MENU_ENTITY_SHOW_DETAIL},
    {IDD_CAMERA, IDR_MENU_CAMERA},
};

// A map layer with features chosen on the map.
struct ChosenFeatures : CMapLayer {
  int IsSelected() override { return m_arSelectFID.GetSize() > 0; }
  CArray<long, long>* GetSelectFIDArray() override { return &m_arSelectFID; }
};

// The features chosen on the map, on two layers, the second with a long
// feature number.
struct SelectionOnTheMap : CEntity_SelectDlg {
  SelectionOnTheMap() {
    for (const char16_t* name : {u"电力线路", u"测量点"}) {
      auto* layer = new ChosenFeatures;
      layer->m_MapItem.LayerName = name;
      layer->m_arSelectFID.Add(map.m_MapLayerArray.GetSize() == 0 ? 7 : 1234567);
      map.m_MapLayerArray.Add(layer);
    }
    m_pMapManage = &map;
  }
  CMapManage map;
};

// A feature format's editor over a dictionary of the feature types a
// power-line survey keeps.
struct FormatOfFeatureTypes : CEntity_Export_Define_ItemDlg {
  FormatOfFeatureTypes() {
    for (const char16_t* name : {u"电杆", u"道路", u"地块"}) {
      auto* type = new CEntity;
      type->m_Head.EntityName = name;
      dictionary.m_Entities.Add(type);
    }
    m_pDictionary = &dictionary;
  }
  CEntityDictionary dictionary;
};

// The dialogs whose classes fill their combo boxes' lists as they open, as
// the program makes them: the walk checks the faces the user sees.
std::vector<platform::testing::DialogOpening> OpeningsOfQuillon() {
  auto make = [](auto build) { return std::function<std::unique_ptr<CDialog>()>(build); };
  return {
      {IDD_GPS_TEST, make([] { return std::make_unique<CGPSTestDlg>(); })},
      {IDD_NETWORK_LINK, make([] { return std::make_unique<CDeviceDataLinkNetworkDlg>(); })},
      {IDD_DATALINK_EXTERNAL, make([] { return std::make_unique<CDeviceDataLinkExternalDlg>(); })},
      {IDD_GPS_SETTING_COMMUNICATE, make([] { return std::make_unique<CGPSSetting_CommunicateDlg>(); })},
      {IDD_NETWORK_APN, make([] { return std::make_unique<CDeviceDataLinkNetworkAPNDlg>(); })},
      {IDD_NETWORK_NTRIP, make([] { return std::make_unique<CDeviceDataLinkNetworkNtripDlg>(); })},
      {IDD_INPUT_COORDINATE_LIB_NEW, make([] { return std::make_unique<CInputCoordinateLibNewDlg>(); })},
      {IDD_RECORD_SHOW_EDIT, make([] { return std::make_unique<CRecordShowEditDlg>(); })},
      {IDD_RECORD_FILE_EXPORT, make([] { return std::make_unique<CRecordFileExportDlg>(); })},
      {IDD_RECORD_POSITION, make([] { return std::make_unique<CRecordPositionDlg>(); })},
      {IDD_INPUT_COORDINATE_BASE_ANTENNA, make([] { return std::make_unique<CInputCoordinate_BaseAntennaDlg>(); })},
      {IDD_NETWORK_CORS, make([] { return std::make_unique<CDeviceDataLinkNetworkCORSDlg>(); })},
      {IDD_NETWORK_PPP, make([] { return std::make_unique<CDeviceDataLinkNetworkPPPDlg>(); })},
      {IDD_DATALINK_UDP_SETTING, make([] { return std::make_unique<CDeviceDataLinkExtendSourceUDPDlg>(); })},
      {IDD_DATALINK_NTRIP_SETTING, make([] { return std::make_unique<CDeviceDataLinkExtendSourceNtripSettingDlg>(); })},
      {IDD_DATALINK_NTRIP, make([] { return std::make_unique<CDeviceDataLinkExtendSourceNtripDlg>(); })},
      {IDD_ENTITY_SELECT, make([] { return std::make_unique<SelectionOnTheMap>(); })},
      {IDD_ENTITY_EXPORT_DEFINE_ITEM, make([] { return std::make_unique<FormatOfFeatureTypes>(); })},
      {IDD_ENTITY_EXPORT, make([] { return std::make_unique<CEntity_ExportDlg>(); })},
      {IDD_WORK_STAKEOUT_SCREEN_POINT, make([] {
         // The points caught near a tap: on the screen, at a peg, on a layer.
         auto d = std::make_unique<CWork_Stakeout_ScreenPointDlg>();
         for (const char16_t* source : {u"屏幕取点", u"加桩", u"DXF"})
           d->Candidates.push_back(CatchPointData{source, {}});
         return d;
       })},
      {IDD_RECORD_FILE_EXPORT_TRANSECT, make([] { return std::make_unique<CRecordFileExport_TransectDlg>(); })},
      {IDD_WORK_HOTKEY_OPTION, make([] { return std::make_unique<CWorkHotkeyOptionDlg>(); })},
      {IDD_WORK_HOTKEY_STAKEOUT, make([] { return std::make_unique<CWorkHotkeyStakeoutOptionDlg>(); })},
      {IDD_NETWORK_ZHD, make([] { return std::make_unique<CDeviceDataLinkNetworkZhdDlg>(); })},
      {IDD_DATALINK_UDPCORS, make([] { return std::make_unique<CDeviceDataLinkExtendSourceUDPCorsDlg>(); })},
      {IDD_RECORD_FILE_NET_EXPORT, make([] { return std::make_unique<CRecordFileNetExportDlg>(); })},
      {IDD_DATALINK_GGA_CALLBACK, make([] { return std::make_unique<CDeviceDataLinkGGACallbackSetingDlg>(); })},
      {IDD_RADIO_UHF_DEFAULT, make([] { return std::make_unique<CDeviceDataLinkUHFDefaultSetDlg>(); })},
      {IDD_NETFILE_DOWNLOAD, make([] { return std::make_unique<CDeviceNetFileDownloadDlg>(); })},
      {IDD_NETFILE_UPLOAD, make([] { return std::make_unique<CDeviceNetFileUploadDlg>(); })},
      {IDD_NET_DATASHARE, make([] { return std::make_unique<CDeviceNetDataShareDlg>(); })},
      {IDD_SELECT_FILE, make([] { return std::make_unique<CSelectFileDlg>(); })},
      {IDD_COORDINATE_SYSTEM_PROJECT, make([] { return std::make_unique<CCoordinateSystemProjectDlg>(); })},
      {IDD_COORDINATE_SYSTEM_DATUM, make([] { return std::make_unique<CCoordinateSystemDatumDlg>(); })},
      {IDD_MAP_SHAPE_CORSYS, make([] { return std::make_unique<CMapShapeCorSysDlg>(); })},
  };
}

TEST_P(WalkTemplatesTest, EveryTemplateFitsTheWorkArea) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  // The dialogs opened through their classes read the program's settings
  // through its frame; a message box one of them raises is answered as
  // nobody there would, and named.
  CMainFrame frame;
  std::vector<std::string> boxes;
  const platform::MessageBoxHandler before = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
    boxes.push_back(r.text.ToUtf8());
    return platform::DefaultMessageBoxAnswer(r.type);
  });
  std::vector<platform::testing::DialogFit> fits =
      platform::testing::WalkDialogTemplates("screenshots", kSoftKeyBars, OpeningsOfQuillon());
  platform::SetMessageBoxHandler(before);
  for (const std::string& box : boxes) ADD_FAILURE() << "a dialog opened with the message \"" << box << "\"";
  // The keyboard and the shared dialogs are among them at least.
  EXPECT_GE(fits.size(), 10u);
  bool keyboard = false;
  for (const auto& fit : fits) {
    keyboard = keyboard || fit.id == 30343;
    for (const std::string& fault : fit.faults)
      ADD_FAILURE() << "dialog " << fit.id << " at " << w << "x" << h << ": " << fault;
  }
  EXPECT_TRUE(keyboard) << "the keyboard's template is registered";
}

// The dialogs that host pages in their tab controls, as the program makes
// them (the hand-held base set-up in both its forms).
std::vector<platform::testing::PageHost> WalkPageHostsOfQuillon() {
  auto make = [](auto build) { return std::function<std::unique_ptr<CDialog>()>(build); };
  return {
      {IDD_DEVICE_MODE_BASE, make([] { return std::make_unique<CDeviceModeBaseDlg>(); })},
      {IDD_DEVICE_MODE_ROVER, make([] { return std::make_unique<CDeviceModeRoverDlg>(); })},
      {IDD_DEVICE_MODE_STATIC, make([] { return std::make_unique<CDeviceModeStaticDlg>(); })},
      {IDD_DEVICE_MODE_HANDBASE, make([] { return std::make_unique<CDeviceModeHandBaseDlg>(); })},
      {IDD_DEVICE_MODE_HANDBASE, make([] {
         auto d = std::make_unique<CDeviceModeHandBaseDlg>();
         d->m_nForm = CDeviceModeHandBaseDlg::kRoverForm;
         return d;
       })},
      {IDD_GPSINFO, make([] { return std::make_unique<CGPSInfoDlg>(); })},
  };
}

// The pages where they are hosted: each tab tapped in turn, every control
// of the page shown within the page and the page within its tab control,
// no control under a button, and every tab within the tab bar.
TEST_P(WalkTemplatesTest, EveryHostedPageFitsItsTabControl) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  const std::vector<platform::testing::PageHost> hosts = WalkPageHostsOfQuillon();
  for (UINT id : platform::testing::TemplatesWithTabs())
    EXPECT_TRUE(std::any_of(hosts.begin(), hosts.end(), [id](const auto& host) { return host.id == id; }))
        << "dialog " << id << " holds a tab control: name the class that hosts its pages";
  for (const auto& fit : platform::testing::WalkPageHosts(hosts, "screenshots"))
    for (const std::string& fault : fit.faults)
      ADD_FAILURE() << "dialog " << fit.id << " at " << w << "x" << h << ": " << fault;
}

// A light yellow square icon of our own: its pixels tell themselves from
// a caption's dark ink and from the button's grey face and frame, however
// the button scales it.
UINT YellowIcon() {
  static platform::testing::TempDir dir;
  static const bool made = [] {
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(qRgb(255, 255, 0));
    img.save(QString::fromStdString((dir.path() / "64101.png").string()));
    platform::AddResourceFolder(dir.path().string());
    return true;
  }();
  (void)made;
  return 64101;
}

bool IsInk(QRgb p) { return qGray(p) < 160; }
bool IsYellow(QRgb p) { return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 100; }

Box Pixels(const QImage& img, const QRect& within, bool (*is)(QRgb)) {
  Box box;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (is(img.pixel(x, y))) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// The columns a caption inks when drawn freely in the font on the face.
int FreeInkWidth(const CString& caption, CFont& font) {
  QImage img(600, 200, QImage::Format_RGB32);
  img.fill(QColor(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                  GetBValue(GetSysColor(COLOR_BTNFACE))));
  CDC dc;
  dc.AttachImage(&img);
  dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  CRect r(100, 50, 600, 200);
  dc.DrawText(caption, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
  const Box ink = Pixels(img, img.rect(), IsInk);
  return ink.Empty() ? 0 : ink.right - ink.left + 1;
}

// Every push button of every template drawn as an icon button, with an
// icon at the screen's icon size and without an icon (the keyboard's keys):
// the caption's ink on the button's face is as wide as the caption drawn
// freely in the dialog's font, so that none of it is lost, and never
// reaches into the icon.
TEST_P(WalkTemplatesTest, IconButtonCaptionsShowWholeAndKeepOffTheIcon) {
  auto [w, h] = GetParam();
  platform::SetScreenSize(w, h);
  FillScreenMetrics(w, h);
  platform::RegisterAllResourceTables();
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP, platform::GetWorkArea(), nullptr, 0));
  int buttons = 0, iconless = 0;
  for (UINT id : platform::RegisteredDialogTemplates()) {
    const platform::DlgTemplate* t = platform::FindDialogTemplate(id);
    if (!t) continue;
    CFont font;
    LOGFONT lf = platform::DialogLogFont(t->fontFace, t->fontPoints);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    for (const platform::DlgItem& item : t->items) {
      const DWORD type = item.style & BS_TYPEMASK;
      if (item.cls != platform::DlgClass::Button || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) || !item.text ||
          !*item.text)
        continue;
      const RECT r = platform::DialogItemRect(*t, item);
      const int bw = r.right - r.left, bh = r.bottom - r.top;
      if (bw <= 6 || bh <= 6) continue;
      const CString text(item.text);
      const int free = FreeInkWidth(text, font);
      for (bool withIcon : {true, false}) {
        CIconButton button;
        ASSERT_TRUE(button.Create(item.text, item.style | WS_CHILD, CRect(0, 0, bw, bh), &host, item.id));
        button.PreSubclassWindow();
        if (withIcon) ASSERT_TRUE(button.SetIcon(YellowIcon(), g_ScreenMetrics[5], g_ScreenMetrics[6]));
        const QImage drawn = Draw(button, font, bw, bh);
        // The face, inside the frame.
        const QRect face(3, 3, bw - 6, bh - 6);
        const Box caption = Pixels(drawn, face, IsInk);
        const Box icon = Pixels(drawn, face, IsYellow);
        const std::string where = "dialog " + std::to_string(id) + " button " + std::to_string(item.id) + " \"" +
                                  text.ToUtf8() + "\" at " + std::to_string(w) + "x" + std::to_string(h) +
                                  (withIcon ? " with an icon" : " without an icon") + ": caption " + Text(caption);
        ++buttons;
        // A pixel of a glyph's faint edge may fall either way.
        EXPECT_GE(caption.Empty() ? 0 : caption.right - caption.left + 1, free - 1)
            << where << " shows less than the " << free << " px the caption inks";
        EXPECT_FALSE(caption.Meets(icon)) << where << ", icon " << Text(icon);
        if (withIcon && icon.Empty()) ++iconless;
        button.DestroyWindow();
      }
    }
  }
  EXPECT_GT(buttons, 40);
  RecordProperty("buttons", buttons);
  // Buttons too small for an icon beside their caption even at half its size.
  RecordProperty("icons_left_out", iconless);
  host.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Screens, WalkTemplatesTest,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)), [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
