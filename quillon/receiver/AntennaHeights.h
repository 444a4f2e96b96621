// Antenna heights of the working modes: the one external antenna model the
// pages know, the display rules of the antenna height boxes, the static
// logger's own measure modes, and the receiver's reported antenna model.
#pragma once

#include "platform/afx.h"
#include "project/PointData.h"

class CGPSManage;

// The external-antenna list's entries.
extern const char16_t* const kNoExternalAntenna;  // "不使用"
extern const char16_t* const kExternalAntennaModel;  // "KT-RM8820"

// The chosen entry applied to the model: "KT-RM8820" takes its name and
// dimensions (R 0.0735, HL1 0.05, HL2 0.054); any other entry clears the
// dimensions and keeps the name. H becomes 0 either way.
void ApplyExternalAntenna(AntennaData& model, const CString& entry);

// What an antenna height box shows: 0 below 1e-6 in magnitude and, while
// editing with an upper bound, above 10000.
double ShownAntennaHeight(double height, bool upperBound);

// The static logger's phase-centre height, v the measured height and PCO the
// mean of HL1 and HL2: 0 v; 1 sqrt(v² − R²) + PCO; 2 v + PCO;
// 3 H + sqrt(v² − 0.0144) + PCO; 4 H + PCO + v; the roots give way to PCO
// alone (H + PCO) when the square is not above 1e-6; other modes 0.
double CalcStaticAntennaHeight(AntennaData antenna, int measureMode, double measured);

// The antenna model the connected receiver reported, as the manager keeps it.
AntennaData ReceiverAntennaModel(const CGPSManage* manage);
