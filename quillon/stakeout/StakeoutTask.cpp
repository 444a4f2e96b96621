/*
 * Provides the behaviour shared by every stakeout task: grid-to-pixel conversion, the settings
 * file's common XML part, clipped circle drawing, track keeping, selection boxes and the
 * off-course voice prompt. Most base virtuals do nothing and return FALSE, so a concrete task
 * overrides the ones it needs. Changing the information cells or the option block calls the
 * virtual SaveConfig at once, and setting the folder calls LoadConfig. CStakeoutCircle lets
 * DrawCircle draw only the parts of a large circle that can reach the clip box.
 */
#include "stakeout/StakeoutTask.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <ogr_geometry.h>

#include "cartwell/MapConvert.h"
#include "common/SoundPlayer.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "platform/Numbers.h"
#include "shell/FrameServices.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Pixels far outside the screen are kept inside a range the painter can draw.
constexpr double kPixelLimit = 1 << 24;

int ClampPixel(double v) {
  // NaN is the only value not equal to itself, and it becomes 0. Other values are clamped to
  // ±16777216 before truncation to int, so infinities and huge pixels stay drawable.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

void ReadDouble(CMarkup& xml, const char16_t* name, double& value) {
  // Each lookup restarts at the first sibling, so elements may come in any order, and a missing
  // element leaves the value, and so its default, unchanged.
  xml.ResetMainPos();
  if (xml.FindElem(name)) value = _tcstod(xml.GetData(), nullptr);
}

void ReadInt(CMarkup& xml, const char16_t* name, int& value) {
  xml.ResetMainPos();
  if (xml.FindElem(name)) value = _ttoi(xml.GetData());
}

CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

}  // namespace

CPoint StakeoutWorldToClient(const CMapConvert& convert, double north, double east) {
  const double s = convert.GetScale();
  // A scale near zero would divide to infinity, so such a map puts every point at the origin
  // pixel.
  if (s < 1e-7) return CPoint(0, 0);
  const CRect r = convert.GetClientRect();
  const xyhCoord start = convert.GetStartCor();
  // Grid x is north and y is east: east grows rightward from the client's left edge, and north
  // grows upward from its bottom. E.g. scale 0.5, start east 1000, left 0: east 1010 gives
  // floor(20 + 0.5) = 20.
  return CPoint(ClampPixel(std::floor(r.left + (east - start.y) / s + 0.5)),
                ClampPixel(std::floor(r.bottom - (north - start.x) / s + 0.5)));
}

void StakeoutPlayPrompt(int code) {
  CVoicePrompt voice;
  voice.Play(code, SND_ASYNC);
}

void CStakeoutTask::SetMapConvert(CMapConvert* convert) { m_pMapConvert = convert; }

void CStakeoutTask::SetShowInformation(Stakeout_ShowInformation info) {
  // The base SaveConfig writes nothing and returns FALSE.
  m_ShowInformation = info;
  SaveConfig();
}

Stakeout_ShowInformation CStakeoutTask::GetShowInformation() { return m_ShowInformation; }

void CStakeoutTask::SetStakeoutOption(Stakeout_Option option) {
  m_Option = option;
  SaveConfig();
}

Stakeout_Option CStakeoutTask::GetStakeoutOption() { return m_Option; }

void CStakeoutTask::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  LoadConfig();
}

void CStakeoutTask::ResetTarget() {}
BOOL CStakeoutTask::UpdatePosition(CGPSPositionData) { return FALSE; }
void CStakeoutTask::ClearInfoText() {}
void CStakeoutTask::UpdateInfoText() {}
BOOL CStakeoutTask::GetExtent(double&, double&, double&, double&) { return FALSE; }
// Returns TRUE only when a map convert is set, and leaves the outputs untouched.
BOOL CStakeoutTask::CalcAutoView(xyhCoord, xyhCoord&, double&) { return m_pMapConvert != nullptr; }
BOOL CStakeoutTask::SaveConfig() { return FALSE; }
BOOL CStakeoutTask::LoadConfig() { return FALSE; }
void CStakeoutTask::DrawTarget(CDC*) {}
void CStakeoutTask::DrawObjects(CDC*) {}
void CStakeoutTask::DrawPromptRange(CDC*, xyhCoord) {}

