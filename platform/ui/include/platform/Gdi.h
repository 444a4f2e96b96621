// GDI on QPainter: device contexts, pens, brushes, fonts, bitmaps, regions,
// icons and image lists, with GDI's pixel rules (no anti-aliasing, LineTo
// leaves out its last pixel, rectangles exclude their right and bottom edges,
// polygons fill odd-even, a fresh DC has a black pen, a white brush, the
// system font and an opaque white text background).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

// Qt and window types are only declared here. This header uses them through pointers, references,
// unique_ptr members and declared functions. A unique_ptr to an incomplete type must be destroyed
// where the type is complete, which is why CFont, CBitmap, CRgn, CDC and CImageList declare their
// constructors and destructors here and define them elsewhere.
class QImage;
class QPainter;
class QFont;
class QRegion;
class QRect;
class QPolygon;
class CWnd;
class CDC;

// Pen styles
#define PS_SOLID 0
// These values fill CPen::style, which starts at PS_SOLID, and LOGPEN::lopnStyle.
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Brush styles and hatches
#define BS_SOLID 0
// BS_HOLLOW has the same value as BS_NULL, so code cannot tell which name a caller used.
// CBrush::style starts at BS_SOLID.
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
// Hatch values go in CBrush::hatch, through CreateHatchBrush or the CBrush(int, COLORREF)
// constructor.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
// Stock objects
#define WHITE_BRUSH 0
// Stock indexes for GetStockObject and SelectStockObject. They are plain indexes, not bit flags,
// so they are never ORed together.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17
// Background modes
#define TRANSPARENT 1
// SetBkMode takes one of these two; bkMode_ starts at OPAQUE.
#define OPAQUE 2
// Binary raster operations
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
// Each R2_ code is a SetROP2 mode, and rop2_ starts at R2_COPYPEN. Any other mode sends shapes
// through the layer described at Begin, so drawing the same shape twice with R2_XORPEN gives back
// the original pixels.
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
// Ternary raster operations used with BitBlt
#define SRCCOPY 0x00CC0020u
// BLACKONWHITE through HALFTONE are SetStretchBltMode modes, not raster operations, even though
// they sit among the BitBlt codes. A DC starts in BLACKONWHITE, and StretchBlt does not change its
// sampling for them.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define DSTINVERT 0x00550009u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
// DrawText formats
#define DT_TOP 0x0000u
// DT_TOP and DT_LEFT are 0, so they are what a format means when no other bit is set. A test like
// (format & DT_LEFT) is never true; check that DT_CENTER and DT_RIGHT are both absent instead.
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0001u
#define DT_RIGHT 0x0002u
#define DT_VCENTER 0x0004u
#define DT_BOTTOM 0x0008u
#define DT_WORDBREAK 0x0010u
#define DT_SINGLELINE 0x0020u
#define DT_EXPANDTABS 0x0040u
#define DT_NOCLIP 0x0100u
#define DT_CALCRECT 0x0400u
#define DT_NOPREFIX 0x0800u
#define DT_END_ELLIPSIS 0x8000u
// ExtTextOut options and text alignment
#define ETO_OPAQUE 0x0002u
#define ETO_CLIPPED 0x0004u
// TA_LEFT and TA_TOP are 0, and two values contain others: TA_CENTER (6) holds TA_RIGHT's bit 2,
// and TA_BASELINE (24) holds TA_BOTTOM's bit 8. So (align & TA_RIGHT) is nonzero for centred text
// too. Compare masked parts instead: for TA_CENTER | TA_BASELINE = 30, 30 & 6 is 6 (centre) and 30
// & 24 is 24 (baseline).
#define TA_LEFT 0u
#define TA_TOP 0u
#define TA_RIGHT 2u
#define TA_CENTER 6u
#define TA_BOTTOM 8u
#define TA_BASELINE 24u
// Font weights, charsets, qualities
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// Families use the high nibble and pitches the low bits, so lfPitchAndFamily holds one of each
// ORed together. For example, FIXED_PITCH | FF_MODERN is 0x31.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// Size of LOGFONT::lfFaceName in TCHARs, a terminating null included.
#define LF_FACESIZE 32
// Region combination and results
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
// ERROR through COMPLEXREGION are the int results of the region and clip calls. ERROR is 0, so a
// plain truth test of such a result treats only failure as false.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
// Fill modes for SetPolyFillMode and CreatePolygonRgn; polyFill_ starts at ALTERNATE.
#define ALTERNATE 1
#define WINDING 2
// Device capabilities
#define HORZRES 8
// Indexes for GetDeviceCaps.
#define VERTRES 10
#define BITSPIXEL 12
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// DrawIconEx, DrawFrameControl, DrawEdge
#define DI_NORMAL 0x0003u
// DrawFrameControl takes DFC_BUTTON as its type and an OR of DFCS_ bits as its state.
// DFCS_BUTTONCHECK is 0, so a state with neither DFCS_BUTTONRADIO nor DFCS_BUTTONPUSH set means a
// check box.
#define DFC_BUTTON 4u
#define DFCS_BUTTONCHECK 0x0000u
#define DFCS_BUTTONRADIO 0x0004u
#define DFCS_BUTTONPUSH 0x0010u
#define DFCS_INACTIVE 0x0100u
#define DFCS_PUSHED 0x0200u
#define DFCS_CHECKED 0x0400u
#define DFCS_FLAT 0x4000u
#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
// The EDGE_ values combine an outer and an inner border for DrawEdge's edge. The BF_ bits choose
// its sides, and BF_RECT (0xF) takes all four.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
// Images
#define IMAGE_BITMAP 0u
// Types for LoadImage.
#define IMAGE_ICON 1u
#define LR_DEFAULTCOLOR 0x0000u
#define LR_LOADFROMFILE 0x0010u
#define LR_DEFAULTSIZE 0x0040u
// Colour-depth and mask bits for CImageList::Create's flags. ILC_COLOR is 0, the case with no
// depth bit set.
#define ILC_COLOR 0x0000u
#define ILC_MASK 0x0001u
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u
// CLR_NONE has every bit set and CLR_DEFAULT only the top byte, so neither can be mistaken for a
// colour built from red, green and blue bytes. CImageList::bk_ starts at CLR_NONE.
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u
// System colours
#define COLOR_SCROLLBAR 0
// Indexes for GetSysColor, GetSysColorBrush and CBrush::CreateSysColorBrush.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
// The 3D names are aliases with the same index, so both spellings read the same colour.
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_STATIC 25
#define COLOR_STATICTEXT 26

