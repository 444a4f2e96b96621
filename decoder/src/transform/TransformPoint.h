// Datum and projection transformation of one point with the parameters a
// receiver broadcasts (seven-parameter set, residual grid, projection).
#pragma once

#include "decoder/DecoderApi.h"

namespace decoder {

// The whole export: workspace, worker, result code (a TransformResult).
// Null outputs are not accepted (result 2).
int TransformOnePoint(const TransformParameter* param, double d1, double d2, double d3, double* out1, double* out2,
                      double* out3, double* out4, double* out5);

}  // namespace decoder
