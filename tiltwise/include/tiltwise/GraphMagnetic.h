// The magnetometer track plots: samples of a calibration turn drawn as
// crosses in one plane, fitted centres as red crosses, the view fitted to
// the samples and kept in a one-line file in the program folder.
#pragma once

#include <vector>

#include "platform/Gdi.h"
#include "platform/Geometry.h"
#include "platform/Wnd.h"

// One sample or centre as the caller passes it (no unit of its own).
struct MagneticPoint {
  int x = 0;
  int y = 0;
  int z = 0;
};

// What tells the two plots apart.
struct GraphMagneticKind {
  bool useZ;                // vertical world axis: z instead of y
  int originX, originY;     // default view origin
  double scale;             // default world units per pixel
  const char16_t* letter;   // vertical axis letter
  COLORREF trackColor;      // pen of the samples
  int autoZoomAfter;        // points outside the view before an automatic fit
  const char16_t* fileName; // settings file in the program folder
  const char* key;          // line key of that file
};

class CGraphMagnetic : public CWnd {
  DECLARE_DYNAMIC(CGraphMagnetic)
 public:
  explicit CGraphMagnetic(const GraphMagneticKind& kind);
  ~CGraphMagnetic() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context = nullptr) override;
  void ZoomAll();
  int GetDistance(CPoint a, CPoint b) const;
  void DrawTrackPoints(CDC* dc);
  void DrawCenterPoints(CDC* dc);
  void AddTrackPoint(int x, int y, int z);
  void AddCenterPoint(int x, int y, int z);
  void Clear();

  // The view, for whoever needs to know where the plot looks.
  int GetOriginX() const { return m_nOriginX; }
  int GetOriginY() const { return m_nOriginY; }
  double GetScale() const { return m_dScale; }
  int GetZoomCounter() const { return m_nZoomCounter; }
  const CString& GetSettingsPath() const { return m_strSettingsPath; }

  COLORREF BackColor = RGB(0, 0, 0);
  COLORREF AxisColor = RGB(0, 255, 255);
  COLORREF SpareColor = RGB(255, 0, 255);
  COLORREF LabelColor = RGB(255, 0, 255);

 protected:
  afx_msg void OnPaint();
  void InvalidateCtrl();
  void WorldToClient(long x, long y, long& cx, long& cy) const;
  void ClientToWorld(long cx, long cy, long& x, long& y) const;
  int ConfigSave();
  int ConfigRead();

  DECLARE_MESSAGE_MAP()

 private:
  long WorldVertical(const MagneticPoint& p) const { return m_kind.useZ ? p.z : p.y; }
  bool InClient(long cx, long cy) const;
  void DrawCross(CDC* dc, const MagneticPoint& p);
  void MakeLayer(CDC& layer, CBitmap& bitmap, CDC* client);

  GraphMagneticKind m_kind;
  CRect m_rectClient;
  CDC m_dcAxes;
  CBitmap m_bmpAxes;
  CDC m_dcPoints;
  CBitmap m_bmpPoints;
  int m_nOriginX;
  int m_nOriginY;
  double m_dScale;
  int m_nZoomCounter = 0;
  CString m_strFolder;
  CString m_strSettingsPath;
  std::vector<MagneticPoint> m_track;
  std::vector<MagneticPoint> m_centers;
};

class CGraphMagnetic_XY : public CGraphMagnetic {
  DECLARE_DYNAMIC(CGraphMagnetic_XY)
 public:
  CGraphMagnetic_XY();
  ~CGraphMagnetic_XY() override = default;
};

class CGraphMagnetic_XZ : public CGraphMagnetic {
  DECLARE_DYNAMIC(CGraphMagnetic_XZ)
 public:
  CGraphMagnetic_XZ();
  ~CGraphMagnetic_XZ() override = default;
};