// CFont keeps one of these in its public logFont. The face name is a fixed array of LF_FACESIZE
// TCHARs inside the struct, not a pointer.
struct LOGFONT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  TCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;
// The width is a POINT here, while CPen keeps its width as a plain int.
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
// lbHatch is a ULONG_PTR, wide enough for a pointer, while CBrush::hatch is an int.
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
// GetBitmap and GetObject fill one of these. bmWidthBytes is the length of one row in bytes and
// bmBits points at the pixels.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};
// GetIconInfo fills this; the mask and colour images come back as bitmap handles.
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
// Passed by value to AlphaBlend. SourceConstantAlpha is one byte, 0 to 255, and AlphaFormat holds
// AC_ flags such as AC_SRC_ALPHA.
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

// ---------------------------------------------------------------- objects

class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() override = default;
  // A created object's handle is its own address (see MarkCreated), so a handle and its object
  // convert by casting alone. Copying is deleted because a copy would carry the original's
  // m_hObject, a handle naming a different object.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // Releases what the object holds; it can be created again afterwards.
  virtual BOOL DeleteObject() {
    // CFont, CBitmap and CRgn override DeleteObject; CPen and CBrush use this one. Deleting a pen
    // or brush therefore clears only the handle, and its style, width, hatch and colour fields
    // keep their values.
    m_hObject = nullptr;
    return TRUE;
  }
  // h must be a value taken from some object's m_hObject; the cast simply undoes MarkCreated's. A
  // null handle gives a null pointer.
  static CGdiObject* FromHandle(HGDIOBJ h) { return static_cast<CGdiObject*>(h); }
  // GetKind lets code that holds only a CGdiObject* tell which derived type it has. The base
  // answers KindNone.
  enum Kind { KindNone, KindPen, KindBrush, KindFont, KindBitmap, KindRgn };
  virtual Kind GetKind() const { return KindNone; }

  HGDIOBJ m_hObject = nullptr;  // the object itself while created

 protected:
  // Sets the handle to this object's own address, the state in which GetSafeHandle is non-null and
  // the object counts as created.
  void MarkCreated() { m_hObject = static_cast<CGdiObject*>(this); }
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // Creates the pen at once. The constructor has no way to report a failed CreatePen, so check
  // GetSafeHandle when that matters.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* lp);
  int GetLogPen(LOGPEN* lp) const;
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  // The reverse of operator HPEN: the handle is the pen's address, reinterpreted.
  static CPen* FromHandle(HPEN h) { return reinterpret_cast<CPen*>(h); }
  Kind GetKind() const override { return KindPen; }

  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // As with CPen, a failed create cannot be reported from a constructor; check GetSafeHandle.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH* lb);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* lb) const;
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH h) { return reinterpret_cast<CBrush*>(h); }
  Kind GetKind() const override { return KindBrush; }

  // The brush's description, by default solid with colour 0xffffff.
  int style = BS_SOLID;
  int hatch = 0;
  COLORREF color = 0xffffff;
};

