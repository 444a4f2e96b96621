// The abstract stakeout task: one kind of design target that the surveyor
// is guided to from the live position. The frame owns one per work type and
// feeds it every fix; the map view draws it and hands it the user's picks.
// The virtual operations keep this order: callers of every task rely on it.
#pragma once

#include <utility>
#include <vector>

#include "cartwell/CoordinateRecord.h"
#include "cartwell/SurveyCoord.h"
#include "platform/Markup.h"
#include "platform/afx.h"
#include "platform/ui.h"
#include "satwire/GPSPositionData.h"
#include "stakeout/StakeoutOption.h"

class CMapConvert;
class OGRPolygon;

// Item codes of the six cells of the stakeout information bar (three rows of two).
struct Stakeout_ShowInformation {
  int Show1_1 = 50;
  int Show1_2 = 9;
  int Show2_1 = 11;
  int Show2_2 = 51;
  int Show3_1 = 53;
  int Show3_2 = 54;
};

class CStakeoutTask : public CObject {
 public:
  CStakeoutTask() = default;
  ~CStakeoutTask() override = default;

  virtual void SetMapConvert(CMapConvert* convert);
  virtual void SetShowInformation(Stakeout_ShowInformation info);
  virtual Stakeout_ShowInformation GetShowInformation();
  virtual void SetStakeoutOption(Stakeout_Option option);
  virtual Stakeout_Option GetStakeoutOption();
  virtual void SetConfigPath(CString folder);
  virtual void ResetTarget();
  virtual BOOL UpdatePosition(CGPSPositionData fix);
  virtual void ClearInfoText();
  virtual void UpdateInfoText();
  virtual BOOL GetExtent(double& minX, double& maxX, double& minY, double& maxY);
  virtual BOOL CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale);
  virtual BOOL SaveConfig();
  virtual BOOL LoadConfig();
  virtual void DrawTarget(CDC* dc);
  virtual void DrawObjects(CDC* dc);
  virtual void DrawPromptRange(CDC* dc, xyhCoord centre);
  virtual void DrawCircle(CDC* dc, int cx, int cy, int radius);
  virtual void DrawTrack(CDC* dc);
  virtual void DrawGuide(CDC* dc, CGPSPositionData fix);
  virtual void ClearGuideLine();
  virtual void ResetPrompt();
  virtual BOOL SelectInRect(CRect rect);
  virtual void DrawSelection(CDC* dc);
  virtual BOOL HasSelection();
  virtual std::vector<int>* GetSelection();
  virtual int GetStakeoutType() const = 0;
  virtual void ClearSelection();
  virtual BOOL HitTest(CPoint point, SurveyCoord& out);

  std::vector<xyhCoord> m_Track;
  CMapConvert* m_pMapConvert = nullptr;
  Stakeout_Option m_Option;
  Stakeout_ShowInformation m_ShowInformation;
  COLORREF m_TrackColor = RGB(136, 0, 0);
  CString m_strConfigPath;
  int m_bInPromptRange = 0;
  int m_bClosePrompted = 0;
  int m_bPlaySound = 1;
  std::vector<int> m_Selection;

 protected:
  // The settings file skeleton: declaration, HEAD, the kind's element, Ver,
  // the option block and ShowInformation; the writer then adds the task's
  // own elements inside the kind's element (the markup is left there).
  void WriteConfigSkeleton(CMarkup& xml, const char16_t* kind) const {
    WriteConfigSkeleton(xml, kind, m_ShowInformation);
  }
  void WriteConfigSkeleton(CMarkup& xml, const char16_t* kind, const Stakeout_ShowInformation& cells) const;
  // Opens the kind's element of a loaded file and reads the common part;
  // FALSE when HEAD or the kind's element is missing.
  BOOL ReadConfigSkeleton(CMarkup& xml, const char16_t* kind) {
    return ReadConfigSkeleton(xml, kind, m_ShowInformation);
  }
  BOOL ReadConfigSkeleton(CMarkup& xml, const char16_t* kind, Stakeout_ShowInformation& cells);
  // "<folder>\<name>", empty when no folder is set.
  CString ConfigFile(const char16_t* name) const;
  // Saves to the folder's file; FALSE without a folder or when the folder does not exist.
  BOOL SaveConfigDocument(CMarkup& xml, const char16_t* name) const;
  // The screen factor of labels and markers: 1 on small screens, 2 on large ones.
  static int ScreenFactor();
  // A label drawn like the target's: top-left aligned in (x + 8f, y - 8f, x + 100f, y + 16f), clipped.
  static void DrawLabel(CDC* dc, int x, int y, const CString& text);
  // Removes every second point, newest first, once the track holds more than 300.
  void ThinTrack();
  // Appends a fix to the track and marks its pixel, when the track is shown.
  void ExtendTrack(CDC* dc, const xyhCoord& position, CPoint pixel);
  // Whole seconds of a time to go at a speed above 0.01 m/s, kept inside int.
  static TimeData TimeToGo(double distance, double speed);
  // "" for no time, "大于1天" above 24 hours, else "%d:%02d:%.0f".
  static CString TimeToGoText(const TimeData& t);
  static CString Metres3(double v);

  // A grid rectangle, as the map's picks and selections see it.
  struct GridBox {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    bool Holds(double x, double y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
    bool Holds(const xyhCoord& p) const { return Holds(p.x, p.y); }
  };
  // The grid under a client rectangle, normalised and at least one pixel wide and high.
  GridBox ClientBox(CRect rect) const;
  // The grid within five pixels of a tap.
  GridBox TapBox(CPoint tap) const { return ClientBox(CRect(tap.x - 5, tap.y - 5, tap.x + 5, tap.y + 5)); }
  // The grid under a box for picking lines: a tap or a box thinner than
  // three pixels becomes four pixels about its left or top edge; `polygon`
  // receives the box for intersection tests.
  GridBox LineBox(CRect rect, OGRPolygon& polygon) const;
  // Selects the points of a list (at most 201) inside a client rectangle;
  // `at(i)` gives the grid position of point i.
  template <class At>
  BOOL SelectPointsInRect(CRect rect, int count, At at) {
    if (m_pMapConvert == nullptr) return FALSE;
    m_Selection.clear();
    const GridBox box = ClientBox(rect);
    for (int i = 0; i < count && m_Selection.size() <= 200; ++i)
      if (box.Holds(at(i))) m_Selection.push_back(i);
    return m_Selection.empty() ? FALSE : TRUE;
  }
  // The first point of a list within five pixels of a tap, or -1.
  template <class At>
  int HitPointIndex(CPoint tap, int count, At at) const {
    if (m_pMapConvert == nullptr) return -1;
    const GridBox box = TapBox(tap);
    for (int i = 0; i < count; ++i)
      if (box.Holds(at(i))) return i;
    return -1;
  }
  // The voice prompt for walking off the way to the target: 5 or 4 when the
  // move (`dn`, `de` since the last snapshot) turns more than 30 degrees to
  // one side or the other of the way back along `azimuth` (degrees, from the
  // target to the snapshot, as the guidance keeps it); else 0.
  static int TurnPrompt(double dn, double de, double azimuth);
};

