#include "gis/VertexNumberCells.h"

#include <cstdint>

namespace {

constexpr int kCell = 4;

// Rounds toward minus infinity, so that the cells left of and above the
// client origin are as wide as the others.
long long CellOf(long v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

int Digits(int number) {
  int n = 1;
  while (number >= 10 || number <= -10) number /= 10, ++n;
  return n;
}

}  // namespace

CVertexNumberCells::CVertexNumberCells(CDC* dc, int textHeight) : m_nHeight(textHeight > 0 ? textHeight : 1) {
  RECT r{0, 0, 0, 0};
  if (dc && dc->GetClipBox(&r) != ERROR && r.right > r.left && r.bottom > r.top) {
    m_rcClip = r;
    m_bClip = TRUE;
  }
}

BOOL CVertexNumberCells::Take(POINT at, int number) {
  if (m_bClip) {
    // No digit is wider than the font is high, whatever the alignment.
    const long w = static_cast<long>(m_nHeight) * (Digits(number) + 1);
    if (at.x + w < m_rcClip.left || at.x - w > m_rcClip.right || at.y + 2L * m_nHeight < m_rcClip.top ||
        at.y - 2L * m_nHeight > m_rcClip.bottom)
      return FALSE;
  }
  const unsigned long long key = static_cast<unsigned long long>(CellOf(at.x)) << 32 |
                                 static_cast<std::uint32_t>(CellOf(at.y));
  return m_Taken.insert(key).second ? TRUE : FALSE;
}
