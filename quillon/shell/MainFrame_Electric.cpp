// Power-line survey and tower points: the power-line row of a stored point
// in the data file's design format, the self-stepping point names and their
// file, the offset point and the tower row.
#include <cmath>
#include <string>

#include "common/AngleText.h"
#include "design/LineLibrary.h"
#include "platform/CodePage.h"
#include "platform/TextFiles.h"
#include "platform/Time.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Line.h"

namespace {

constexpr UINT kWarningStyle = MB_OK | MB_ICONEXCLAMATION;

// The four tags of "\dhLastPt.cfg", in the file's line order.
constexpr const char16_t* kLastNameTags[4] = {u"[szJname]", u"[szZname]", u"[szFname]", u"[szSWName]"};

// Maps 0 to 3 onto the four kept names in the same order as kLastNameTags, so index i pairs a tag
// with its field when loading and saving; any other index falls through to szSWName.
CString* LastNameSlot(ElectricLastPointName& names, int i) {
  switch (i) {
    case 0:
      return &names.szJname;
    case 1:
      return &names.szZname;
    case 2:
      return &names.szFname;
    default:
      return &names.szSWName;
  }
}

// Azimuth of the power line from its start to its end, degrees in [0, 360):
// due north is 0, not 360.
double PowerLineAzimuth(const LineLibraryItem& line) {
  // The constant converts radians to degrees (180/pi), and the x difference is atan2's second
  // argument, so the angle turns from +x toward +y: an end straight along +y gives 90 and one
  // straight along -y gives -90, which becomes 270.
  double a = std::atan2(line.End.y - line.Start.y, line.End.x - line.Start.x) * 57.29577951308232;
  if (a < 0.0) a += 360.0;
  // Adding 360 to a tiny negative angle can round to exactly 360.0; this folds it back to 0 so the
  // upper bound stays open.
  if (a >= 360.0) a -= 360.0;
  return a;
}

// The Daoheng auxiliary-name step of a one-point road, river, pond or house
// (type 4) by its GouType.
int OnePointFeatureStep(int gouType) {
  switch (gouType) {
    case 173: case 175: case 183: case 184: case 185: case 186: case 191: case 408: case 710: case 1000:
      return 4;
    case 201: case 203: case 206: case 211: case 212: case 213:
      return 7;
    case 904: case 905: case 906: case 1175: case 1191:
      return 5;
    default:
      return 2;
  }
}

// The step of the second point of a two-point feature (type 5) by its GouType.
int TwoPointFeatureStep(int gouType) {
  switch (gouType) {
    case 1000:
      return 4;
    case 201: case 203: case 206: case 211: case 212: case 213:
      return 7;
    case 1175: case 1191:
      return 5;
    default:
      return 4;
  }
}

// "OffsetPt_" and the controller's local clock to the whole second.
CString OffsetPointId() {
  // Seconds come from the whole wSecond field, so the "%05.2f" part always ends in ".00", as in
  // "07.00" for second 7.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString id;
  id.Format(u"OffsetPt_%d%02d%02d_%02d%02d%05.2f", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
            static_cast<int>(now.wDay), static_cast<int>(now.wHour), static_cast<int>(now.wMinute),
            static_cast<double>(now.wSecond));
  return id;
}

// Decimal digits without leading zeros ("0" for none left).
std::u16string WithoutLeadingZeros(const std::u16string& digits) {
  // An empty string has no non-zero digit either and also yields "0".
  const size_t first = digits.find_first_not_of(u'0');
  return first == std::u16string::npos ? u"0" : digits.substr(first);
}

// Compares two digit strings without leading zeros by value.
int CompareDecimal(const std::u16string& a, const std::u16string& b) {
  // Valid only on strings already stripped of leading zeros: then the longer string is the larger
  // number, and at equal length plain character order matches numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// Adds two non-negative digit strings from the right, one column per pass; the loop runs on while
// a carry remains, so "99" + "2" gives "1", then "01", then "101".
std::u16string AddDecimal(const std::u16string& a, const std::u16string& b) {
  std::u16string sum;
  int carry = 0;
  for (size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int d = carry;
    if (i < a.size()) d += a[a.size() - 1 - i] - u'0';
    if (i < b.size()) d += b[b.size() - 1 - i] - u'0';
    sum.insert(sum.begin(), static_cast<char16_t>(u'0' + d % 10));
    carry = d / 10;
  }
  return WithoutLeadingZeros(sum);
}

// a - b for a >= b.
std::u16string SubtractDecimal(const std::u16string& a, const std::u16string& b) {
  // The result is padded to a's length and stripped at the end; "100" - "7" goes 3 with a borrow,
  // then 9 with a borrow, then 0, giving "093" and finally "93".
  std::u16string difference(a.size(), u'0');
  int borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - u'0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - u'0' : 0);
    borrow = d < 0 ? 1 : 0;
    difference[a.size() - 1 - i] = static_cast<char16_t>(u'0' + d + 10 * borrow);
  }
  return WithoutLeadingZeros(difference);
}

// The trailing number of a name plus the step, written as "%ld" would:
// no leading zeros, a minus sign when the step takes it below zero.
std::u16string StepDecimal(const std::u16string& digits, int step) {
  const std::u16string number = WithoutLeadingZeros(digits);
  // The step's magnitude is widened before negating so the most negative int does not overflow,
  // then written out as digits for the text arithmetic.
  long long size = step < 0 ? -static_cast<long long>(step) : step;
  std::u16string by;
  do {
    by.insert(by.begin(), static_cast<char16_t>(u'0' + size % 10));
    size /= 10;
  } while (size > 0);
  if (step >= 0) return AddDecimal(number, by);
  // A negative step that would pass zero is worked as the reverse subtraction with a sign: digits
  // "005" with step -7 compares "5" with "7" and returns "-2".
  if (CompareDecimal(number, by) >= 0) return SubtractDecimal(number, by);
  return u"-" + SubtractDecimal(by, number);
}

}  // namespace

