// What the receiver's own data-link dialogs reach of the main frame: the
// receiver manager (command set, reply parser, port), the receiver store with
// the stored working mode, the frame's slot of the window that hears the
// receiver's bytes (1912), the program folder beside which the source-table
// cache lies, and the frame's current position. The frame's own comes from
// FrameReceiverLinkContext(); tests build one of their own.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CGPSManage;
class CGPSConfig;
class CGPSCommand_Norvo;
class CGPSPositionData;

struct ReceiverLinkContext {
  CGPSManage* manage = nullptr;
  CGPSConfig* config = nullptr;
  HWND* receiverDataWindow = nullptr;  // CMainFrame::m_hWndReceiverData
  CString programFolder;
  const CGPSPositionData* position = nullptr;  // CMainFrame::m_CurrentPosition
};

ReceiverLinkContext FrameReceiverLinkContext();

// The command set of the maker's own receivers, when the stored receiver
// type is 0 and the manager has one; null otherwise.
CGPSCommand_Norvo* NorvoCommand(const ReceiverLinkContext& context);
// The connected receiver's serial number as the manager keeps it.
CString ReceiverSerial(const ReceiverLinkContext& context);
// The receiver's radio module model text ("" before it reported one).
CString RadioModel(const ReceiverLinkContext& context);
// The source-table cache "\sourcetable.dat" in the program folder.
CString SourceTableCachePath(const ReceiverLinkContext& context);
// Registers (or with null clears) the window that hears the receiver's bytes.
void SetReceiverDataWindow(const ReceiverLinkContext& context, HWND window);

// Runs a command sequence already queued under the progress dialog: starts
// it with the title, stops it unless the dialog ends with IDOK. With
// closeWhenDone FALSE the dialog stays open at the end until the user
// closes it. Returns the dialog's result.
INT_PTR RunCommandSequence(const ReceiverLinkContext& context, const CString& title, BOOL closeWhenDone,
                           CWnd* parent);

// The value of a receiver reply: its fifth comma-separated field up to the
// "*" of the checksum ("@GNSS,GET,NETWORK.STATUS,OK,0431*5A" gives "0431").
CString ReplyValueText(const CString& line);
// That value as a C-runtime decimal number.
int ReplyCode(const CString& line);
