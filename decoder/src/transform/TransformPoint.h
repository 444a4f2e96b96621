// Datum and projection transformation of one point with the parameters a
// receiver broadcasts (seven-parameter set, residual grid, projection).
// Result codes are TransformResult; 8 and 9 are warnings with complete
// outputs (no grid correction), kept even when a projection follows.
#pragma once

#include "decoder/DecoderApi.h"
#include "transform/ResidualGrid.h"

namespace decoder {

// (X', Y', Z') of the seven-parameter set; 0, or 16 for an unknown indicator.
int HelmertShift(const TransformParameter& p, double X, double Y, double Z, double* Xo, double* Yo, double* Zo);
// Grid coordinates of a target-datum point; 0, or 18 for an unknown projection type.
int ProjectPoint(const TransformParameter& p, double latitude, double longitude, double* easting, double* northing);
int TransformPoint(TransformWorkspace* ws, const TransformParameter* param, double d1, double d2, double d3,
                   double* out1, double* out2, double* out3, double* out4, double* out5);

// The whole export: a fresh workspace, the worker, its code. Null outputs
// give 2. Never throws.
int TransformOnePoint(const TransformParameter* param, double d1, double d2, double d3, double* out1, double* out2,
                      double* out3, double* out4, double* out5);

}  // namespace decoder