// Steps the trailing run of digits in a name by step, keeping the text before it; "P009" with step
// 2 becomes "P11", since leading zeros in the number are not kept, and a name that is all digits,
// such as "12", becomes "14". Both paths return TRUE.
BOOL CMainFrame::AdvancePointName(CString& name, int step) {
  const int length = name.GetLength();
  int digits = 0;
  while (digits < length) {
    const char16_t c = name[length - 1 - digits];
    if (c < u'0' || c > u'9') break;
    ++digits;
  }
  CString text;
  // A name with no trailing digits gets the step itself appended, so "A" with step 1 becomes "A1"
  // and an empty name becomes "1".
  if (digits == 0) {
    text.Format(u"%d", step);
    name += text;
    return TRUE;
  }
  // The number is stepped as text: a name may end in more digits than any
  // machine word holds.
  std::u16string number;
  for (int i = length - digits; i < length; ++i) number += name[i];
  name = name.Left(length - digits) + CString(StepDecimal(number, step).c_str());
  return TRUE;
}

void CMainFrame::UpdateElectricLastPointName(ElectricDHStoreRequest& dialog) {
  ElectricLastPointName& last = m_ElectricLastPointName;
  const CString& entered = dialog.Record.Name;
  // Before stepping, the name just entered is kept in the slot for its type: type 0 goes to
  // szJname, type 1 to szZname, and every other type goes to szFname.
  CString* kept = dialog.Type == 0 ? &last.szJname : dialog.Type == 1 ? &last.szZname : &last.szFname;
  *kept = entered;
  const int gouType = dialog.Record.GouType;
  CString* advanced = nullptr;
  int step = 0;
  // Each case picks the name to advance and the step that gives the next proposed name. Types 3 to
  // 6 all advance szFname, with steps set by the type, the GouType or the point's place in a
  // multi-point feature; an unmatched type leaves every name as just stored.
  switch (dialog.Type) {
    case 0:
      advanced = &last.szJname;
      step = 1;
      break;
    case 1:
      advanced = &last.szZname;
      step = 1;
      break;
    case 2:
      advanced = &last.szFname;
      step = 1;
      break;
    case 3:
      advanced = &last.szFname;
      step = 2;
      break;
    case 4:
      advanced = &last.szFname;
      step = OnePointFeatureStep(gouType);
      break;
    case 5:
      if (dialog.Record.Index == 0) {
        advanced = &last.szFname;
        step = 1;
        dialog.Record.Type = 2;
      } else if (dialog.Index == 1) {
        advanced = &last.szFname;
        step = TwoPointFeatureStep(gouType);
      }
      break;
    case 6:
      if (dialog.Index == 0 || dialog.Index == 1) {
        advanced = &last.szFname;
        step = 1;
        dialog.Type = 2;
      } else if (dialog.Index == 2) {
        advanced = &last.szFname;
        step = 7;
      }
      break;
    default:
      break;
  }
  if (advanced) AdvancePointName(*advanced, step);
}

