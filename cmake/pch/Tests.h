// Shared by every test program that has no window layer: Core.h, the
// standard headers the tests use beside it, GoogleTest and GoogleMock.
#pragma once

#include "Core.h"

#include <iomanip>
#include <random>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
