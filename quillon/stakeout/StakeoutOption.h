// The option block of a stakeout task, exchanged whole between the tasks and
// their option dialogs.
#pragma once

struct Stakeout_Option {
  double PromptRange = 1.0;        // inner prompt circle (m); the circles are 1, 2 and 3 times it
  int ShowTrack = 1;               // record and draw the track
  int ShowInfo = 1;                // target labels: 0 none, 1 name, 2 code
  int MileagePromptStep = 50;      // m between mileage prompts of the line and road tasks
  double MileagePromptRang = 5.0;  // m after each step within which they prompt
};