class CFont : public CGdiObject {
 public:
  CFont();
  ~CFont() override;
  BOOL CreateFontIndirect(const LOGFONT* lf);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, const char16_t* faceName);
  // pointSize in tenths of a point, as MFC takes it.
  BOOL CreatePointFont(int pointSize, const char16_t* faceName, CDC* dc = nullptr);
  int GetLogFont(LOGFONT* lf) const;
  BOOL DeleteObject() override;
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT h) { return reinterpret_cast<CFont*>(h); }
  Kind GetKind() const override { return KindFont; }

  // Value-initialized, so a fresh font has every field zero and an empty face name.
  LOGFONT logFont{};
  // The Qt font this LOGFONT maps to. Safe from drawing threads too (the
  // stock fonts are shared by every DC).
  QFont GetQFont() const;

 private:
  // lock_ and qfont_ are mutable so that the const GetQFont can take the lock and set qfont_. The
  // unique_ptr keeps QFont's definition out of this header.
  mutable std::mutex lock_;
  mutable std::unique_ptr<QFont> qfont_;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  // From the program's res/ folder by resource id.
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(const char16_t* name);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  int GetBitmap(BITMAP* bm) const;
  CSize GetBitmapDimension() const;
  BOOL DeleteObject() override;
  BOOL Attach(HBITMAP h);
  HBITMAP Detach();
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP h) { return reinterpret_cast<CBitmap*>(h); }
  Kind GetKind() const override { return KindBitmap; }

  // Platform side: the pixels (RGB32); null while not created.
  QImage* GetImage() const { return image_.get(); }
  void SetImage(const QImage& image);

 private:
  std::unique_ptr<QImage> image_;
};

