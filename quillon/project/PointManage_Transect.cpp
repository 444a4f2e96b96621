// Cross-section export: the survey points measured across a road at a
// chainage, grouped into sections, written in three road-design layouts.
#include <cmath>
#include <vector>

#include "project/PointManage.h"

namespace {

constexpr double kSameChainage = 0.0001;

void Warn(const char16_t* text) { MessageBox(nullptr, text, u"Warning", MB_OK | MB_ICONEXCLAMATION); }

// One cross-section as indices into the transect list; the centre point is also listed on the side
// its OnRight flag names.
struct Section {
  int centre = 0;                  // index into the list
  std::vector<int> left, right;    // indices, in record order
};

// Sections in order of their first point; each with its centre point (the
// smallest offset, the first among equals) and its two sides.
std::vector<Section> FindSections(const CArray<TransectPointData, const TransectPointData&>& list) {
  // First pass: the distinct chainages in the order they first appear, a value within the
  // tolerance of an earlier one counting as that one; 100.0, 200.0, 100.00005 give two sections,
  // 100.0 then 200.0.
  std::vector<double> firsts;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    bool known = false;
    for (double f : firsts) known = known || std::fabs(list[i].SubMileage - f) < kSameChainage;
    if (!known) firsts.push_back(list[i].SubMileage);
  }
  std::vector<Section> sections;
  for (double first : firsts) {
    Section s;
    s.centre = -1;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (std::fabs(list[i].SubMileage - first) > kSameChainage) continue;
      // A later point replaces the centre only when its offset is smaller by more than the
      // tolerance: offsets -2.0, 0.5, -0.5 leave the 0.5 point as centre.
      if (s.centre < 0 ||
          std::fabs(list[s.centre].Distance) - std::fabs(list[i].Distance) > kSameChainage)
        s.centre = static_cast<int>(i);
    }
    // The sides are gathered around the centre's own chainage; each point there goes right when
    // OnRight is set, else left.
    const double chainage = list[s.centre].SubMileage;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (std::fabs(list[i].SubMileage - chainage) >= kSameChainage) continue;
      (list[i].OnRight ? s.right : s.left).push_back(static_cast<int>(i));
    }
    sections.push_back(s);
  }
  return sections;
}

// Exchange sort by absolute offset; equal offsets are never swapped.
void SortByOffset(std::vector<int>& side, const CArray<TransectPointData, const TransectPointData&>& list,
                  bool largestFirst) {
  // Each position takes any later index with a smaller offset (larger when largestFirst): offsets
  // 3, 1, 2 ascending become 1, 3, 2 and then 1, 2, 3.
  for (size_t i = 0; i < side.size(); ++i)
    for (size_t j = i + 1; j < side.size(); ++j) {
      const double a = std::fabs(list[side[i]].Distance), b = std::fabs(list[side[j]].Distance);
      if (largestFirst ? b > a : b < a) std::swap(side[i], side[j]);
    }
}

