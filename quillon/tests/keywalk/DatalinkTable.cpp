// The data-link and sharing dialogs in the pen's walk, each built as its
// caller builds it: the receiver link's pages with the receiver manager and
// the store, the correction sources with the manager that holds them, the
// frame's services with the store.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "KeyWalk.h"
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
#include "datalink/DeviceDataLinkUHFDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "datalink/DeviceNetNtripSetDlg.h"
#include "platform/DevicePath.h"
#include "platform/DialogDriver.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSManage.h"

namespace datalink_walk {

// A device folder of the walk's own, emptied, for the store and the
// source-table cache.
CString WalkFolder(const char* name) {
  // The device path is a fixed prefix followed by the given name, so "Receiver" gives
  // \KeyWalkDatalink_Receiver. MapDevicePath turns it into the host folder that the next two lines
  // empty and remake.
  const CString device = CString(u"\\KeyWalkDatalink_") + CString::FromUtf8(name);
  const std::filesystem::path host = platform::MapDevicePath(device.str());
  // remove_all on a missing folder does nothing. Emptying the folder on each call means a store or
  // source table written by an earlier entry cannot change what the next dialog opens with.
  std::filesystem::remove_all(host);
  std::filesystem::create_directories(host);
  return device;
}

// The receiver manager and the store of the maker's own receiver (type 0),
// as the frame hands them to the receiver link's pages.
struct ReceiverSide {
  // The members are built before this body runs, so the pointers stored in the context point at
  // live objects. The context holds only their addresses, so a ReceiverSide must outlive the
  // dialog built on it, and a copy would still point into the original.
  ReceiverSide() {
    const CString folder = WalkFolder("Receiver");
    // The folder and the default folder both point at the same emptied folder, with a trailing
    // backslash added to the device path.
    config.SetFolder(folder + u"\\");
    config.SetDefaultFolder(folder + u"\\");
    // A fresh parameter block is used, with only the instrument type set to 0, so the store starts
    // from the block's defaults for every other field.
    Config_GPSParameter par;
    par.InstrumentType = 0;
    config.SetGPSParameter(par);
    // The serial is written straight into the reply parser's device info, as if the receiver had
    // already answered. The dialog therefore has a receiver identity without any device traffic.
    manage.m_ReplyParser.deviceInfo.serial = u"R4312345";
    context.manage = &manage;
    context.config = &config;
    // The window slot starts as null. The dialog gets its address, so any window it stores there
    // lands in this struct and is gone with it.
    context.receiverDataWindow = &slot;
    context.programFolder = folder;
  }
  CGPSConfig config;
  CGPSManage manage;
  HWND slot = nullptr;
  ReceiverLinkContext context;
};

// The manager that holds the correction source (none running yet), the
// frame's slot for the source's window and the program folder.
struct SourceSide {
  // Built the same way as ReceiverSide, except that no receiver parameters or serial are set. The
  // manager therefore has no correction source running when the dialog opens.
  SourceSide() {
    const CString folder = WalkFolder("Source");
    config.SetFolder(folder + u"\\");
    config.SetDefaultFolder(folder + u"\\");
    context.manage = &manage;
    context.sourceWindow = &slot;
    context.config = &config;
    context.programFolder = folder;
  }
  CGPSConfig config;
  CGPSManage manage;
  HWND slot = nullptr;
  ExtendSourceContext context;
};

// The store alone, for the frame's service dialogs.
struct StoreSide {
  StoreSide() {
    const CString folder = WalkFolder("Store");
    config.SetFolder(folder + u"\\");
    config.SetDefaultFolder(folder + u"\\");
  }
  CGPSConfig config;
};

// One caster setting, with address, port, account and mount point all filled in, is shared by
// every NTRIP entry. Their address and account boxes therefore open with text already in them.
NtripParameter Caster() {
  NtripParameter p;
  p.TCPPar.Address = u"192.0.2.30";
  p.TCPPar.Port = 2101;
  p.AccountPar.User = u"surveyor";
  p.AccountPar.Password = u"secret";
  p.MountPoint = u"RTCM32";
  return p;
}

// The mode is passed through unchanged, and the entries below pass 3. The APN, the caster from
// Caster() and a GGA upload interval of 5 are filled in for every mode.
Config_DataLink_Network Network(int mode) {
  Config_DataLink_Network n;
  n.ConnectionMode = mode;
  n.APN = {u"CMNET", u"", u""};
  n.Ntrip = Caster();
  n.UploadGGAInterval = 5;
  return n;
}

// The cellular connection the service dialogs start finds a default route.
struct DefaultRoute {
  DefaultRoute() {
    // A variable that is set, even to an empty string, is saved here. Only an absent variable
    // leaves previous null.
    if (const char* was = std::getenv("SUITE_DEFAULT_ROUTE")) previous = std::make_unique<std::string>(was);
    // The last argument 1 overwrites any value already there, so the dialogs always see "1" while
    // this object lives.
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  }
  // Restores the environment exactly as it was: the saved value is put back, or the variable is
  // removed if it did not exist before.
  ~DefaultRoute() {
    if (previous)
      setenv("SUITE_DEFAULT_ROUTE", previous->c_str(), 1);
    else
      unsetenv("SUITE_DEFAULT_ROUTE");
  }
  std::unique_ptr<std::string> previous;
};

}  // namespace datalink_walk

