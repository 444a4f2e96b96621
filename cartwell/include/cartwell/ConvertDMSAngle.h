// Packed degrees-minutes-seconds (dd.mmss) <-> radians.
#pragma once

// fromDMS != 0: dd.mmss -> radians; fromDMS == 0: radians -> dd.mmss.
double ConvertDMSAngle(double angle, int fromDMS);