void CStakeoutTask::DrawCircle(CDC* dc, int cx, int cy, int radius) {
  // A zero radius has no circle to draw, and without a map convert there is no client rectangle.
  if (m_pMapConvert == nullptr || radius == 0) return;
  const CRect client = m_pMapConvert->GetClientRect();
  const CPoint corners[4] = {{client.left, client.top},
                             {client.right, client.top},
                             {client.right, client.bottom},
                             {client.left, client.bottom}};
  bool allInside = true;
  for (const CPoint& c : corners) {
    const double d = std::hypot(static_cast<double>(c.x) - cx, static_cast<double>(c.y) - cy);
    // A corner counts as inside when its rounded distance is below the radius. When all four
    // corners are inside, the screen lies within the disc, so no part of the ring can show. E.g.
    // centre (240, 320) and radius 1000 on a 480 by 640 client: the corners are 400 away.
    if (!(ClampPixel(d + 0.5) < radius)) allInside = false;
  }
  if (allInside) return;  // the circle lies wholly off the screen
  const CStakeoutCircle circle(cx, cy, radius);
  if (circle.Count() <= 0) return;
  CRect box;
  dc->GetClipBox(&box);
  // Each run is one polyline from vertex first to vertex last. Indices past n wrap, so a run
  // across vertex 0 is drawn unbroken.
  for (const auto& [first, last] : circle.RunsIn(box)) {
    POINT p = circle.Vertex(first);
    dc->MoveTo(p.x, p.y);
    for (int i = first + 1; i <= last; ++i) {
      p = circle.Vertex(i);
      dc->LineTo(p.x, p.y);
    }
  }
}

namespace {
// A run is cut no finer than this many segments.
constexpr int kRunSegments = 64;
// Circles of up to this many vertices are drawn whole.
constexpr int kWholeCircle = 256;
// How far outside the box a segment may lie and still be drawn: a vertex is
// up to 1.5 pixels off the true circle, and a pen up to 32 pixels wide.
constexpr double kRunMargin = 34.0;
}  // namespace

CStakeoutCircle::CStakeoutCircle(int cx, int cy, int radius)
    : cx_(cx), cy_(cy), radius_(radius), n_(ClampPixel(2.0 * radius * kPi)) {}

POINT CStakeoutCircle::Vertex(int i) const {
  if (n_ <= 0) return POINT{cx_, cy_};
  // Angles run counter-clockwise from the positive x axis, and the y term is subtracted because
  // screen y grows downward.
  const int k = i % n_;
  const double a = 2.0 * k * kPi / n_;
  return POINT{ClampPixel(radius_ * std::cos(a) + cx_ + 0.5), ClampPixel(cy_ - radius_ * std::sin(a) + 0.5)};
}

std::vector<std::pair<int, int>> CStakeoutCircle::RunsIn(const RECT& box) const {
  std::vector<std::pair<int, int>> runs;
  if (n_ < 1) return runs;
  if (n_ <= kWholeCircle) {
    // Vertex n wraps to vertex 0, so the run (0, n) is the whole closed polygon.
    runs.emplace_back(0, n_);
    return runs;
  }
  // Eighths of the circle, halved while they come near the box.
  for (int k = 0; k < 8; ++k)
    Collect(static_cast<int>(static_cast<long long>(n_) * k / 8),
            static_cast<int>(static_cast<long long>(n_) * (k + 1) / 8), box, runs);
  // A run through vertex 0 goes on round it.
  if (runs.size() > 1 && runs.front().first == 0 && runs.back().second == n_) {
    // E.g. n = 1000 with runs (0, 64) and (900, 1000): they meet at vertex 0 and become (900,
    // 1064).
    runs.back().second = n_ + runs.front().second;
    runs.erase(runs.begin());
  }
  return runs;
}

