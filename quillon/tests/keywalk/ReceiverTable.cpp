// The receiver's dialogs in the pen's walk: the port terminal, the serial
// port and antenna dialogs, the working-mode set-ups with every page of
// their tabs, the option dialog of other makes, the configuration set's
// name and the magnetic declination with its manual entry.
#include <QTabBar>
#include <filesystem>
#include <string>
#include <utility>

#include "KeyWalk.h"
#include "common/TabPageCtrl.h"
#include "platform/DialogDriver.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeHandBaseDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeSetNameDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "receiver/GPSTestDlg.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"

namespace receiver_walk {

using keywalk::Step;
using keywalk::Walk;

// The antenna model of the maker's receivers as the receiver reports it.
AntennaData Model() { return AntennaData{u"NRV", 0.0815, 0.0912, 0.061, 0.058}; }

// The stores and the manager the working-mode dialog hands its set-ups: a
// receiver store with its folder, of the given receiver type.
struct Receiver {
  explicit Receiver(int type) {
    std::filesystem::create_directories(uitest::DeviceRoot() / "SD" / "KeyWalkReceiver");
    config.SetFolder(u"\\SD\\KeyWalkReceiver");
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = type;
    config.SetGPSParameter(par);
    link.manage = &manage;
    link.config = &config;
    plain.manage = &manage;
    plain.config = &config;
  }
  CGPSManage manage;
  CGPSConfig config;
  ReceiverLinkContext link;
  ReceiverContext plain;
};

// A tap on a set-up's tab with the walk's pen; the pages of the other tabs
// are hidden. It is chosen as a tap chooses it where that tap did not reach
// it, and the entry's count of boxes then tells.
Step Tab(int index) {
  return [index](CDialog& d) {
    auto* tabs = static_cast<CTabPageCtrl*>(d.GetDlgItem(1082));
    QTabBar* bar = tabs ? tabs->GetWidget()->findChild<QTabBar*>() : nullptr;
    if (!bar) return;
    keywalk::TapWidgetAt(bar, bar->mapToGlobal(bar->tabRect(index).center()));
    if (!platform::testing::PumpUiUntil([&] { return bar->currentIndex() == index; }, 1000))
      bar->setCurrentIndex(index);
  };
}

// Each tab of a set-up after the first.
std::vector<Step> Tabs(int count) {
  std::vector<Step> steps;
  for (int i = 1; i < count; ++i) steps.push_back(Tab(i));
  return steps;
}

// As the working-mode dialog fills a set-up from the stored configuration.
template <class Dlg>
void Fill(Dlg& dlg, Receiver& r) {
  dlg.m_WorkingMode = r.config.GetWorkingMode();
  dlg.m_AntennaModel = Model();
}

// An entry of the receiver dialogs that must reach its boxes.
keywalk::Entry Reaching(const std::string& title, std::vector<UINT> templates, int typed, int readOnly,
                        std::function<void(Walk&, const std::string&)> run) {
  return keywalk::Reaching("receiver " + title, std::move(templates), typed, readOnly, std::move(run));
}

const keywalk::Registrar kReceiverDialogs{
    // The command; the byte counter is read-only.
    Reaching("GPS端口调试", {113}, 1, 1,
             [](Walk& w, const std::string& name) {
               Receiver r(0);
               HWND registered = nullptr;
               r.plain.receiverDataWindow = &registered;
               CGPSTestDlg dlg(r.plain);
               keywalk::WalkModal(dlg, name, w);
             }),
    // Port and baud rate, typed or picked.
    Reaching("串口配置", {30238}, 2, 0,
             [](Walk& w, const std::string& name) {
               CGPSSetting_CommunicateSerialPortDlg dlg;
               dlg.m_nPort = 1;
               dlg.m_nBaud = 115200;
               keywalk::WalkModal(dlg, name, w);
             }),
    // The measured height and the shown one, for the maker's receivers and
    // for another make with its external antenna list (the frame's store
    // gives the type).
    Reaching("天线参数", {205}, 2, 2,
             [](Walk& w, const std::string& name) {
               for (int type : {0, 3}) {
                 Receiver r(type);
                 CGPSSetting_AntennaDlg dlg;
                 dlg.m_nInstrumentType = type;
                 dlg.m_Antenna = r.config.GetAntenna();
                 dlg.m_AntennaModel = Model();
                 keywalk::WalkModal(dlg, name + " type " + std::to_string(type), w);
               }
             }),
    Reaching("选项 other makes", {30339}, 1, 0,
             [](Walk& w, const std::string& name) {
               Receiver r(3);
               CDeviceModeOption2Dlg dlg;
               dlg.m_nInstrumentType = 3;
               dlg.m_Option = r.config.GetWorkingMode().Option;
               dlg.m_SBAS = r.config.GetWorkingMode().SBAS;
               keywalk::WalkModal(dlg, name, w);
             }),
    // The start page twice (its three boxes), then the data link, the
    // options' cut-off and the satellite systems.
    Reaching("基准站设置", {30176, 214}, 7, 0,
             [](Walk& w, const std::string& name) {
               Receiver r(0);
               CDeviceModeBaseDlg dlg(r.link, nullptr);
               Fill(dlg, r);
               dlg.m_BaseAntenna = r.config.GetBaseAntenna();
               std::vector<Step> steps{[](CDialog& d) {
                 // 指定基站坐标 enables the coordinate and antenna buttons.
                 keywalk::TapControl(dynamic_cast<CDeviceModeBaseDlg&>(d).m_pageStart, 1077);
               }};
               for (Step& s : Tabs(4)) steps.push_back(s);
               keywalk::WalkModal(dlg, name, w, steps);
             }),
    // The options' cut-off, the data link, the antenna page's measured and
    // shown heights, the satellite systems.
    Reaching("移动站设置", {30334}, 2, 1,
             [](Walk& w, const std::string& name) {
               Receiver r(0);
               CDeviceModeRoverDlg dlg(r.link, nullptr);
               Fill(dlg, r);
               dlg.m_RoverAntenna = r.config.GetAntenna();
               keywalk::WalkModal(dlg, name, w, Tabs(4));
             }),
    // Point name, PDOP, cut-off and measured height; the shown height.
    Reaching("静态设置", {30332}, 4, 1,
             [](Walk& w, const std::string& name) {
               Receiver r(0);
               CDeviceModeStaticDlg dlg(r.link, nullptr);
               Fill(dlg, r);
               keywalk::WalkModal(dlg, name, w, Tabs(2));
             }),
    // The built-in board's two forms: the base ID and the cut-off; the
    // cut-off and the antenna page.
    Reaching("手持基准站", {30386}, 2, 0,
             [](Walk& w, const std::string& name) {
               Receiver r(31);
               CDeviceModeHandBaseDlg dlg(r.link, nullptr);
               dlg.m_nForm = CDeviceModeHandBaseDlg::kBaseForm;
               Fill(dlg, r);
               dlg.m_BaseAntenna = r.config.GetBaseAntenna();
               keywalk::WalkModal(dlg, name, w, Tabs(3));
             }),
    Reaching("手持移动端", {}, 2, 1,
             [](Walk& w, const std::string& name) {
               Receiver r(31);
               CDeviceModeHandBaseDlg dlg(r.link, nullptr);
               dlg.m_nForm = CDeviceModeHandBaseDlg::kRoverForm;
               Fill(dlg, r);
               dlg.m_BaseAntenna = r.config.GetBaseAntenna();
               dlg.m_RoverAntenna = r.config.GetAntenna();
               keywalk::WalkModal(dlg, name, w, Tabs(3));
             }),
    Reaching("配置集名称", {30336}, 1, 0,
             [](Walk& w, const std::string& name) {
               CDeviceModeSetNameDlg dlg;
               dlg.m_strFolder = u"\\SD\\KeyWalkReceiver\\InsConfig";
               dlg.m_strName = u"P_Base_20240101";
               keywalk::WalkModal(dlg, name, w);
             }),
    // Only the prompt, which is read-only; the status boxes stay disabled.
    Reaching("磁偏角", {30372}, 0, 1,
             [](Walk& w, const std::string& name) {
               CDeviceMagneticDeclinationDlg dlg;
               keywalk::WalkModal(dlg, name, w);
             }),
    // As 设置 of the declination dialog opens it.
    Reaching("磁偏角设置", {343}, 1, 0,
             [](Walk& w, const std::string& name) {
               CDeviceMagneticDeclination_SettingDlg dlg;
               dlg.m_strDeclination.Format(_T("%.8f"), 0.0);
               keywalk::WalkModal(dlg, name, w);
             }),
};

}  // namespace receiver_walk