class CRgn : public CGdiObject {
 public:
  CRgn();
  ~CRgn() override;
  BOOL CreateRectRgn(int l, int t, int r, int b);
  BOOL CreateRectRgnIndirect(LPCRECT r);
  BOOL CreateEllipticRgn(int l, int t, int r, int b);
  BOOL CreateEllipticRgnIndirect(LPCRECT r);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
  // mode takes one of the RGN_ values, and the int result is meant for comparison with the
  // region-result codes.
  int CombineRgn(CRgn* a, CRgn* b, int mode);
  int CopyRgn(CRgn* src);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  int GetRgnBox(LPRECT r) const;
  int OffsetRgn(int x, int y);
  BOOL SetRectRgn(int l, int t, int r, int b);
  BOOL DeleteObject() override;
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN h) { return reinterpret_cast<CRgn*>(h); }
  Kind GetKind() const override { return KindRgn; }

  const QRegion& GetQRegion() const;

 private:
  std::unique_ptr<QRegion> region_;
};

// Handles here are object addresses (see CGdiObject), so h for DeleteObject and GetObject must
// come from an object that is still alive.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ h);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
int GetObject(HGDIOBJ h, int size, LPVOID out);

// ---------------------------------------------------------------- icons

// An icon: colour pixels with transparency, its size and its hot spot.
HICON LoadIconResource(UINT id, int cx, int cy);
HICON LoadImage(HINSTANCE inst, const char16_t* name, UINT type, int cx, int cy, UINT flags);
HICON LoadIcon(HINSTANCE inst, const char16_t* name);
BOOL DestroyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);
CSize GetIconSize(HICON icon);
// Resource ids travel as pointers, as on Windows.
#define MAKEINTRESOURCE(i) (reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
// True when the pointer's value fits in 16 bits. MAKEINTRESOURCE(130) gives address 130, and 130
// >> 16 is 0, so it counts as an id. A null pointer counts as id 0. MAKEINTRESOURCE keeps only the
// low WORD, so an id of 0x12345 travels as 0x2345.
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)

// ---------------------------------------------------------------- DC

class CDC : public CObject {
 public:
  CDC();
  ~CDC() override;
  // Copying is deleted: m_hDC and the selected-object pointers belong to this one DC.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  // Reinterprets the handle as a CDC*, so h must come from a live CDC's m_hDC. m_hDC starts null.
  static CDC* FromHandle(HDC h) { return reinterpret_cast<CDC*>(h); }

  // Memory DCs
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  // Platform side: draw straight into a caller's image (not owned).
  BOOL AttachImage(QImage* image);
  QImage* GetImage() const { return target_; }

  // Objects
  CGdiObject* SelectObject(CGdiObject* obj);
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Forwards to SelectClipRgn, so unlike the other overloads it returns that call's int rather
  // than a previously selected object.
  int SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
  CGdiObject* SelectStockObject(int index);
  HGDIOBJ SelectObjectHandle(HGDIOBJ h);
  CPen* GetCurrentPen() const { return pen_; }
  CBrush* GetCurrentBrush() const { return brush_; }
  CFont* GetCurrentFont() const { return font_; }
  CBitmap* GetCurrentBitmap() const { return bitmap_; }