void CStakeoutCircle::Collect(int first, int last, const RECT& box, std::vector<std::pair<int, int>>& runs) const {
  if (last <= first) return;
  const double a0 = 2.0 * first * kPi / n_, a1 = 2.0 * last * kPi / n_;
  const double x0 = cx_ + radius_ * std::cos(a0), y0 = cy_ - radius_ * std::sin(a0);
  const double x1 = cx_ + radius_ * std::cos(a1), y1 = cy_ - radius_ * std::sin(a1);
  // The arc lies within its chord's box widened by the arc's height over the chord.
  const double rise = radius_ * (1.0 - std::cos((a1 - a0) / 2.0)) + kRunMargin;
  if (std::min(x0, x1) - rise > box.right || std::max(x0, x1) + rise < box.left ||
      std::min(y0, y1) - rise > box.bottom || std::max(y0, y1) + rise < box.top)
    return;
  if (last - first <= kRunSegments) {
    // Arcs arrive in order round the circle, so a piece that starts where the last run ends
    // extends that run instead of starting a new one.
    if (!runs.empty() && runs.back().second == first)
      runs.back().second = last;
    else
      runs.emplace_back(first, last);
    return;
  }
  // Halving stops at 64 segments or fewer: an eighth of 12500 segments ends in pieces of 48 or 49.
  const int middle = first + (last - first) / 2;
  Collect(first, middle, box, runs);
  Collect(middle, last, box, runs);
}

void CStakeoutTask::DrawTrack(CDC*) {}
void CStakeoutTask::DrawGuide(CDC*, CGPSPositionData) {}
void CStakeoutTask::ClearGuideLine() {}
void CStakeoutTask::ResetPrompt() { m_bInPromptRange = 0; }
BOOL CStakeoutTask::SelectInRect(CRect) { return FALSE; }
void CStakeoutTask::DrawSelection(CDC*) {}
BOOL CStakeoutTask::HasSelection() { return FALSE; }
std::vector<int>* CStakeoutTask::GetSelection() { return nullptr; }
void CStakeoutTask::ClearSelection() { m_Selection.clear(); }
BOOL CStakeoutTask::HitTest(CPoint, SurveyCoord&) { return FALSE; }

CString CStakeoutTask::ConfigFile(const char16_t* name) const {
  // Without a folder the path is empty, which SaveConfigDocument takes as failure.
  if (m_strConfigPath.IsEmpty()) return CString();
  CString path;
  path.Format(u"%s\\%s", m_strConfigPath.GetString(), name);
  return path;
}

void CStakeoutTask::WriteConfigSkeleton(CMarkup& xml, const char16_t* kind,
                                        const Stakeout_ShowInformation& cells) const {
  // SetDoc replaces any earlier content, so the same markup object can be written again.
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(kind);
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  // Doubles are written with four decimals, so e.g. a prompt range of 1.23456 is stored as 1.2346.
  xml.AddChildElem(u"PromptRange", Fmt4(m_Option.PromptRange));
  xml.AddChildElem(u"ShowTrack", m_Option.ShowTrack);
  xml.AddChildElem(u"ShowInfo", m_Option.ShowInfo);
  xml.AddChildElem(u"MileagePromptStep", m_Option.MileagePromptStep);
  xml.AddChildElem(u"MileagePromptRang", Fmt4(m_Option.MileagePromptRang));
  xml.AddChildElem(u"ShowInformation");
  xml.IntoElem();
  const Stakeout_ShowInformation& s = cells;
  xml.AddChildElem(u"Show1_1", s.Show1_1);
  xml.AddChildElem(u"Show1_2", s.Show1_2);
  xml.AddChildElem(u"Show2_1", s.Show2_1);
  xml.AddChildElem(u"Show2_2", s.Show2_2);
  xml.AddChildElem(u"Show3_1", s.Show3_1);
  xml.AddChildElem(u"Show3_2", s.Show3_2);
  // The markup is back at the kind's element, so the caller's own AddChildElem calls follow
  // ShowInformation inside it.
  xml.OutOfElem();
}

