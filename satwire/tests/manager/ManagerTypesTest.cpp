// Receiver types, the board check, and the keep-or-replace rule of the
// correction source.
#include <fstream>

#include "ManagerSupport.h"
#include "satwire/GPSCommand_Norvo.h"

using namespace manager_test;

namespace {
// Uses the same defaults as the routing tests: receiver on port 9, corrections on port 3, both at
// 57600.
Config_GPSParameter ManagerTypesPar(int type) {
  Config_GPSParameter p;
  p.InstrumentType = type;
  p.CommunicatePar.SerialPort.Port = 9;
  p.CommunicatePar.SerialPort.Baud = 57600;
  p.DifferentialSerialPort.Port = 3;
  p.DifferentialSerialPort.Baud = 57600;
  return p;
}
}  // namespace

// Walks the type table with a factory that reports each case's board. parseType -1 marks types for
// which SetGPSPar returns 0 and creates neither parser nor command set. Type 12 gets a parser but
// no command set. For type 2 the board picks the parse type: "1880A1" gives 0 and "1850A1" gives
// 2.
TEST(ManagerTypes, EachTypeGetsItsParser) {
  struct Case {
    int type;
    const char16_t* board;
    int parseType;  // -1: nothing created
    bool command;
  };
  const Case cases[] = {
      {0, u"", 5, true},     {1, u"", 0, true},      {2, u"1880A1", 0, true}, {2, u"1850A1", 2, true},
      {3, u"184", 0, true},  {31, u"", 2, true},     {32, u"188", 0, true},   {4, u"", 5, true},
      {5, u"", 2, true},     {6, u"", 5, true},      {7, u"", 5, true},       {12, u"", 5, false},
      {33, u"", 5, true},    {9, u"", -1, false},    {-1, u"", -1, false},
  };
  for (const auto& c : cases) {
    auto journal = std::make_shared<Journal>();
    CGPSManage m;
    m.SetObjectFactory(std::make_unique<TestFactory>(journal, CString(c.board)));
    const int result = m.SetGPSPar(ManagerTypesPar(c.type));
    EXPECT_EQ(m.GetGPSPar().InstrumentType, c.type);  // stored even when it fails
    if (c.parseType < 0) {
      EXPECT_EQ(result, 0) << c.type;
      EXPECT_EQ(m.GetGPSParse(), nullptr) << c.type;
      EXPECT_EQ(m.GetGPSCommand(), nullptr) << c.type;
      continue;
    }
    EXPECT_EQ(result, 1) << c.type;
    ASSERT_NE(m.GetGPSParse(), nullptr) << c.type;
    EXPECT_EQ(m.GetGPSParse()->GetParseType(), c.parseType) << c.type << " board " << Narrow(CString(c.board));
    EXPECT_EQ(m.GetGPSCommand() != nullptr, c.command) << c.type;
    if (c.command) {
      ASSERT_EQ(journal->commandTypes.size(), 1u);
      EXPECT_EQ(journal->commandTypes[0], c.type);
      // Every created command set is bound to the manager's own receiver port.
      EXPECT_EQ(m.GetGPSCommand()->GetSerialPort(), static_cast<IReceiverPort*>(&m.m_Port));
    }
  }
}

// The board that ReadBoardID reports reaches CreateCommand unchanged.
TEST(ManagerTypes, BoardIdentifierReachesTheCommandSets) {
  auto journal = std::make_shared<Journal>();
  CGPSManage m;
  m.SetObjectFactory(std::make_unique<TestFactory>(journal, CString(_T("1880A1"))));
  ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(2)), 1);
  ASSERT_EQ(journal->boards.size(), 1u);
  EXPECT_EQ(journal->boards[0], CString(_T("1880A1")));
}

