// The receiver side of creating and opening a project: where the receiver
// stores live, the device-wide connection taken over by a new project, and
// connecting the stored receiver. The frame calls these after the project
// itself is created or opened.
#pragma once

class CMainFrame;

void ReceiverOnProjectCreated(CMainFrame& frame);
void ReceiverOnProjectOpened(CMainFrame& frame);
