// The main program copies the receiver's 1021 and 1023 contents straight
// into the first two blocks of TransformParameter.
#include <gtest/gtest.h>

#include <cstddef>

#include "decoder/DecoderApi.h"
#include "satwire/GPSPositionData.h"

namespace {

// The sizes are checked at compile time, and each offsetof pair pins one field, so a field moved
// or resized in either struct fails here even when the totals still agree. The field names differ
// between the two sides, so this list records which fields correspond.
TEST(TransformParameterLayout, FirstTwoBlocksMatchSatwireRecords) {
  static_assert(sizeof(HelmertBlock) == sizeof(Rtcm1021Params));
  static_assert(sizeof(ResidualGridBlock) == sizeof(Rtcm1023Grid));
  EXPECT_EQ(offsetof(HelmertBlock, TargetName), offsetof(Rtcm1021Params, TargetName));
  EXPECT_EQ(offsetof(HelmertBlock, SystemId), offsetof(Rtcm1021Params, SystemId));
  // UsedMessages sits where UtilizedTransformation does; the other renamed pairs below are
  // likewise matched by offset, not by name.
  EXPECT_EQ(offsetof(HelmertBlock, UsedMessages), offsetof(Rtcm1021Params, UtilizedTransformation));
  EXPECT_EQ(offsetof(HelmertBlock, ComputationIndicator), offsetof(Rtcm1021Params, ComputationIndicator));
  EXPECT_EQ(offsetof(HelmertBlock, HeightIndicator), offsetof(Rtcm1021Params, HeightIndicator));
  EXPECT_EQ(offsetof(HelmertBlock, AreaLat), offsetof(Rtcm1021Params, LatOrigin));
  EXPECT_EQ(offsetof(HelmertBlock, Dx), offsetof(Rtcm1021Params, DX));
  EXPECT_EQ(offsetof(HelmertBlock, Rz), offsetof(Rtcm1021Params, R3));
  EXPECT_EQ(offsetof(HelmertBlock, ScalePpm), offsetof(Rtcm1021Params, DS));
  EXPECT_EQ(offsetof(HelmertBlock, TargetAxisB), offsetof(Rtcm1021Params, AddBt));
  // Checking the reserved field also pins the tail of the block, after its last named value.
  EXPECT_EQ(offsetof(HelmertBlock, reserved), offsetof(Rtcm1021Params, Reserved));
  EXPECT_EQ(offsetof(ResidualGridBlock, GridLat), offsetof(Rtcm1023Grid, LatOrigin));
  EXPECT_EQ(offsetof(ResidualGridBlock, MeanHeight), offsetof(Rtcm1023Grid, MeanDH));
  EXPECT_EQ(offsetof(ResidualGridBlock, LatResidual), offsetof(Rtcm1023Grid, DLat));
  EXPECT_EQ(offsetof(ResidualGridBlock, HeightResidual), offsetof(Rtcm1023Grid, DH));
  EXPECT_EQ(offsetof(ResidualGridBlock, Mjd), offsetof(Rtcm1023Grid, Mjd));
}

}  // namespace