// A circle of `radius` pixels about (cx, cy) as the tasks draw it: the closed
// polygon of n = (int)(2 pi radius) vertices, one per pixel of circumference.
// A prompt circle at a close scale is a hundred thousand pixels round with a
// few hundred of them on the screen, so it is drawn in the runs of segments
// that can reach the clip box only; those are the segments the whole polygon
// has there, so the pixels drawn are the same.
class CStakeoutCircle {
 public:
  CStakeoutCircle(int cx, int cy, int radius);
  // n; below 1 the circle draws nothing.
  int Count() const { return n_; }
  // Vertex i; indices from n on wrap round to vertex 0 again.
  POINT Vertex(int i) const;
  // Runs of vertices, each as [first, last] with first < last <= first + n
  // (from vertex first to vertex last, indices past n wrapping), in order
  // round the circle: every segment with a pixel in the box, drawn with a
  // pen up to 32 pixels wide, lies in one of them.
  std::vector<std::pair<int, int>> RunsIn(const RECT& box) const;

 private:
  void Collect(int first, int last, const RECT& box, std::vector<std::pair<int, int>>& runs) const;
  int cx_, cy_, radius_, n_;
};

// Pixel of a grid point, saturated to the int range.
CPoint StakeoutWorldToClient(const CMapConvert& convert, double north, double east);
// Plays a voice prompt code without waiting for it.
void StakeoutPlayPrompt(int code);
