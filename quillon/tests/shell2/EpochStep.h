// The recording tests' receiver driven one epoch at a time: the scripted
// receiver, started with "--step #next", sends its next epoch each time the
// test writes "#next" to it, and the test waits until the frame has taken
// that epoch in.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace rectest {

// Asks for the next epoch through the frame's port and runs the loop until
// `taken` holds; else the failure, with the receiver's line log.
inline ::testing::AssertionResult StepEpoch(CMainFrame& frame, const FakeReceiver& receiver,
                                            const std::function<bool()>& taken) {
  if (frame.m_GPSManage.m_Port.WritePort(CString(u"#next")) != 1)
    return ::testing::AssertionFailure() << "the port did not take the request for the next epoch";
  if (!uitest::PumpUntil(taken, 10000))
    return ::testing::AssertionFailure() << "the epoch was not taken in\n" << receiver.LineLog();
  return ::testing::AssertionSuccess();
}

// StepEpoch until the frame's current fix is a valid one of UTC
// 02:00:`second` (logs whose epochs are a second apart from 02:00:00).
inline ::testing::AssertionResult StepEpochAt(CMainFrame& frame, const FakeReceiver& receiver, int second) {
  return StepEpoch(frame, receiver, [&] {
    const CGPSPositionData& f = frame.m_CurrentPosition;
    return f.Valid && f.UTCTime.Hour == 2 && f.UTCTime.Minute == 0 && std::lround(f.UTCTime.Second) == second;
  });
}

}  // namespace rectest
