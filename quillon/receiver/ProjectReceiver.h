// The receiver side of creating and opening a project: where the receiver
// stores live, the device-wide connection taken over by a new project, the
// range finder reopened on the project's settings, and connecting the stored
// receiver. The frame calls each at its place among the project's steps.
#pragma once

class CMainFrame;

// A new project: the stores pointed at its folders, the device-wide
// connection and working mode taken over, the range finder reopened.
void ReceiverOnProjectCreated(CMainFrame& frame);
// Then, later in the creation: a silent receiver is closed, a live one of the
// maker's own reads its configuration, none at all asks for a connection.
void ReceiverLinkOnProjectCreated(CMainFrame& frame);
// An opened project: the receiver closed (the caller does that first), the
// stores loaded from its folders, the range finder reopened.
void ReceiverOnProjectOpened(CMainFrame& frame);
// Then, later in the opening: the stored receiver connected and its working
// mode set.
void ReceiverLinkOnProjectOpened(CMainFrame& frame);