BOOL CStakeoutTask::ReadConfigSkeleton(CMarkup& xml, const char16_t* kind, Stakeout_ShowInformation& cells) {
  xml.ResetPos();
  if (!xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(kind)) return FALSE;
  xml.IntoElem();
  // Missing option elements keep the values already in m_Option, and the result is TRUE even when
  // none is found.
  ReadDouble(xml, u"PromptRange", m_Option.PromptRange);
  ReadInt(xml, u"ShowTrack", m_Option.ShowTrack);
  ReadInt(xml, u"ShowInfo", m_Option.ShowInfo);
  ReadInt(xml, u"MileagePromptStep", m_Option.MileagePromptStep);
  ReadDouble(xml, u"MileagePromptRang", m_Option.MileagePromptRang);
  // Restarts at the first child of the kind's element to look for the optional ShowInformation
  // block.
  xml.ResetMainPos();
  if (xml.FindElem(u"ShowInformation")) {
    xml.IntoElem();
    Stakeout_ShowInformation& s = cells;
    ReadInt(xml, u"Show1_1", s.Show1_1);
    ReadInt(xml, u"Show1_2", s.Show1_2);
    ReadInt(xml, u"Show2_1", s.Show2_1);
    ReadInt(xml, u"Show2_2", s.Show2_2);
    ReadInt(xml, u"Show3_1", s.Show3_1);
    ReadInt(xml, u"Show3_2", s.Show3_2);
    // Leaves the markup inside the kind's element again, ready for the task's own reads.
    xml.OutOfElem();
  }
  return TRUE;
}

BOOL CStakeoutTask::SaveConfigDocument(CMarkup& xml, const char16_t* name) const {
  const CString path = ConfigFile(name);
  if (path.IsEmpty()) return FALSE;
  return xml.Save(path) ? TRUE : FALSE;
}

// The factor is 2 when the third screen metric is 2 or more, else 1.
int CStakeoutTask::ScreenFactor() { return g_ScreenMetrics[2] >= 2 ? 2 : 1; }

