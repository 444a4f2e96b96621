// CPoint, CSize and CRect: the MFC geometry shells over POINT, SIZE and RECT.
// A rectangle excludes its right and bottom edges, as GDI draws it.
#pragma once

#include <algorithm>

#include "platform/Types.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(SIZE s) : SIZE(s) {}
  // Compares by value against any SIZE, so a CSize can be compared with a plain SIZE without
  // converting it first.
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  // Two shells compare through this one: with the base's alone, C++20 finds
  // the reversed comparison just as good.
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}
  // Takes x from the low word and y from the high word, and each goes through SHORT so negative
  // coordinates keep their sign: 0xFFFF0005 gives (5, -1).
  explicit CPoint(LPARAM lp) : POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))} {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void SetPoint(int x0, int y0) {
    x = x0;
    y = y0;
  }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  CPoint operator+(const POINT& o) const { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(const POINT& o) const { return CPoint(x - o.x, y - o.y); }
  CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint& operator+=(const POINT& o) {
    Offset(o.x, o.y);
    return *this;
  }
  CPoint& operator-=(const POINT& o) {
    Offset(-o.x, -o.y);
    return *this;
  }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  CRect(POINT tl, POINT br) : RECT{tl.x, tl.y, br.x, br.y} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // Treats left and top as one POINT, which relies on RECT holding left, top, right, bottom in
  // that order. The reference aliases the rectangle, so writing through it moves that corner.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division truncates toward zero, so a rectangle spanning -3 to 0 has its center at -1.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // A rectangle with no width or no height is empty, and so is an inverted one. For example,
  // (10,0,5,5) is empty until NormalizeRect swaps its edges.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // Only all four zeros count as null. The rectangle (5,5,5,5) is empty but not null.
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // The right and bottom edges are excluded: (0,0,10,10) contains (9,9) but not (10,10).
  BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT r) {
    // A null source leaves the rectangle as it was.
    if (r) *static_cast<RECT*>(this) = *r;
  }
  BOOL EqualRect(LPCRECT r) const {
    // A null rectangle never compares equal.
    return r && left == r->left && top == r->top && right == r->right && bottom == r->bottom;
  }
  void InflateRect(int x, int y) {
    left -= x;
    top -= y;
    right += x;
    bottom += y;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
  void OffsetRect(int x, int y) {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Width is read before left is overwritten; swapping the two lines would lose it. For
  // (10,0,30,0), MoveToX(5) gives right 25 and left 5.
  void MoveToX(int x) {
    right = Width() + x;
    left = x;
  }
  // Height is taken before top changes, for the same reason as in MoveToX.
  void MoveToY(int y) {
    bottom = Height() + y;
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Both a and b are dereferenced, so neither may be null. The result is built in a local first,
  // so this may be a or b. An empty overlap becomes all zeros: (0,0,10,10) with (20,0,30,10) gives
  // (0,0,0,0) and FALSE.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) {
    CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (r.IsRectEmpty()) r.SetRectEmpty();
    *this = r;
    return !IsRectEmpty();
  }
  // An empty operand is skipped and the other one is copied. When both are empty, the result is
  // b's rectangle, and FALSE is returned.
  BOOL UnionRect(LPCRECT a, LPCRECT b) {
    CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) {
      *this = rb;
    } else if (rb.IsRectEmpty()) {
      *this = ra;
    } else {
      SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom));
    }
    return !IsRectEmpty();
  }
  bool operator==(const RECT& r) const { return EqualRect(&r); }
  bool operator==(const CRect& r) const { return EqualRect(&r); }
  bool operator!=(const RECT& r) const { return !EqualRect(&r); }
  CRect& operator+=(POINT p) {
    OffsetRect(p);
    return *this;
  }
  // Moves by the negated point, the reverse of operator+=.
  CRect& operator-=(POINT p) {
    OffsetRect(-p.x, -p.y);
    return *this;
  }
  CRect operator+(POINT p) const {
    CRect r(*this);
    r.OffsetRect(p);
    return r;
  }
  CRect operator-(POINT p) const {
    CRect r(*this);
    r.OffsetRect(-p.x, -p.y);
    return r;
  }
  // Disjoint rectangles give the all-zero rectangle, because IntersectRect clears an empty result.
  CRect operator&(const RECT& o) const {
    CRect r;
    r.IntersectRect(this, &o);
    return r;
  }
};

// These free functions follow the Win32 calls: a null target returns FALSE and nothing is written.
inline BOOL SetRect(LPRECT r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = RECT{l, t, rr, b};
  return TRUE;
}
// A null rectangle contains no point.
inline BOOL PtInRect(const RECT* r, POINT p) { return r && CRect(*r).PtInRect(p); }
inline BOOL InflateRect(LPRECT r, int x, int y) {
  if (!r) return FALSE;
  CRect c(*r);
  c.InflateRect(x, y);
  *r = c;
  return TRUE;
}
inline BOOL OffsetRect(LPRECT r, int x, int y) {
  if (!r) return FALSE;
  CRect c(*r);
  c.OffsetRect(x, y);
  *r = c;
  return TRUE;
}
// If any pointer is null, d is left untouched. Otherwise d gets the intersection, which is all
// zeros when there is no overlap.
inline BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  CRect c;
  BOOL r = c.IntersectRect(a, b);
  *d = c;
  return r;
}
// A null pointer counts as an empty rectangle.
inline BOOL IsRectEmpty(const RECT* r) { return !r || CRect(*r).IsRectEmpty(); }
