// Every reader of the design text files, given a file whose last record was
// cut off before its line end (a write that stopped half-way, a copy cut
// short): the cut record is not read, so nothing that reads the file sees a
// record the user never finished, and a save afterwards writes only the whole
// records. The point-file import of the line library is the one reader that
// takes a long enough last fragment as a point.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "cartwell/RoadDesign_Element.h"
#include "common/DeviceRootFixture.h"
#include "design/CurveLibrary.h"
#include "design/LineElementFile.h"
#include "design/LineImport.h"
#include "design/LineLibrary.h"
#include "design/RoadLibrary.h"
#include "design/TowerLibrary.h"
#include "design/VerCurveElement.h"
#include "design/VerCurveLibrary.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// Every field of every record read, as text, so that two reads compare whole.
class Fields {
 public:
  // Fields: each value goes in followed by '|', and End closes a record with a newline, so any
  // difference shows when two outputs are compared as strings.
  Fields& operator<<(const std::string& s) {
    out_ += s + '|';
    return *this;
  }
  Fields& operator<<(const CString& s) { return *this << s.ToUtf8(); }
  Fields& operator<<(double v) {
    char b[40];
    // %.17g prints enough digits for the double to round-trip, so even a last-bit change in a read
    // value makes outputs differ.
    std::snprintf(b, sizeof b, "%.17g", v);
    return *this << std::string(b);
  }
  Fields& operator<<(int v) { return *this << std::to_string(v); }
  Fields& operator<<(const xyhCoord& c) { return *this << c.x << c.y << c.h; }
  Fields& operator<<(const SurveyCoord& p) { return *this << p.Name << p.Coord << p.Code; }
  void End() { out_ += '\n'; }
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

CString Dev(const std::string& path) { return CString::FromUtf8(path); }

// Bytes: reads the host file behind a device path. A file that is missing gives an empty string.
std::string Bytes(const std::string& devicePath) {
  std::ifstream in(platform::MapDevicePath(Dev(devicePath).str()), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ansi: turns UTF-8 into the ANSI code-page bytes the design files hold, used for the non-ASCII
// names.
std::string Ansi(const char* utf8) { return CString::FromUtf8(utf8).ToAnsi(); }

// A reader reads the file `in` and gives back every field of what it read;
// when `out` is not empty, a reader with a writer writes what it read there.
using Reader = std::string (*)(const std::string& in, const std::string& out);

std::string LineFields(const CArray<LineLibraryItem, LineLibraryItem>& lines) {
  Fields f;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    const LineLibraryItem& l = lines[i];
    f << l.Name << l.Start << l.End << l.StartMileage << l.StartPointName << l.EndPointName << l.Index;
    f.End();
  }
  return f.str();
}

std::string LineLibraryReader(const std::string& in, const std::string& out) {
  CLineLibrary lib;
  const BOOL ok = lib.ReadFile(Dev(in));
  if (!out.empty()) EXPECT_TRUE(lib.SaveFile(Dev(out)));
  // The result starts with the read status, so a failed read cannot pass for a read that found
  // nothing.
  return std::to_string(ok) + "\n" + LineFields(lib.m_LineArray);
}

std::string TowerReader(const std::string& in, const std::string& out) {
  CTowerLibrary lib;
  Fields f;
  f << lib.ReadFile(Dev(in));
  if (!out.empty()) EXPECT_TRUE(lib.SaveFile(Dev(out)));
  f.End();
  for (INT_PTR i = 0; i < lib.m_TowerArray.GetSize(); ++i) {
    const TowerLibraryItem& t = lib.m_TowerArray[i];
    f << t.Centre << t.Mileage << t.Length << t.Width << t.Azimuth << t.Computed;
    for (const SurveyCoord& c : t.Corner) f << c;
    f.End();
  }
  return f.str();
}

std::string RoadListReader(const std::string& in, const std::string& out) {
  CRoadLibrary lib;
  Fields f;
  f << lib.ReadFile(Dev(in));
  if (!out.empty()) EXPECT_TRUE(lib.SaveFile(Dev(out)));
  f.End();
  for (INT_PTR i = 0; i < lib.Items.GetSize(); ++i) {
    const RoadLibraryItem& r = lib.Items[i];
    f << r.Name << r.StartMileage << r.Length << r.FilePath;
    f.End();
  }
  return f.str();
}

std::string CurveLibraryReader(const std::string& in, const std::string& out) {
  CCurveLibrary lib;
  Fields f;
  f << lib.ReadFile(Dev(in));
  if (!out.empty()) EXPECT_EQ(1, lib.SaveFile(Dev(out)));
  f.End();
  for (INT_PTR i = 0; i < lib.Curves.GetSize(); ++i) {
    const CurveData& c = lib.Curves[i];
    f << c.Name << c.Type << c.StartPoint << c.SecondPoint << c.Mileage << c.MileageAt << c.Radius << c.SpiralLength
      << c.TurnAngle << c.TurnDirection << c.ReferenceMode << c.ReferenceAzimuth << c.ReferencePoint << c.StartMileage
      << c.Length << c.InputMode << c.CentreSide;
    f.End();
  }
  return f.str();
}

std::string ProfileListReader(const std::string& in, const std::string& out) {
  CVerCurveLibrary lib;
  Fields f;
  f << lib.ReadFile(Dev(in));
  if (!out.empty()) EXPECT_TRUE(lib.SaveFile(Dev(out)));
  f.End();
  for (INT_PTR i = 0; i < lib.Items.GetSize(); ++i) {
    f << lib.Items[i].Name << lib.Items[i].FilePath << lib.Items[i].CurveType;
    f.End();
  }
  return f.str();
}

std::string ProfileReader(const std::string& in, const std::string& out) {
  VerCurveProfile profile;
  Fields f;
  f << ReadVerCurveProfile(Dev(in), profile);
  if (!out.empty()) EXPECT_TRUE(SaveVerCurveProfile(Dev(out), profile));
  f.End();
  for (INT_PTR i = 0; i < profile.GetSize(); ++i) {
    const VerCurveElement& e = profile[i];
    f << e.Sign << e.StartMileage << e.StartHeight << e.EndMileage << e.EndHeight << e.CenterMileage << e.CenterHeight
      << e.Mileage << e.Height << e.GradeIn << e.GradeOut << e.Radius << e.LengthIn << e.LengthOut << e.Length
      << e.Method;
    f.End();
  }
  return f.str();
}

std::string CrossPointRoadReader(const std::string& in, const std::string& out) {
  CRoadDesign_CrossPoint design;
  Fields f;
  f << design.LibraryFile_Read(Dev(in));
  if (!out.empty()) EXPECT_EQ(1, design.LibraryFile_Save(Dev(out)));
  f << design.RoadName << design.StartMileage;
  f.End();
  for (INT_PTR i = 0; i < design.CrossPoints.GetSize(); ++i) {
    const Road_CrossPoint& p = design.CrossPoints[i];
    f << p.Point << p.LeftSpiralLength << p.Radius << p.RightSpiralLength << p.Mileage;
    f.End();
  }
  return f.str();
}

std::string ElementRoadReader(const std::string& in, const std::string& out) {
  CRoadDesign_Element design;
  Fields f;
  f << design.LibraryFile_Read(Dev(in));
  if (!out.empty()) EXPECT_EQ(1, design.LibraryFile_Save(Dev(out)));
  f << design.RoadName << design.StartMileage;
  f.End();
  for (INT_PTR i = 0; i < design.Elements.GetSize(); ++i) {
    const Road_Element& e = design.Elements[i];
    f << e.Type << e.Point << e.Azimuth << e.Length << e.Radius << e.Mileage;
    f.End();
  }
  return f.str();
}

std::string LineElementRoadReader(const std::string& in, const std::string& out) {
  CLineElementFile road;
  Fields f;
  f << road.Read(Dev(in));
  if (!out.empty()) EXPECT_TRUE(road.Write(Dev(out)));
  f << road.RoadName << road.StartMileage;
  f.End();
  for (INT_PTR i = 0; i < road.Elements.GetSize(); ++i) {
    const Road_LineElement& e = road.Elements[i];
    f << e.Type << e.Point << e.Azimuth << e.Length << e.Radius << e.Mileage << e.StartRadius << e.EndRadius
      << e.Direction;
    f.End();
  }
  // With the element road file the reader writes beside it.
  return f.str() + Bytes(in.substr(0, in.size() - 2) + "RE");
}

std::string AlignmentFields(CRoadDesign& road) {
  Fields f;
  f << road.IsLoad() << road.RoadName << road.StartMileage;
  f.End();
  for (INT_PTR i = 0; i < road.Elements.GetSize(); ++i) {
    const CRoadElement& e = road.Elements[i];
    f << e.Type << e.StartX << e.StartY << e.EndX << e.EndY << e.StartAngle << e.EndAngle << e.Length << e.StartRadius
      << e.EndRadius << e.StartMileage << e.EndMileage;
    f.End();
  }
  for (INT_PTR i = 0; i < road.SignPoints.GetSize(); ++i) {
    f << road.SignPoints[i];
    f.End();
  }
  return f.str();
}

std::string AlignmentReader(const std::string& in, const std::string&) {
  CRoadDesign road;
  const int ok = road.LoadTDFEFile(Dev(in));
  return std::to_string(ok) + "\n" + AlignmentFields(road);
}

// The alignment check reads its point list as the alignment file is read and
// reports on every point it read.
std::string AlignmentCheckReader(const std::string& in, const std::string&) {
  // A small alignment with one 100-long element at 45° is loaded first. The check list is then
  // checked against it.
  std::ofstream(platform::MapDevicePath(u"\\check.TDFE"), std::ios::binary)
      << "CURVE FILE(RE) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,100.0000\r\nHORIZ\r\nRN,R\r\n"
         "PT,0.000000,0.000000,\r\nR.,100.000000,45.0000000000,\r\n";
  platform::testing::MessageBoxRecorder boxes;
  CRoadDesign road;
  EXPECT_EQ(1, road.LoadTDFEFile(u"\\check.TDFE"));
  const int ok = road.ValidateCalculate(Dev(in));
  // The only message box allowed is the finished notice. The result is the status and the report
  // file written beside the input.
  EXPECT_EQ(std::vector<CString>{CString(u"Validate Calculate Finished!")}, boxes.Texts());
  return std::to_string(ok) + "\n" + Bytes(in + "_Validate.txt");
}

// The intersection-point road the point list becomes.
std::string PointList(const std::string& in, BOOL xyFormat) {
  CString target;
  // ConvertPointListToRP fills target with the path of the road it wrote. Its bytes are compared,
  // not just the status.
  const BOOL ok = ConvertPointListToRP(Dev(in), xyFormat, target);
  return std::to_string(ok) + "\n" + Bytes(target.ToUtf8());
}
std::string IpListReader(const std::string& in, const std::string&) { return PointList(in, FALSE); }
std::string XyListReader(const std::string& in, const std::string&) { return PointList(in, TRUE); }

std::string PointFileReader(const std::string& in, const std::string&) {
  CArray<LineLibraryItem, LineLibraryItem> lines;
  // Points are read with 100 as the second argument. The count added comes back with the line
  // fields.
  const int added = AppendPointFileLines(Dev(in), 100.0, lines);
  return std::to_string(added) + "\n" + LineFields(lines);
}

enum Fragment { kNotRead, kRead };
enum Writer { kNoWriter, kWrites };
// The line ends each reader is run with. Most formats accept CR LF, LF or a lone CR.
const std::vector<std::string> kAnyLineEnd = {"\r\n", "\n", "\r"};
// The point lists are cut at CR LF or LF; a CR alone ends no line.
const std::vector<std::string> kLfLineEnd = {"\r\n", "\n"};

// One reader under test: its file, the whole records, the cut last record, whether that fragment
// may be read, and the line ends it accepts.
struct ReaderCase {
  const char* reader;
  const char* file;                  // the file's name, with its extension
  std::vector<std::string> records;  // whole records, ANSI, without their line ends
  std::string fragment;              // the record cut off after the last line end
  Fragment fragmentRead;
  std::vector<std::string> lineEnds;  // the line ends the format knows
  Writer writer;
  Reader read;
};

std::vector<ReaderCase> Cases() {
  // The four bare corners end each tower record: names A to D, zero coordinates and empty codes.
  const std::string bareCorners =
      "A,0.0000,0.0000,0.0000,,B,0.0000,0.0000,0.0000,,C,0.0000,0.0000,0.0000,,D,0.0000,0.0000,0.0000,,";
  const std::vector<std::string> points = {"P1,0.0,0.0,0.0,c", Ansi("点2,30.0,40.0,1.0"), "P3,30.0,100.0,2.0"};
  return {
      {"line library",
       "LineLibrary.SL",
       {"A,1.0000,2.0000,3.0000,4.0000,5.0000,6.0000,100.0000,P1,P2,",
        Ansi("线2,10.0000,20.0000,0.5000,30.0000,40.0000,0.7500,105.0000,P2,P3,")},
       "CUT,1,2,3",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       LineLibraryReader},
      {"tower file",
       "ElectricLineLibrary.SL.TWD",
       {"T1,100.0000,200.0000,10.0000,C1,0.0000,50.0000,0.0000,0.0000,0," + bareCorners,
        Ansi("塔2,150.0000,260.0000,11.0000,,80.0000,12.5000,3.2000,0.7854,0,") + bareCorners},
       "T9,1,2",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       TowerReader},
      {"road list",
       "RoadLibrary.SR",
       {"R1,0.0000,1234.5000,\\P\\Data\\R1.RP,", Ansi("道路2,100.0000,50.2500,\\P\\Data\\道路2.RE,")},
       "CUTROAD,12.5,3",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       RoadListReader},
      {"curve library",
       "CurveLibrary.SC",
       {"C1,2,JD,100.000000,200.000000,0.000000,,S2,300.000000,400.000000,0.000000,,1000.000000,1,500.000000,0.000000,"
        "30.0000000000000000,1,0,45.0000000000000000,R,0.000000,0.000000,0.000000,,900.000000,261.799388,0,0,",
        Ansi("曲线2,3,起点,1.500000,2.500000,3.500000,c1,终点,4.500000,5.500000,6.500000,c2,200.000000,0,800.000000,"
             "60.000000,12.5000000000000000,0,1,90.0000000000000000,参考,7.500000,8.500000,9.500000,c3,150.000000,"
             "234.500000,1,1,")},
       "CUT,1,Q",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       CurveLibraryReader},
      {"vertical-curve list",
       "VerCurveLibrary.VCR",
       {Ansi("纵断面,\\P\\Data\\纵断面.VR,0,"), "V2,\\P\\Data\\V2.VR,1,"},
       "CUT,\\D\\CUT.VR",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       ProfileListReader},
      {"vertical profile",
       "P.VR",
       {"1000.000,50.000,0.000,2.000,-1.000,300.000,100.000,200.000,2,",
        "1500.000,45.000,3000.000,-1.000,1.500,0.000,0.000,0.000,0,"},
       "2000.000,55.000,0.000,-1.0",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       ProfileReader},
      {"intersection-point road",
       "ROUTE.RP",
       {"ROADNAME:R1,", "CROSSPT :QD,0.0000,0.0000,0.0000,,0.0000,0.0000,0.0000,100.0000,",
        Ansi("CROSSPT :交点1,100.0000,100.0000,1.5000,c,20.0000,300.0000,25.0000,0.0000,"),
        "CROSSPT :ZD,200.0000,50.0000,0.0000,,0.0000,0.0000,0.0000,0.0000,"},
       "CROSSPT :CUT,9,9",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       CrossPointRoadReader},
      {"element road",
       "ROUTE.RE",
       {"ROADNAME:R2,", "MILEAGE :100.000,",
        "ELEMENT :1,QD,0.000000,0.000000,0.000000,,0.000000000000,0.000000,0.000000,100.000000,",
        "ELEMENT :2,,0.000000,0.000000,0.000000,,45.000000000000,100.000000,0.000000,0.000000,",
        Ansi("ELEMENT :3,圆,1.000000,2.000000,3.000000,c,0.000000000000,50.000000,-300.000000,0.000000,")},
       "ELEMENT :2,CUT,0,0,0,,0,5",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       ElementRoadReader},
      {"line-element road",
       "ROUTE.LE",
       {"ROADNAME:L1,", "MILEAGE :100.000,", "POINTELEMENT :1,0.0000,0.0000,0.0000,100.0000,0.0000,45.00000000,",
        "LINEELEMENT :2,-1,-1.0000,-1.0000,100.0000,", "LINEELEMENT :3,1,300.0000,300.0000,50.0000,"},
       "LINEELEMENT :2,0,-1.0000,-1.0000,25",
       kNotRead,
       kAnyLineEnd,
       kWrites,
       LineElementRoadReader},
      {"alignment file",
       "ROUTE.RE.TDFE",
       {"CURVE FILE(RE) Ver1.0", "METRES", "DEGREES", "START CHAINAGE,100.0000", "HORIZ", Ansi("RN,道路"),
        "PT,0.000000,0.000000,", "R.,100.000000,45.0000000000,", "CC,50.000000,-300.000000,",
        "R.,80.000000,0.0000000000,"},
       "R.,50,90,",
       kNotRead,
       kAnyLineEnd,
       kNoWriter,
       AlignmentReader},
      {"alignment check list",
       "CHECK.txt",
       {"P1,30.0,30.0,0,142.4264", "P2,60.0,75.0,0,100", "P3,-50.0,-50.0,0,0"},
       "P9,10,0,0,9",
       kNotRead,
       kAnyLineEnd,
       kNoWriter,
       AlignmentCheckReader},
      {"point list .IP",
       "ROUTE.IP",
       {"HEAD1", "HEAD2", "HEAD3", "QD,0.0,0.0,0,0,0,100", Ansi("交点1,100.0,100.0,20,300,25,0"),
        "ZD,200.0,50.0,0,0,0,0"},
       "JD3,900.0,900.0,0,0,0,0",
       kNotRead,
       kLfLineEnd,
       kNoWriter,
       IpListReader},
      {"point list .XY",
       "ROUTE.XY",
       {"QD 0.0 0.0 100", Ansi("交点1 100.0 100.0 300 20 25"), "ZD 200.0 50.0 0 0 0"},
       "JD9 700.0 800.0 0 0 0",
       kNotRead,
       kLfLineEnd,
       kNoWriter,
       XyListReader},
      // A last fragment longer than 5 characters is one more point, a
      // shorter one is not.
      {"point-file import, long fragment", "POINTS.dat", points, "P4,60.0,140.0,3.0", kRead, kAnyLineEnd, kNoWriter,
       PointFileReader},
      {"point-file import, short fragment", "POINTS.dat", points, "a,1,,", kNotRead, kAnyLineEnd, kNoWriter,
       PointFileReader},
  };
}

class CutLastRecordTest : public DeviceRootTest {
 protected:
  // Writes the file into a folder of its own and returns its device path.
  std::string Write(const std::string& folder, const std::string& name, const std::string& bytes) {
    // Each role (written, whole, cut, ended) has its own folder, so side files a reader writes
    // beside its input stay apart.
    std::filesystem::create_directories(Host(folder));
    std::ofstream(Host(folder + "/" + name), std::ios::binary) << bytes;
    return "\\" + folder + "\\" + name;
  }
};

// Joined: every record, the last included, ends with the given line end.
std::string Joined(const std::vector<std::string>& records, const std::string& end) {
  std::string s;
  for (const std::string& r : records) s += r + end;
  return s;
}

// For each reader, read the file as written with CR LF. Then read it with each line end, whole and
// with the fragment added, and compare the results field by field.
TEST_F(CutLastRecordTest, EveryDesignFileReaderLeavesOutTheCutLastRecord) {
  for (const ReaderCase& c : Cases()) {
    SCOPED_TRACE(c.reader);
    const bool writes = c.writer == kWrites;
    // What the reader gives for the file as the program writes it, CR LF.
    const std::string written = Joined(c.records, "\r\n");
    const std::string savedWritten = writes ? "\\written\\saved_" + std::string(c.file) : std::string();
    const std::string fromWritten = c.read(Write("written", c.file, written), savedWritten);
    // More than four characters means the reader returned more than a bare status line.
    ASSERT_GT(fromWritten.size(), 4u);
    // A reader that writes must reproduce the CR LF file byte for byte.
    if (writes) EXPECT_EQ(written, Bytes(savedWritten));

    for (const std::string& end : c.lineEnds) {
      SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
      const std::string whole = Joined(c.records, end);
      // Nothing is saved from these reads: an empty out skips the writer.
      const std::string fromWhole = c.read(Write("whole", c.file, whole), std::string());
      // Any line end reads as CR LF does.
      EXPECT_EQ(fromWritten, fromWhole);

      const std::string savedCut = writes ? "\\cut\\saved_" + std::string(c.file) : std::string();
      const std::string fromCut = c.read(Write("cut", c.file, whole + c.fragment), savedCut);
      if (c.fragmentRead == kRead) {
        // As if the fragment had its line end.
        const std::string fromEnded = c.read(Write("ended", c.file, whole + c.fragment + end), std::string());
        // The fragment with its line end must add something, otherwise the kRead case would prove
        // nothing.
        EXPECT_NE(fromWhole, fromEnded);
        EXPECT_EQ(fromEnded, fromCut);
      } else {
        EXPECT_EQ(fromWhole, fromCut);
      }
      // Written back: the whole records alone, as the program writes them.
      if (writes) EXPECT_EQ(written, Bytes(savedCut));
    }
  }
}

}  // namespace