  // State
  int SaveDC();
  BOOL RestoreDC(int saved);
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  int SetROP2(int rop);
  int GetROP2() const { return rop2_; }
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const { return textAlign_; }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const { return origin_; }
  // Adds to origin_ and goes through SetViewportOrg. For example, an origin of (10,5) offset by
  // (3,-2) becomes (13,3).
  CPoint OffsetViewportOrg(int dx, int dy) { return SetViewportOrg(origin_.x + dx, origin_.y + dy); }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return polyFill_; }
  int GetDeviceCaps(int index) const;

  // Clipping
  int SelectClipRgn(CRgn* rgn);
  int SelectClipRgn(CRgn* rgn, int mode);
  int IntersectClipRect(int l, int t, int r, int b);
  // The LPCRECT forms here and below dereference r, so r must point to a rect.
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int l, int t, int r, int b);
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT r) const;

  // Lines and shapes
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return position_; }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
  BOOL PolyPolyline(const POINT* points, const DWORD* counts, int lines);
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h);
  // p.x and p.y become w and h, the width and height of the ellipse that rounds each corner.
  BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  void FillRect(LPCRECT r, CBrush* brush);
  void FillSolidRect(LPCRECT r, COLORREF c);
  // Takes a size, not a far corner: x 10 with cx 5 fills columns 10 to 14, the same as a rect with
  // left 10 and right 15.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void FrameRect(LPCRECT r, CBrush* brush);
  void InvertRect(LPCRECT r);
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  // As with FillSolidRect, cx and cy are the width and height.
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT r);
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags);
  BOOL DrawFrameControl(LPRECT r, UINT type, UINT state);
  BOOL FillRgn(CRgn* rgn, CBrush* brush);
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h);
  COLORREF SetPixel(int x, int y, COLORREF c);
  COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

  // Text
  int DrawText(const CString& text, LPRECT r, UINT format);
  // count says how many char16_t to take from text.
  int DrawText(const char16_t* text, int count, LPRECT r, UINT format);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, const char16_t* text, int count);
  // dx is an optional array of character advances; the CString form may leave it null.
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, const int* dx = nullptr);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const char16_t* text, UINT count, const int* dx);
  CSize GetTextExtent(const CString& text) const;
  CSize GetTextExtent(const char16_t* text, int count) const;
  // Forwards to GetTextExtent, so both give the same size.
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* tm) const;

  // Blits
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop);
  // The mode is kept for those who ask; StretchBlt always takes the nearest
  // source pixel, which is what COLORONCOLOR asks for.
  int SetStretchBltMode(int mode) {
    const int old = stretchMode_;
    stretchMode_ = mode;
    return old;
  }
  int GetStretchBltMode() const { return stretchMode_; }
  // transparent carries a COLORREF in a UINT: the source colour that is not copied.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT transparent);
  // blend is taken by value; see BLENDFUNCTION.
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
  // brush may be left null.
  BOOL DrawState(CPoint p, CSize s, HICON icon, UINT flags, CBrush* brush = nullptr);

  HDC m_hDC = nullptr;

 protected:
  // For the window DCs: draw on a window's retained image.
  void BindWindow(CWnd* wnd, bool paint);
  void ReleaseTarget();
  CWnd* window_ = nullptr;
  // Protected so that derived DCs can reach it. It starts at BLACKONWHITE, and SetStretchBltMode
  // returns the previous value so a caller can put it back.
  int stretchMode_ = BLACKONWHITE;

 private:
  // One SaveDC snapshot, the element type of saved_. It records pen, brush, font, both colours,
  // background mode, ROP2, fill mode, text alignment, origin and clip. It has no slot for the
  // selected bitmap, the current position, the stretch mode or penStep_.
  struct State {
    CPen* pen;
    CBrush* brush;
    CFont* font;
    COLORREF textColor, bkColor;
    int bkMode, rop2, polyFill;
    UINT textAlign;
    CPoint origin;
    // Copying a State into saved_ shares the clip region with the DC instead of duplicating the
    // QRegion. Null means no clip, as for clip_.
    std::shared_ptr<QRegion> clip;
  };
  // Every operation paints through its own painter: no painter is ever left
  // open between calls, so pixel access and blits can mix freely. With a
  // raster operation other than copy, a shape is first drawn on a layer and
  // then combined with the target pixel by pixel, so that drawing it twice
  // in exclusive-or restores every pixel.
  bool Begin(QPainter& p) const;
  bool Layered() const;
  // StretchBlt's copy at the same size without a painter; false when the
  // painter is needed (clip, layer, another pixel format, outside an image).
  bool CopyRows(int x, int y, int w, int h, const CDC& src, int xs, int ys);
  // box: where the shape can reach, in logical coordinates (null: anywhere).
  void BeginShape(const QRect& box);
  void BeginShape();
  void EndShape();
  bool ThinPen() const;
  void PlotPixel(int x, int y, COLORREF c);
  // lastPixel says whether (x1, y1) itself is plotted, so a caller can keep LineTo's rule of
  // leaving out the end point.
  void DrawThinLine(int x0, int y0, int x1, int y1, bool lastPixel);
  void StrokeLine(int x0, int y0, int x1, int y1, bool lastPixel);
  void SetupShape(QPainter& p, bool fill, bool stroke) const;
  void OutlinePolygon(const QPolygon& poly);
  void FillPolygonArea(const QPolygon& poly, int rule);
  BOOL ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2);
  QFont CurrentQFont() const;
  void Reset();

  QImage* target_ = nullptr;
  std::unique_ptr<QImage> layer_;
  int layerX_ = 0, layerY_ = 0;
  // defaultBitmap_ is the only bitmap the DC holds through a unique_ptr; bitmap_ is a plain
  // pointer to whichever bitmap is selected.
  std::unique_ptr<CBitmap> defaultBitmap_;
  CPen* pen_ = nullptr;
  CBrush* brush_ = nullptr;
  CFont* font_ = nullptr;
  CBitmap* bitmap_ = nullptr;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = 0xffffff;
  int bkMode_ = OPAQUE;
  int rop2_ = R2_COPYPEN;
  int polyFill_ = ALTERNATE;
  UINT textAlign_ = TA_LEFT | TA_TOP;
  CPoint origin_;
  CPoint position_;
  std::shared_ptr<QRegion> clip_;  // device coordinates; null = no clip
  std::vector<State> saved_;
  int penStep_ = 0;  // where a styled pen's pattern continues
  bool memory_ = false;
};