// The output files of one export; what a failed export created is removed.
class Outputs {
 public:
  // Files still held are aborted, and unless Finish ran every path created here is deleted, so an
  // early return or an exception leaves no partial output.
  ~Outputs() {
    for (auto& f : files_) f->Abort();
    if (!done_)
      for (const CString& p : paths_) DeleteFile(p);
  }
  CFile* Create(const CString& path) {
    auto f = std::make_unique<CFile>();
    if (!f->Open(path, CFile::modeCreate | CFile::modeWrite)) return nullptr;
    paths_.push_back(path);
    files_.push_back(std::move(f));
    return files_.back().get();
  }
  // Whole text, however long, in the ANSI code page.
  static void Write(CFile* f, const CString& text) {
    const std::string bytes = text.ToAnsi();
    f->Write(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  int Finish() {
    for (auto& f : files_) f->Close();
    files_.clear();
    done_ = true;
    return 1;
  }

 private:
  std::vector<std::unique_ptr<CFile>> files_;
  std::vector<CString> paths_;
  bool done_ = false;
};

// Drops the last three characters and keeps the dot: "road.txt" gives "road.", to which callers
// append "hdm" or "dmx".
CString BaseName(const CString& path) { return path.Left(std::max(0, path.GetLength() - 3)); }

CString Fmt(const char16_t* format, double a) {
  CString s;
  s.Format(format, a);
  return s;
}
CString Fmt(const char16_t* format, double a, double b) {
  CString s;
  s.Format(format, a, b);
  return s;
}

void WriteChainages(CFile* dmx, const CArray<TransectPointData, const TransectPointData&>& list,
                    const std::vector<Section>& sections) {
  for (const Section& s : sections)
    Outputs::Write(dmx, Fmt(u"%.3f %.3f\r\n", list[s.centre].SubMileage, list[s.centre].Point.Coord.h));
}

// Makes a layout's ".hdm" file (and its ".dmx" file when it has one) and has
// body fill them; 1 when every file is written whole, else 0 with none left.
template <class Body>
int WriteTransectFiles(const CString& path, bool chainages, Body body) {
  Outputs out;
  CFile* hdm = out.Create(BaseName(path) + u"hdm");
  if (!hdm) return 0;
  CFile* dmx = chainages ? out.Create(BaseName(path) + u"dmx") : nullptr;
  // When the ".dmx" file cannot be made, the destructor of out removes the ".hdm" file already
  // created.
  if (chainages && !dmx) return 0;
  try {
    body(hdm, dmx);
  } catch (CFileException* e) {
    e->Delete();
    return 0;
  }
  return out.Finish();
}

}  // namespace

int CPointManage::ExportTransect(CString path) {
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return 0;
  if (!LoadPoints(POINTTYPE_SURVEY)) {
    Warn(u"无测量数据，不能输出横断面文件!");
    return 0;
  }
  m_TransectList.RemoveAll();
  for (INT_PTR i = 0; i < m_PointList.GetSize(); ++i) {
    const PointData& p = m_PointList[i];
    StakeoutData row;
    if (!LoadStakeout(p.GPSID, row) || row.GPSID.IsEmpty()) continue;
    // Only these two pairs of main and sub work modes mark a point as part of a cross-section.
    const bool crossSection = (row.Main.WorkMode == 15 && row.Sub.WorkMode == 3) ||
                              (row.Main.WorkMode == 13 && row.Sub.WorkMode == 1);
    if (!crossSection) continue;
    TransectPointData t;
    // An offset below 0.000001, zero included, puts the point on the left side.
    t.OnRight = row.Main.Distance >= 0.000001 ? 1 : 0;
    t.Mileage = row.Main.Mileage;
    t.Distance = row.Main.Distance;
    t.Point.Name = p.NAME;
    t.Point.Code = p.CODE;
    t.Point.Coord = xyhCoord{p.North, p.East, p.Height};
    t.SubMileage = row.Sub.Mileage;
    m_TransectList.Add(t);
  }
  if (m_TransectList.IsEmpty()) {
    Warn(u"无横断面测量数据，不能输出横断面文件!");
    return 0;
  }
  // FileType picks the layout; any value other than 0, 1 or 2 writes nothing and returns 0.
  switch (m_TransectPar.FileType) {
    case 0:
      return WriteTransectHeightDiff(path);
    case 1:
      return WriteTransectElevation(path);
    case 2:
      return WriteTransectCass(path);
    default:
      return 0;
  }
}

int CPointManage::WriteTransectHeightDiff(CString path) {
  const auto& list = m_TransectList;
  const std::vector<Section> sections = FindSections(list);
  return WriteTransectFiles(path, true, [&](CFile* hdm, [[maybe_unused]] CFile* dmx) {
    WriteChainages(dmx, list, sections);
    // s is a copy, so sorting its sides leaves the shared sections unchanged.
    for (Section s : sections) {
      const TransectPointData& centre = list[s.centre];
      Outputs::Write(hdm, Fmt(u"%.3f\r\n", centre.SubMileage));
      for (std::vector<int>* side : {&s.left, &s.right}) {
        // Sides are sorted nearest first only when SortMode is 0; otherwise record order stands.
        if (m_TransectPar.SortMode == 0) SortByOffset(*side, list, false);
        CString line;
        // A side line is its point count followed by offset and height-difference pairs; an empty
        // side gives an empty line.
        if (!side->empty()) line.Format(u"%d ", static_cast<int>(side->size()));
        for (size_t k = 0; k < side->size(); ++k) {
          const TransectPointData& p = list[(*side)[k]];
          // With DHMode 1 each pair is measured from the centre; otherwise the first from the
          // centre and each later one from the point before it. Centre height 10, right points at
          // 2 (height 9.5) and 5 (height 9.0): mode 0 gives "2 2.000 -0.500 3.000 -0.500", mode 1
          // gives "2 2.000 -0.500 5.000 -1.000".
          const TransectPointData& from = (k == 0 || m_TransectPar.DHMode == 1) ? centre : list[(*side)[k - 1]];
          const double d = (k == 0 || m_TransectPar.DHMode == 1) ? p.Distance : p.Distance - from.Distance;
          line += Fmt(u"%.3f %.3f ", d, p.Point.Coord.h - from.Point.Coord.h);
        }
        Outputs::Write(hdm, line + u"\r\n");
      }
    }
  });
}

int CPointManage::WriteTransectElevation(CString path) {
  const auto& list = m_TransectList;
  const std::vector<Section> sections = FindSections(list);
  return WriteTransectFiles(path, true, [&](CFile* hdm, [[maybe_unused]] CFile* dmx) {
    WriteChainages(dmx, list, sections);
    // Two lines per section in record order, unsorted: the chainage then left pairs of absolute
    // offset and height, and a line opening with a comma then the right pairs; every pair ends in
    // a comma.
    for (const Section& s : sections) {
      CString first = Fmt(u"%.3f,", list[s.centre].SubMileage);
      for (int i : s.left) first += Fmt(u"%.3f,%.3f,", std::fabs(list[i].Distance), list[i].Point.Coord.h);
      CString second(u",");
      for (int i : s.right) second += Fmt(u"%.3f,%.3f,", std::fabs(list[i].Distance), list[i].Point.Coord.h);
      Outputs::Write(hdm, first + u"\r\n");
      Outputs::Write(hdm, second + u"\r\n");
    }
  });
}

int CPointManage::WriteTransectCass(CString path) {
  const auto& list = m_TransectList;
  const std::vector<Section> sections = FindSections(list);
  return WriteTransectFiles(path, false, [&](CFile* hdm, [[maybe_unused]] CFile* dmx) {
    int number = 0;
    for (Section s : sections) {
      const TransectPointData& centre = list[s.centre];
      // Left offsets run from the farthest inward and keep their sign; right ones run outward as
      // absolute values, after a 0.000 line at the centre's height.
      SortByOffset(s.left, list, true);
      SortByOffset(s.right, list, false);
      CString block;
      block.Format(u"BEGIN,%.3f:%d\r\n", centre.SubMileage, ++number);
      for (int i : s.left) block += Fmt(u"%.3f,%.3f\r\n", list[i].Distance, list[i].Point.Coord.h);
      block += Fmt(u"0.000,%.3f\r\n", centre.Point.Coord.h);
      for (int i : s.right) block += Fmt(u"%.3f,%.3f\r\n", std::fabs(list[i].Distance), list[i].Point.Coord.h);
      if (s.right.empty()) block += u"\r\n";
      Outputs::Write(hdm, block);
    }
  });
}
