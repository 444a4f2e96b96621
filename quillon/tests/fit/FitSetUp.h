// What the template fit tests set up before they build any window: the
// offscreen application, and the program's templates and icons in a device
// root of the tests' own.
#pragma once

namespace fittest {

// The application, once (offscreen unless told otherwise, numbers read with
// a point as the program reads them).
void EnsureFitApp();

// The application, a device root of the fit tests' own with the program's
// "Application Data", the window layer, and the built program's templates
// and icons registered.
void SetUpProgramFit();

}  // namespace fittest