// Drawing on a window: the paint handler's DC (clipped to what needs
// painting), and DCs for drawing outside a paint (GetDC).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  // Holds the two paint fields callers read, fErase and rcPaint. The struct is value-initialized,
  // so both are zero until something sets them.
  struct {
    BOOL fErase;
    RECT rcPaint;
  } m_ps{};
  CWnd* m_pWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;
  CWnd* m_pWnd;
};

// Only forwards to CClientDC, so it draws on the same surface as a client DC.
class CWindowDC : public CClientDC {
 public:
  explicit CWindowDC(CWnd* wnd) : CClientDC(wnd) {}
};

// ---------------------------------------------------------------- image lists

class CImageList : public CObject {
 public:
  CImageList();
  ~CImageList() override;
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Builds the list from a bitmap resource, with cx as the width of each image.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  int Add(CBitmap* bitmap, COLORREF mask);
  int Add(CBitmap* bitmap, CBitmap* mask);
  int Add(HICON icon);
  BOOL Remove(int index);
  int Replace(int index, HICON icon);
  int GetImageCount() const;
  BOOL GetIconSize(int* cx, int* cy) const;
  // Reports cx_ and cy_, which are 0 by 0 on a fresh list.
  CSize GetImageSize() const { return CSize(cx_, cy_); }
  COLORREF SetBkColor(COLORREF c);
  BOOL Draw(CDC* dc, int index, POINT p, UINT style);
  BOOL DeleteImageList();
  HICON ExtractIcon(int index);
  // Platform side: the image at an index (with transparency) or null.
  const QImage* GetImage(int index) const;
  BOOL m_created = FALSE;

 private:
  int cx_ = 0, cy_ = 0;
  COLORREF bk_ = CLR_NONE;
  // Each entry owns one image, and its position is its index. Because every QImage lives behind
  // its own unique_ptr, a pointer from GetImage keeps its address when the vector grows, for as
  // long as that entry stays in the list.
  std::vector<std::unique_ptr<QImage>> images_;
};

// Colour conversions happen in this one place.
namespace platform {
// In the Windows layout, COLORREF keeps red in its low byte while QRgb keeps red in bits 16–23, so
// the conversion swaps red and blue. Keeping it in these two functions keeps that swap in one
// place.
unsigned ColorToQRgb(COLORREF c);
COLORREF QRgbToColor(unsigned rgb);
}  // namespace platform
