// What the point and the line/area positioning screens share: the two
// readout lists of a fix (quality against the store condition, coordinates
// and the stakeout values of the work type), the receiver's antenna model,
// the vertices they make, the offset tools and the GIS condition dialogs.
#pragma once

#include "common/ColorListCtrl.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "record/PositionSmooth.h"

namespace entitypos {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);  // 0x0000FF

// The readout lists 1071 (record and quality) and 1206 (position).
class CEntity_PositionReadout {
 public:
  // Styles, row height, the two columns and every row with "?".
  void Init(CColorListCtrl& state, CListCtrl& position);
  // The fix against the averager's store condition, and the stakeout
  // values of the frame's work type.
  void ShowPosition(const CGPSPositionData& fix, const CPositionSmooth& smooth);
  // Row 0: "<held/SmoothNumber>text", white when ok, else red.
  void ShowRecordState(const CString& text, BOOL ok, const CPositionSmooth& smooth);
  // Every value emptied.
  void Clear();

 private:
  CColorListCtrl* m_pState = nullptr;
  CListCtrl* m_pPosition = nullptr;
  CImageList m_RowHeight;
};

// The connected receiver's antenna model.
AntennaData ReceiverAntennaModel();

// A vertex from an averaged fix, with its receiver record.
PointGPSData* MakeAveragedVertex(const CGPSPositionData& average, const Config_Antenna& antenna);
// A vertex from a computed plane point: no receiver record, B, L, H through
// the frame's converter.
PointGPSData* MakeComputedVertex(double x, double y, double h, const CString& code);
void DeleteVertex(PointGPSData* vertex);

// The offset tool of construction index 0-4 in its use-point mode; on IDOK
// the vertex made from its point (CODE the construction's word), else null.
PointGPSData* RunOffsetTool(int index, CWnd* parent);

// The GIS condition in the condition dialog (mode FALSE) or the mode
// dialog (TRUE); on IDOK it is saved and, with an averager, given to it.
INT_PTR EditGisCondition(CWnd* parent, BOOL mode, CPositionSmooth* smooth);

// The vertices a positioning dialog made itself, apart from those its
// caller lent it: only its own are ever freed here.
class CEntity_PositionVertices {
 public:
  void Lend(const CArray<PointGPSData*, PointGPSData*>& lent);
  PointGPSData* Made(PointGPSData* vertex);
  // A vertex left the list: freed when it is the dialog's own.
  void Drop(PointGPSData* vertex);
  // The dialog was not confirmed: its own vertices still listed are freed
  // and the list is the caller's again.
  void Abandon(CArray<PointGPSData*, PointGPSData*>& list);

 private:
  CArray<PointGPSData*, PointGPSData*> m_Lent;
  CArray<PointGPSData*, PointGPSData*> m_Made;
};

// After a confirmed positioning: frees the vertices of the old list that
// the new one left out.
void ReleaseReplacedVertices(const CArray<PointGPSData*, PointGPSData*>& oldList,
                             const CArray<PointGPSData*, PointGPSData*>& newList);

}  // namespace entitypos