// A second SetGPSPar deletes the first command set. A failing type 9 deletes the second and leaves
// none. The command set from type 4 is deleted with the manager, which makes three deletions.
TEST(ManagerTypes, ReplacingTheTypeDeletesThePreviousObjects) {
  auto journal = std::make_shared<Journal>();
  {
    CGPSManage m;
    m.SetObjectFactory(std::make_unique<TestFactory>(journal));
    ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(0)), 1);
    ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(0)), 1);
    EXPECT_EQ(journal->commandsCreated, 2);
    EXPECT_EQ(journal->commandsDeleted, 1);
    EXPECT_EQ(m.SetGPSPar(ManagerTypesPar(9)), 0);
    EXPECT_EQ(journal->commandsDeleted, 2);
    ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(4)), 1);
  }
  EXPECT_EQ(journal->commandsDeleted, 3);  // the destructor deletes the last one
}

// Without SetObjectFactory, type 0 gets the library's command set of type 5. Type 12 succeeds but
// has no command set.
TEST(ManagerTypes, DefaultFactoryCreatesTheMakersCommandSet) {
  CGPSManage m;
  ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(0)), 1);
  ASSERT_NE(m.GetGPSCommand(), nullptr);
  EXPECT_EQ(m.GetGPSCommand()->GetCommandType(), 5);
  EXPECT_NE(dynamic_cast<CGPSCommand_Norvo*>(m.GetGPSCommand()), nullptr);
  EXPECT_EQ(m.GetGPSParse()->GetParseType(), 5);
  EXPECT_EQ(m.SetGPSPar(ManagerTypesPar(12)), 1);
  EXPECT_EQ(m.GetGPSCommand(), nullptr);
}

// Command type and parse type need not match. For example, type 4 gets command set 4 with parser
// 5, and type 33 gets command set 0 with parser 5.
TEST(ManagerTypes, DefaultFactoryWholeTable) {
  // The board identifier comes through the controller identity, here
  // declared as on a machine without the EEPROM.
  platform::testing::TempDir root;
  setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
  struct Case {
    int type;
    const char* board;
    int commandType;
    int parseType;
  };
  const Case cases[] = {
      {0, "", 5, 5},     {1, "", 0, 0},     {2, "188", 0, 0},  {2, "1850", 2, 2}, {3, "184", 0, 0},
      {31, "", 2, 2},    {4, "", 4, 5},     {5, "", 2, 2},     {6, "", 3, 5},     {7, "", 7, 5},
      {33, "", 0, 5},
  };
  for (const auto& c : cases) {
    // An empty board means the variable is removed, not set to an empty value.
    if (*c.board)
      setenv("SATWIRE_GPS_BOARD_ID", c.board, 1);
    else
      unsetenv("SATWIRE_GPS_BOARD_ID");
    CGPSManage m;
    ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(c.type)), 1) << c.type;
    ASSERT_NE(m.GetGPSCommand(), nullptr) << c.type;
    EXPECT_EQ(m.GetGPSCommand()->GetCommandType(), c.commandType) << c.type << " " << c.board;
    EXPECT_EQ(m.GetGPSParse()->GetParseType(), c.parseType) << c.type << " " << c.board;
  }
  unsetenv("SATWIRE_GPS_BOARD_ID");
}