// Copies the measured point and the referenced peg into a tower row. HDiff is the measured height
// minus the peg height, and PegDis is the flat distance from the point to the peg; a point at
// (103, 204) with the peg at (100, 200) gives 5.
void CMainFrame::MakeTowerRecord(ElectricDataTG& out, PointData measured, TowerPegReference peg) {
  out.Name = measured.NAME;
  out.Code = measured.CODE;
  out.GPS_ID = measured.GPSID;
  out.x = measured.North;
  out.y = measured.East;
  out.h = measured.Height;
  out.Midx = peg.Peg.Coord.x;
  out.Midy = peg.Peg.Coord.y;
  out.Midh = peg.Peg.Coord.h;
  out.Pegx = peg.PegPosition.x;
  out.Pegy = peg.PegPosition.y;
  out.Pegh = peg.PegPosition.h;
  out.PegName = peg.Peg.Name;
  out.SubIndex = peg.SubIndex;
  out.HDiff = measured.Height - out.Midh;
  out.PegDis = std::sqrt((out.Midx - measured.North) * (out.Midx - measured.North) +
                         (out.Midy - measured.East) * (out.Midy - measured.East));
}

namespace {

CString LastNamesFile(const CString& configPath) {
  CString path = configPath;
  // A separator is added only when the folder text lacks one; an empty folder gives the bare file
  // name.
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'\\' && path[path.GetLength() - 1] != u'/') path += u"\\";
  return path + u"dhLastPt.cfg";
}

}  // namespace

void CMainFrame::LoadElectricLastPointName() {
  std::string bytes;
  // If the file cannot be read, the names already held stay unchanged.
  if (!platform::ReadWholeFile(LastNamesFile(m_Project.GetConfigPath()), bytes)) return;
  const CString text(platform::FromMultiByte(bytes, CP_ACP));
  // Line by line: the name runs from the tag to the line's last ';', so a
  // name holding ';' reads back whole and files of the old form read the same.
  for (const CString& line : platform::SplitTextLines(text)) {
    // A line that starts with none of the tags is skipped. If a tag appears on more than one line,
    // the last such line wins, and a name with no ';' after the tag is taken whole.
    for (int i = 0; i < 4; ++i) {
      const CString tag(kLastNameTags[i]);
      if (line.Left(tag.GetLength()) != tag) continue;
      CString name = line.Mid(tag.GetLength());
      const int end = name.ReverseFind(u';');
      if (end >= 0) name = name.Left(end);
      *LastNameSlot(m_ElectricLastPointName, i) = name;
      break;
    }
  }
}

void CMainFrame::SaveElectricLastPointName() {
  std::string bytes;
  for (int i = 0; i < 4; ++i) {
    // Every name is written with a closing ';' and CRLF, so on loading the last ';' on each line
    // is always this terminator.
    const CString line = CString(kLastNameTags[i]) + *LastNameSlot(m_ElectricLastPointName, i) + u";\r\n";
    bytes += platform::ToMultiByte(line.str(), CP_ACP);
  }
  platform::ReplaceWholeFile(LastNamesFile(m_Project.GetConfigPath()), bytes);
}