void CStakeoutTask::DrawLabel(CDC* dc, int x, int y, const CString& text) {
  if (text.IsEmpty()) return;
  const int f = ScreenFactor();
  // E.g. factor 2 at (100, 50) gives the rectangle (116, 34, 300, 82).
  CRect r(x + 8 * f, y - 8 * f, x + 100 * f, y + 16 * f);
  dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void CStakeoutTask::ThinTrack() {
  const int count = static_cast<int>(m_Track.size());
  if (count <= 300) return;
  // Erasing from the back keeps the lower indices valid. From 301 points, indices 300, 298, ..., 0
  // go and 150 remain, and the newest point is among those removed.
  for (int i = count - 1; i >= 0; i -= 2) m_Track.erase(m_Track.begin() + i);
}

void CStakeoutTask::ExtendTrack(CDC* dc, const xyhCoord& position, CPoint pixel) {
  if (!m_Option.ShowTrack) return;
  m_Track.push_back(position);
  // The new pixel is marked at once in the track colour, before thinning.
  dc->SetPixel(pixel.x, pixel.y, m_TrackColor);
  ThinTrack();
}

TimeData CStakeoutTask::TimeToGo(double distance, double speed) {
  const double r = std::fabs(distance / speed + 0.5);
  // r guards the cast: a quotient at or beyond INT_MAX, an infinite one or NaN yields INT_MAX
  // instead. E.g. 125 m at 2 m/s gives 62.5 + 0.5, so 63 seconds.
  const int seconds = r < static_cast<double>(INT_MAX) ? std::abs(static_cast<int>(distance / speed + 0.5)) : INT_MAX;
  return SecondsToTime(seconds);
}

CString CStakeoutTask::TimeToGoText(const TimeData& t) {
  CString text;
  // A zero time gives empty text; otherwise e.g. 0 h 3 min 45 s reads "0:03:45".
  if (t.Hour == 0 && t.Minute == 0 && std::fabs(t.Second) < 1e-4) return text;
  if (t.Hour > 24) return CString(u"大于1天");
  text.Format(u"%d:%02d:%.0f", t.Hour, t.Minute, t.Second);
  return text;
}

CString CStakeoutTask::Metres3(double v) {
  CString s;
  s.Format(u"%.3fm", v);
  return s;
}

CStakeoutTask::GridBox CStakeoutTask::ClientBox(CRect rect) const {
  GridBox box;
  if (m_pMapConvert == nullptr) return box;
  rect.NormalizeRect();
  // A zero-size rectangle from a tap is widened to one pixel so that it still covers a grid area.
  if (rect.Width() == 0) rect.right = rect.left + 1;
  if (rect.Height() == 0) rect.bottom = rect.top + 1;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_pMapConvert->ClientToWorld(rect.left, rect.top, x1, y1);
  m_pMapConvert->ClientToWorld(rect.right, rect.bottom, x2, y2);
  // Min and max sort the two converted corners, whatever direction ClientToWorld maps each axis.
  box.minX = std::min(x1, x2);
  box.maxX = std::max(x1, x2);
  box.minY = std::min(y1, y2);
  box.maxY = std::max(y1, y2);
  return box;
}

CStakeoutTask::GridBox CStakeoutTask::LineBox(CRect rect, OGRPolygon& polygon) const {
  GridBox box;
  if (m_pMapConvert == nullptr) return box;
  int x1 = rect.left, x2 = rect.right, y1 = rect.top, y2 = rect.bottom;
  // E.g. a tap at x = 100 gives x from 98 to 102.
  if (std::abs(x2 - x1) < 3) {
    x2 = x1 + 2;
    x1 = x1 - 2;
  }
  if (std::abs(y2 - y1) < 3) {
    y2 = y1 + 2;
    y1 = y1 - 2;
  }
  double ax = 0, ay = 0, bx = 0, by = 0;
  m_pMapConvert->ClientToWorld(x1, y1, ax, ay);
  m_pMapConvert->ClientToWorld(x2, y2, bx, by);
  box.minX = std::min(ax, bx);
  box.maxX = std::max(ax, bx);
  box.minY = std::min(ay, by);
  box.maxY = std::max(ay, by);
  OGRLinearRing ring;
  // The ring takes the box's four corners and closeRings repeats the first, so the polygon is the
  // closed box.
  ring.addPoint(ax, ay);
  ring.addPoint(ax, by);
  ring.addPoint(bx, by);
  ring.addPoint(bx, ay);
  ring.closeRings();
  polygon.empty();
  polygon.addRing(&ring);
  return box;
}

int CStakeoutTask::TurnPrompt(double dn, double de, double azimuth) {
  // The heading is measured from north toward east. A zero move counts as heading 0, which the
  // next line makes 360.
  double heading = std::fabs(dn) < 1e-6 && std::fabs(de) < 1e-6 ? 0.0 : std::atan2(de, dn);
  // Headings are kept in (0, 2π], so north is 360 degrees, not 0.
  if (heading < 1e-6) heading += 2.0 * kPi;
  heading *= 57.29577951308232;
  double back = azimuth - 180.0;
  // back is the reverse of azimuth, kept in (0, 360].
  if (back < 1e-6) back += 360.0;
  double deviation = heading - back;
  // The deviation is folded into about [-180, 180], so the side of the turn shows in its sign.
  if (deviation - 180.0 > 1e-6) deviation -= 360.0;
  if (deviation + 180.0 < 1e-6) deviation += 360.0;
  // E.g. azimuth 90 gives back 270. A move due north has heading 360 and deviation 90, so 5. A
  // move due west gives deviation 0 and so 0.
  if (deviation - 30.0 > 1e-4) return 5;
  if (deviation + 30.0 < 1e-4) return 4;
  return 0;
}