// Traces when SetExtendSource keeps, restarts, replaces or removes the correction source.
TEST(ManagerTypes, CorrectionSourceIsKeptOrReplaced) {
  auto journal = std::make_shared<Journal>();
  CGPSManage m;
  m.SetObjectFactory(std::make_unique<TestFactory>(journal));
  GPS_Difference_ExtendSource ntrip;
  ntrip.Type = 1;
  ntrip.NtripPar.TCPPar.Address = _T("127.0.0.1");
  ntrip.NtripPar.TCPPar.Port = 2101;
  ntrip.NtripPar.MountPoint = _T("RTCM3");
  ntrip.NtripPar.AccountPar.User = _T("user");
  ntrip.NtripPar.AccountPar.Password = _T("pass");

  // A type 1 source is created and started at once, and its settings are copied into the working
  // mode.
  m.SetExtendSource(ntrip, 0);
  ASSERT_NE(m.GetGPSExtendSource(), nullptr);
  EXPECT_EQ(journal->sourcesCreated, 1);
  EXPECT_EQ(journal->starts, 1);
  EXPECT_EQ(m.GetGPSExtendSource()->IsStart(), 1);
  EXPECT_EQ(m.GetWorkingMode().DataLink.ExtendSource.NtripPar.MountPoint, CString(_T("RTCM3")));

  m.SetExtendSource(ntrip, 0);  // same caster, port, mount point, user, password
  EXPECT_EQ(journal->stops, 0);
  EXPECT_EQ(journal->starts, 1);

  GPS_Difference_ExtendSource changed = ntrip;
  changed.NtripPar.AccountPar.Password = _T("Pass");  // case counts
  // A changed password restarts the existing source with the new settings. sourcesCreated stays 1
  // until the type changes.
  m.SetExtendSource(changed, 0);
  EXPECT_EQ(journal->stops, 1);
  EXPECT_EQ(journal->starts, 2);
  EXPECT_EQ(m.GetGPSExtendSource()->GetExtendSource().NtripPar.AccountPar.Password, CString(_T("Pass")));

  m.Close(1, 0);  // stops the source, keeps it
  EXPECT_EQ(journal->stops, 2);
  ASSERT_NE(m.GetGPSExtendSource(), nullptr);
  m.SetExtendSource(changed, 0);  // equal but stopped: started again
  EXPECT_EQ(journal->starts, 3);

  GPS_Difference_ExtendSource udp;
  udp.Type = 2;
  udp.UDPPar.IP = _T("127.0.0.1");
  udp.UDPPar.RemotePort = 8000;
  // A different type deletes the old source and creates a type 2 one.
  m.SetExtendSource(udp, 0);
  EXPECT_EQ(journal->sourcesDeleted, 1);
  ASSERT_NE(m.GetGPSExtendSource(), nullptr);
  EXPECT_EQ(m.GetGPSExtendSource()->GetType(), 2);
  udp.UDPPar.LocalPort = 9999;  // not compared
  m.SetExtendSource(udp, 0);
  // The local port is not compared, so the existing source is kept and sourcesCreated stays 2.
  EXPECT_EQ(journal->sourcesCreated, 2);

  GPS_Difference_ExtendSource none;
  none.Type = 0;
  // Type 0 deletes the source and leaves none.
  m.SetExtendSource(none, 0);
  EXPECT_EQ(m.GetGPSExtendSource(), nullptr);
  EXPECT_EQ(journal->sourcesDeleted, 2);

  // Creates a source again. With the second argument 1 the source is removed, but the working mode
  // keeps type 2.
  m.SetExtendSource(udp, 0);
  m.SetExtendSource(udp, 1);  // remove
  EXPECT_EQ(m.GetGPSExtendSource(), nullptr);
  EXPECT_EQ(m.GetWorkingMode().DataLink.ExtendSource.Type, 2);
}

// Only the port that the communication type selects is compared. With type 1 that is Bluetooth
// port 5, so a cable baud change keeps the source. Switching to type 0 makes cable port 7 at
// 115200 the effective port, and the source is stopped.
TEST(ManagerTypes, SerialSourceComparesEffectivePorts) {
  auto journal = std::make_shared<Journal>();
  CGPSManage m;
  m.SetObjectFactory(std::make_unique<TestFactory>(journal));
  GPS_Difference_ExtendSource s;
  s.Type = 3;
  s.CommunicatePar.Type = 1;
  s.CommunicatePar.Bluetooth.Port = 5;
  s.CommunicatePar.SerialPort.Port = 7;
  s.CommunicatePar.SerialPort.Baud = 9600;
  m.SetExtendSource(s, 0);
  GPS_Difference_ExtendSource t = s;
  t.CommunicatePar.SerialPort.Baud = 115200;  // the cable side is not in use
  m.SetExtendSource(t, 0);
  EXPECT_EQ(journal->stops, 0);
  t.CommunicatePar.Type = 0;  // now the cable port counts: 7 at 115200
  m.SetExtendSource(t, 0);
  EXPECT_EQ(journal->stops, 1);
}

