/*
 * Fills the receiver link context from the main frame and reads, through it, what the dialogs
 * need. That covers the Norvo command object, the serial and radio model from the manager's reply
 * parser, the source-table cache path and the value in a reply line. RunCommandSequence starts the
 * manager's command run under a modal progress dialog.
 */
#include "datalink/ReceiverLinkContext.h"

#include "common/ProgressDlg.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"
#include "shell/MainFrame.h"

ReceiverLinkContext FrameReceiverLinkContext() {
  ReceiverLinkContext c;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return c;
  c.manage = &frame->m_GPSManage;
  c.config = &frame->m_GPSConfig;
  c.receiverDataWindow = &frame->m_hWndReceiverData;
  c.programFolder = frame->m_strProgramFolder;
  c.position = &frame->m_CurrentPosition;
  return c;
}

CGPSCommand_Norvo* NorvoCommand(const ReceiverLinkContext& context) {
  if (!context.manage || !context.config) return nullptr;
  // Only instrument type 0 gets the object; the dynamic_cast gives null as well when the manager's
  // command is of another class.
  if (context.config->GetGPSParameter().InstrumentType != 0) return nullptr;
  return dynamic_cast<CGPSCommand_Norvo*>(context.manage->GetGPSCommand());
}

CString ReceiverSerial(const ReceiverLinkContext& context) {
  return context.manage ? context.manage->m_ReplyParser.deviceInfo.serial : CString();
}

CString RadioModel(const ReceiverLinkContext& context) {
  return context.manage ? context.manage->m_ReplyParser.deviceInfo.radio.model : CString();
}

CString SourceTableCachePath(const ReceiverLinkContext& context) {
  CString folder = context.programFolder;
  // Example: "C:\App" becomes "C:\App\sourcetable.dat"; an empty folder gives the bare file name.
  if (!folder.IsEmpty() && folder.Right(1) != _T("\\")) folder += _T("\\");
  return folder + _T("sourcetable.dat");
}

void SetReceiverDataWindow(const ReceiverLinkContext& context, HWND window) {
  if (context.receiverDataWindow) *context.receiverDataWindow = window;
}

INT_PTR RunCommandSequence(const ReceiverLinkContext& context, const CString& title, BOOL closeWhenDone,
                           CWnd* parent) {
  // context.manage must be non-null. The run starts before the dialog opens, and any result but
  // IDOK stops it.
  CProgressDlg progress(parent);
  progress.m_bCloseWhenDone = closeWhenDone;
  context.manage->Cmd_Start(title);
  const INT_PTR result = progress.DoModal();
  if (result != IDOK) context.manage->Cmd_Stop();
  return result;
}

// Takes the text after the fourth comma up to a '*' or the next comma: "@GNSS,GET,KEY,OK,5*7A"
// gives "5". Fewer than four commas give an empty string.
CString ReplyValueText(const CString& line) {
  int at = 0;
  for (int commas = 0; commas < 4; ++commas) {
    at = line.Find(_T(','), at);
    if (at < 0) return CString();
    ++at;
  }
  CString value = line.Mid(at);
  const int star = value.Find(_T('*'));
  if (star >= 0) value = value.Left(star);
  const int comma = value.Find(_T(','));
  if (comma >= 0) value = value.Left(comma);
  return value;
}

// Gives 0 when the value is empty or does not begin with digits.
int ReplyCode(const CString& line) { return _ttoi(ReplyValueText(line)); }