// Builds, but does not store, the power-line row for a recorded fix. It returns 0 when the name
// dialog is cancelled, leaving hotkeys enabled again, and 1 otherwise. For format 0 the kept last
// names change here in memory, but the file is written only once StoreElectricRow succeeds.
int CMainFrame::RecordElectricPoint(RecordPositionRequest& request, const CString& gpsId, PointData& point,
                                    StakeoutData& stakeout, ElectricPointRow& row) {
  // Cleared first so that no field from an earlier call carries into this row.
  row = ElectricPointRow();
  point.CoordinateType = 0;
  point.NetConvertType = -1;
  LineLibraryItem line;
  const BOOL hasLine = m_ElectricLine.GetTarget(line);
  const CGPSPositionData& fix = request.Average;
  // The line's values for the fix stored, not for the fixes since.
  const Stakeout_LineGuidance guidance = m_ElectricLine.GuidanceFor(fix);
  // When there is no valid guidance, the stakeout fields stay as the caller passed them.
  if (guidance.Valid) {
    stakeout.Main.Target = line.Name;
    stakeout.Main.Dx = guidance.DeltaN;
    stakeout.Main.Dy = guidance.DeltaE;
    stakeout.Main.Dh = guidance.DeltaH;
    stakeout.Main.Mileage = guidance.Mileage;
    // Signed, negative left of the line, as for every line row.
    stakeout.Main.Distance = guidance.Offset;
  }
  const int format = m_Project.GetDataOption().Mode_Sub;
  if (format == 0) {
    ElectricDHStoreRequest dh;
    dh.LastNames = m_ElectricLastPointName;
    dh.Azimuth = hasLine ? PowerLineAzimuth(line) : 0.0;
    dh.Position = fix.Grid;
    if (RunRecordElectricSavePtDHDlg(dh) != IDOK) {
      m_bHotkeyEnable = TRUE;
      return 0;
    }
    // The antenna is applied only after the name dialog is accepted, so a cancel leaves it
    // unchanged.
    m_GPSConfig.SetAntenna(request.Antenna);
    ElectricDataDH& record = dh.Record;
    const CString name = record.Name;
    // The first and second points of two- and three-point features are kept in m_ElectricPending
    // across calls, so the feature's closing point can link back to them through PtAfterSel and
    // PtBeforSel.
    if (record.Type == 5 && record.Index == 0) {
      m_ElectricPending.strFirstName = name;
      record.Type_Note = u"辅助点-两点侧";
      record.Type = 2;
      dh.Code = u"ZDM";
    } else if (record.Type == 5 && record.Index == 1) {
      record.PtAfterSel = m_ElectricPending.strFirstName;
      record.PtBeforSel.Empty();
    } else if (record.Type == 6 && (record.Index == 0 || record.Index == 1)) {
      record.Type_Note = u"辅助点-三点侧";
      (record.Index == 0 ? m_ElectricPending.strFirstName : m_ElectricPending.strSecondName) = name;
      record.Type = 2;
      dh.Code = u"ZDM";
    } else if (record.Type == 6 && record.Index == 2) {
      record.PtAfterSel = m_ElectricPending.strSecondName;
      record.PtBeforSel = m_ElectricPending.strFirstName;
    } else {
      record.PtAfterSel.Empty();
      record.PtBeforSel.Empty();
    }
    UpdateElectricLastPointName(dh);
    record.StartJ = line.StartPointName;
    record.EndJ = line.EndPointName;
    record.GPS_ID = gpsId;
    point.NAME = name;
    point.CODE = dh.Code;
    row.Format = 0;
    row.DH = record;
    return 1;
  }
  if (format == 1) {
    CString offsetText;
    // Without valid guidance the dialog receives an empty offset text.
    if (guidance.Valid) offsetText.Format(u"%.3f", guidance.Distance);
    const CString proposed = NextPointName(m_ElectricLastPointName.szSWName, m_RecordConfig.GetPointNameAddStep());
    ElectricDataSW record;
    if (RunRecordElectricSavePtSW(proposed, offsetText, record) != IDOK) {
      m_bHotkeyEnable = TRUE;
      return 0;
    }
    m_GPSConfig.SetAntenna(request.Antenna);
    record.Mileage = FixRunningDistance(fix);
    record.GPS_ID = gpsId;
    point.NAME = record.Name;
    point.CODE = record.Code;
    row.Format = 1;
    row.SW = record;
    return 1;
  }
  // No power-line format: the point alone, as the recording dialog gave it.
  // That dialog hid the name; a first point, with no name before it to
  // follow, takes the one the naming rule gives.
  if (point.NAME.IsEmpty()) point.NAME = NextPointName(CString(), m_RecordConfig.GetPointNameAddStep());
  m_GPSConfig.SetAntenna(request.Antenna);
  return 1;
}