namespace {
// A position parser that always holds one fix, with a reference station of
// its own (marked by its identifier).
class FixedParse : public CGPSParse {
 public:
  // Sets only the validity flags and the station ID, leaving every other field as it came in.
  int GetGPSData(CGPSPositionData& d, int) override {
    d.Valid = 1;
    d.Base.Valid = 1;
    d.Base.StationID = _T("parser");
    return 1;
  }
};

// Real correction sources, fixed parser, test command sets.
class StationFactory : public CGPSObjectFactory {
 public:
  explicit StationFactory(std::shared_ptr<Journal> j) : j_(std::move(j)) {}
  CGPSCommand* CreateCommand(int type, const CString&) override { return new TestCommand(j_, type); }
  CGPSParse* CreateParse(GPSParseKind) override { return new FixedParse; }

 private:
  std::shared_ptr<Journal> j_;
};
}  // namespace

// Uses a type 1 receiver with a type 1 correction source. Until the source has decoded a station,
// the parser's base is returned. After RTCM data, the base comes from the corrections. Once the
// source is removed, the base is invalid even though the parser sets one.
TEST(ManagerTypes, ReferenceStationFromTheCorrectionsForType1) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  auto journal = std::make_shared<Journal>();
  CGPSManage m;
  m.SetObjectFactory(std::make_unique<StationFactory>(journal));
  ASSERT_EQ(m.SetGPSPar(ManagerTypesPar(1)), 1);
  Config_WorkingMode mode = m.GetWorkingMode();
  mode.DataLink.ExtendSource.Type = 1;
  m.SetWorkingMode(mode);
  ASSERT_NE(m.GetGPSExtendSource(), nullptr);

  CGPSPositionData fix;
  ASSERT_EQ(m.GetGPSData(fix, 0), 1);  // no station decoded yet: the parser's stays
  EXPECT_EQ(fix.Base.StationID, CString(_T("parser")));

  // RTCM 2.3 type 3 frames (the decoder locks on after a few), station at
  // X -2 148 744.12, Y 4 426 641.34, Z 4 044 655.56 m.
  std::string json = "{\"frames\":[";
  // The coordinates are given in hundredths of a metre, so -214874412 is -2148744.12 m.
  for (int i = 0; i < 8; ++i)
    json += std::string(i ? "," : "") + "{\"type\":3,\"station\":7,\"seq\":" + std::to_string(i) +
            ",\"xyz\":[-214874412,442664134,404465556]}";
  json += "]}";
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "frames.json") << json;
  int status = 0;
  const std::string rtcm = platform::testing::RunCommand("/usr/bin/python3 " + std::string(SUITE_SOURCE_DIR) +
                                                             "/satwire/tests/data/rtcm2_encode.py < " +
                                                             (tmp / "frames.json").string(),
                                                         &status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(rtcm.empty());
  // The whole encoded stream is fed as a single data event.
  ExtendSourceEvent ev{3, static_cast<int>(rtcm.size())};
  m.Process_RevData_ExtendSource(reinterpret_cast<WPARAM>(rtcm.data()), MakeExtendSourceEventParam(&ev));

  ASSERT_EQ(m.GetGPSData(fix, 0), 1);
  EXPECT_EQ(fix.Base.Valid, 1);
  // The station decoded from the corrections has StationType 1 and no ID, and replaces the
  // parser's station.
  EXPECT_EQ(fix.Base.StationType, 1);
  EXPECT_TRUE(fix.Base.StationID.IsEmpty());
  EXPECT_NEAR(fix.Base.XYZ.X, -2148744.12, 1e-6);
  EXPECT_NEAR(fix.Base.XYZ.Y, 4426641.34, 1e-6);
  EXPECT_NEAR(fix.Base.XYZ.Z, 4044655.56, 1e-6);
  // B and L must equal the library's own conversion of the same XYZ.
  const BLHCoord blh = WGS84_XYZToBLH(-2148744.12, 4426641.34, 4044655.56);
  EXPECT_DOUBLE_EQ(fix.Base.BLH.B, blh.B);
  EXPECT_DOUBLE_EQ(fix.Base.BLH.L, blh.L);

  GPS_Difference_ExtendSource none;
  m.SetExtendSource(none, 1);  // without a source there is no station
  ASSERT_EQ(m.GetGPSData(fix, 0), 1);
  EXPECT_EQ(fix.Base.Valid, 0);
}
