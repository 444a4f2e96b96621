// Which vertex numbers of one drawing pass are written.
//
// At a small scale the vertices of many lines and areas crowd into a few
// pixels and their numbers print over each other into an unreadable blot,
// at the price of one text output each (the larger part of a drawing pass
// over many features). A pass therefore writes at most one number per 4 x 4
// pixel cell, the first that lands there: numbers that close cover most of
// each other's digits, and numbers at least 4 pixels apart are all written.
// A number whose text cannot reach the DC's clip box is not written at all,
// which changes nothing on the picture.
#pragma once

#include <unordered_set>

#include "platform/Gdi.h"
#include "platform/Types.h"

class CVertexNumberCells {
 public:
  // textHeight: the cell height of the numbers' font in pixels.
  CVertexNumberCells(CDC* dc, int textHeight);

  // TRUE when the number is to be written at the client point: its text
  // can reach the clip box and its cell holds no number of this pass yet
  // (it then holds this one).
  BOOL Take(POINT at, int number);

 private:
  CRect m_rcClip;
  BOOL m_bClip = FALSE;
  int m_nHeight;
  std::unordered_set<unsigned long long> m_Taken;
};