namespace {

// Built during static initialisation. Each brace entry is a name, the dialog template ids it
// covers, and a run that builds the dialog and walks it.
const keywalk::Registrar kDatalinkDialogs{
    {"数据链:内置电台",
     {138},
     [](keywalk::Walk& w) {
       // The side is declared before the dialog, so it is destroyed after it. The context the
       // dialog was given stays valid for the dialog's whole life.
       datalink_walk::ReceiverSide receiver;
       CDeviceDataLinkUHFDlg dlg(receiver.context, nullptr);
       dlg.m_UHF.ChannelNumber = 1;
       dlg.m_nWorkingMode = 1;
       // Channel 8 is the user's own: its frequency box opens.
       keywalk::WalkModal(dlg, "数据链:内置电台", w, {[](CDialog& d) { platform::testing::ChooseCombo(&d, 1031, 7); }});
     }},
    {"数据链:网络数据链",
     {139},
     [](keywalk::Walk& w) {
       datalink_walk::ReceiverSide receiver;
       CDeviceDataLinkNetworkDlg dlg(receiver.context, nullptr);
       // Mode 3 and working mode 2 are the values this network page is opened with, so the boxes
       // it shows for them are the ones the walk reaches.
       dlg.m_Network = datalink_walk::Network(3);
       dlg.m_nWorkingMode = 2;
       keywalk::WalkModal(dlg, "数据链:网络数据链", w);
     }},
    {"数据链:外置电台",
     {141},
     [](keywalk::Walk& w) {
       // This dialog takes no context, only a baud rate, so no store folder is made for it.
       CDeviceDataLinkExternalDlg dlg(nullptr);
       dlg.m_nBaud = 9600;
       keywalk::WalkModal(dlg, "数据链:外置电台", w);
     }},
    {"数据链:APN设置",
     {211},
     [](keywalk::Walk& w) {
       datalink_walk::ReceiverSide receiver;
       CDeviceDataLinkNetworkAPNDlg dlg(receiver.context, nullptr);
       dlg.m_APN = {u"CMNET", u"", u""};
       // With testing allowed, the dialog opens in the state where its settings may be tried out,
       // which is the state its boxes are walked in.
       dlg.m_bTestAllowed = TRUE;
       keywalk::WalkModal(dlg, "数据链:APN设置", w);
     }},
    {"数据链:CORS设置",
     {212},
     [](keywalk::Walk& w) {
       datalink_walk::ReceiverSide receiver;
       CDeviceDataLinkNetworkNtripDlg dlg(receiver.context, nullptr);
       dlg.m_nRadioIndex = 1;  // NTRIP: the account boxes are open
       dlg.m_NtripPar = datalink_walk::Caster();
       dlg.m_bTestAllowed = TRUE;
       keywalk::WalkModal(dlg, "数据链:CORS设置", w);
     }},
    {"数据链:基站CORS设置",
     {30256},
     [](keywalk::Walk& w) {
       datalink_walk::ReceiverSide receiver;
       CDeviceDataLinkNetworkCORSDlg dlg(receiver.context, nullptr);
       dlg.m_nRecordMode = 3;  // NTRIP: the password box is open
       dlg.m_nWorkingMode = 1;
       dlg.m_Network = datalink_walk::Network(3);
       // The dialog's caster is a copy of the network's own caster, so both start from the same
       // Caster() values.
       dlg.m_NtripPar = dlg.m_Network.Ntrip;
       dlg.m_bTestAllowed = TRUE;
       keywalk::WalkModal(dlg, "数据链:基站CORS设置", w);
     }},
    {"数据链:TCP设置",
     {30267},
     [](keywalk::Walk& w) {
       CDeviceDataLinkNetworkPPPDlg dlg(nullptr);
       dlg.m_NtripPar = datalink_walk::Caster();
       keywalk::WalkModal(dlg, "数据链:TCP设置", w);
     }},
    {"数据链:ZHD设置",
     {30366},
     [](keywalk::Walk& w) {
       CDeviceDataLinkNetworkZhdDlg dlg(nullptr);
       dlg.m_NtripPar = datalink_walk::Caster();
       // Only the mount point and the user are changed from the shared caster; the address, port
       // and password stay as Caster() gives them.
       dlg.m_NtripPar.MountPoint = u"12";
       dlg.m_NtripPar.AccountPar.User = u"3";
       keywalk::WalkModal(dlg, "数据链:ZHD设置", w);
     }},
    {"数据链:UDP设置",
     {30286},
     [](keywalk::Walk& w) {
       CDeviceDataLinkExtendSourceUDPSettingDlg dlg(nullptr);
       dlg.m_UDPPar.IP = u"192.0.2.80";
       dlg.m_UDPPar.RemotePort = 2012;
       dlg.m_UDPPar.LocalPort = 2010;
       keywalk::WalkModal(dlg, "数据链:UDP设置", w);
     }},
    {"数据链:Ntrip设置",
     {30291},
     [](keywalk::Walk& w) {
       CDeviceDataLinkExtendSourceNtripSettingDlg dlg(nullptr);
       dlg.m_NtripPar = datalink_walk::Caster();
       keywalk::WalkModal(dlg, "数据链:Ntrip设置", w);
     }},
    {"数据链:Ntrip差分源",
     {30292},
     [](keywalk::Walk& w) {
       datalink_walk::SourceSide source;
       CDeviceDataLinkExtendSourceNtripDlg dlg(source.context, nullptr);
       dlg.m_NtripPar = datalink_walk::Caster();
       keywalk::WalkModal(dlg, "数据链:Ntrip差分源", w);
     }},
    {"数据链:网络转换",
     {30367},
     [](keywalk::Walk& w) {
       // The route object is declared first, so the environment variable is set before the store
       // and dialog exist, and is restored only after both are destroyed.
       datalink_walk::DefaultRoute route;
       datalink_walk::StoreSide store;
       // The context is default-built and only its store pointer is set, so every other field
       // keeps the context's defaults.
       UdpCorsContext context;
       context.config = &store.config;
       CDeviceDataLinkExtendSourceUDPCorsDlg dlg(context, nullptr);
       keywalk::WalkModal(dlg, "数据链:网络转换", w);
     }},
    {"数据链:GGA回传",
     {30369},
     [](keywalk::Walk& w) {
       datalink_walk::DefaultRoute route;
       datalink_walk::StoreSide store;
       GGACallbackContext context;
       context.config = &store.config;
       CDeviceDataLinkGGACallbackSetingDlg dlg(context, nullptr);
       keywalk::WalkModal(dlg, "数据链:GGA回传", w);
     }},
    {"数据链:文件服务器设置",
     {30389},
     [](keywalk::Walk& w) {
       // This entry has no DefaultRoute, so it runs with whatever value the environment already
       // holds for that variable.
       datalink_walk::StoreSide store;
       ShareContext context;
       context.config = &store.config;
       CDeviceNetNtripSetDlg dlg(context, nullptr);
       keywalk::WalkModal(dlg, "数据链:文件服务器设置", w);
     }},
    {"数据链:数据共享",
     {30390},
     [](keywalk::Walk& w) {
       // Each kind the upload asks for: parameters, points, the
       // control-point list's name.
       for (int kind : {3, 5, 1}) {
         // A new store and dialog are made for each kind. Each walk therefore starts from an
         // emptied folder, not from what the previous kind saved.
         datalink_walk::StoreSide store;
         ShareContext context;
         context.config = &store.config;
         CDeviceNetDataShareDlg dlg(context, nullptr);
         dlg.m_nShareKind = kind;
         // The kind goes into the name, so a fault reads, for example, "数据链:数据共享 (kind 5)" and
         // shows which of the three walks it came from.
         keywalk::WalkModal(dlg, "数据链:数据共享 (kind " + std::to_string(kind) + ")", w);
       }
     }},
};

}  // namespace