// Stores the row that RecordElectricPoint built, then saves the last-point names only when the
// database accepts it. A failed store re-enables hotkeys and leaves the names file as it was, and
// a row of any other format returns TRUE without storing anything.
BOOL CMainFrame::StoreElectricRow(ElectricPointRow& row) {
  CString statement;
  if (row.Format == 0) {
    if (!m_PointManage.AddElectricDataDH(row.DH, statement)) {
      m_bHotkeyEnable = TRUE;
      return FALSE;
    }
    SaveElectricLastPointName();
  } else if (row.Format == 1) {
    if (!m_PointManage.AddElectricDataSW(row.SW, statement)) {
      m_bHotkeyEnable = TRUE;
      return FALSE;
    }
    // Only format 1 takes its name from the stored row; format 0 names were already stepped while
    // the row was built.
    m_ElectricLastPointName.szSWName = row.SW.Name;
    SaveElectricLastPointName();
  }
  return TRUE;
}

BOOL CMainFrame::StoreTowerRow(const PointData& point) {
  ElectricDataTG tower;
  MakeTowerRecord(tower, point, m_TowerPeg);
  CString statement;
  if (!m_PointManage.AddElectricDataTG(tower, statement)) return FALSE;
  // The pending flag is cleared only after a successful store, so a failure leaves the tower point
  // pending.
  m_bTowerPointPending = FALSE;
  return TRUE;
}

void CMainFrame::OnOffsetPoint() {
  LineLibraryItem line;
  const BOOL hasLine = m_ElectricLine.GetTarget(line);
  if (m_nWorkType == 16 && !hasLine) {
    ::MessageBox(GetSafeHwnd(), u"请先选择电力线！", u"Warning", kWarningStyle);
    return;
  }
  PointData point;
  if (RunRecordPositionOffsetDlg(point) != IDOK) return;
  const int format = m_Project.GetDataOption().Mode_Sub;
  // A format other than 0 or 1 drops the computed offset point without storing anything.
  if (format != 0 && format != 1) return;
  CString id;
  const char16_t* rowFailure = nullptr;
  ElectricDataDH dhRecord;
  ElectricDataSW swRecord;
  if (format == 1) {
    const CString proposed = NextPointName(m_ElectricLastPointName.szSWName, m_RecordConfig.GetPointNameAddStep());
    if (RunRecordElectricSavePtSW(proposed, CString(), swRecord) != IDOK) return;
    // The ID is made only after the name dialog is accepted, and the same ID goes to both the
    // point and its power-line row.
    id = OffsetPointId();
    point.NAME = swRecord.Name;
    swRecord.GPS_ID = id;
    rowFailure = u"存储思维信息失败";
  } else {
    ElectricDHStoreRequest dh;
    dh.LastNames = m_ElectricLastPointName;
    dh.Azimuth = hasLine ? PowerLineAzimuth(line) : 0.0;
    dh.Position = xyhCoord{point.North, point.East, point.Height};
    if (RunRecordElectricSavePtDHDlg(dh) != IDOK) return;
    id = OffsetPointId();
    dhRecord = dh.Record;
    point.NAME = dhRecord.Name;
    dhRecord.GPS_ID = id;
    dhRecord.StartJ = line.StartPointName;
    dhRecord.EndJ = line.EndPointName;
    rowFailure = u"存储道亨信息失败";
  }
  point.PointType = POINTTYPE_CALCULATE;
  // The record views find a power-line row's point by this ID.
  point.GPSID = id;
  // Nothing is stored at all if the point fails. If only the row fails, the point remains stored
  // without it. The kept last names are neither stepped nor saved on this path.
  if (!m_PointManage.AddPoint(point)) {
    ::MessageBox(GetSafeHwnd(), u"存储坐标数据失败！", u"Warning", kWarningStyle);
    return;
  }
  CString statement;
  const BOOL stored = format == 1 ? m_PointManage.AddElectricDataSW(swRecord, statement)
                                  : m_PointManage.AddElectricDataDH(dhRecord, statement);
  if (!stored) ::MessageBox(GetSafeHwnd(), rowFailure, u"Warning", kWarningStyle);
}
