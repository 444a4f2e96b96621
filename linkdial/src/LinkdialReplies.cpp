// The read and write sequences and the reply parser of the main dialog.
#include <cstring>
#include <string>

#include "LinkdialDlg.h"
#include "RadioProtocol.h"
#include "platform/CodePage.h"

namespace {

// A line is taken only when its CR lies within this many bytes; a buffer
// that has grown beyond the cap without such a line is dropped.
constexpr UINT kLineLimit = 1000;
constexpr UINT kBufferCap = 3000;

bool Contains(const CString& s, const char16_t* what) { return s.Find(what) >= 0; }

bool HeldTextContains(CByteBuffer& buffer, const char* what) {
  const std::string held(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferLen());
  return held.find(what) != std::string::npos;
}

}  // namespace

void CLinkdialDlg::AddItem(const CString& command, int ticks, const CString& failure) {
  RadioCommandItem item;
  item.kind = 2;
  item.command = command;
  item.expectedReply = u"\r\n";
  item.timeoutTicks = ticks;
  item.failureText = failure;
  m_queue.Add(item);
}

void CLinkdialDlg::QueueReadSequence() {
  m_queue.RemoveAll();
  AddItem(u"cfg_ch_n\r\n", 4, CString());
  AddItem(u"cfg_prtl\r\n", 4, CString());
  for (int ch = 1; ch <= 8; ++ch) {
    CString command;
    command.Format(u"cfg_ch_%d\r\n", ch);
    AddItem(command, 4, CString());
  }
  AddItem(u"cfg_firm\r\n", 8, CString());
  AddItem(u"cfg_hard\r\n", 6, CString());
  AddItem(u"cfg_sern\r\n", 6, CString());
  AddItem(u"cfg_sbau\r\n", 6, CString());
  m_buffer.ClearBuffer();
  m_queue.Next();
}

void CLinkdialDlg::QueueWriteSequence(const CString& protocolCommand, const CString& baudCode,
                                      const CString channels[8]) {
  AddItem(protocolCommand, 4, u"设置通讯协议失败！");
  Sleep(100);
  CString command;
  command.Format(u"cfg_ch_n %d\r\n", channelIndex + 1);
  AddItem(command, 4, u"设置当前通道失败！");
  command.Format(u"cfg_sbau %s\r\n", baudCode.GetString());
  AddItem(command, 4, u"设置波特率失败！");
  for (int i = 0; i < 8; ++i) {
    CString failure;
    failure.Format(u"设置通道%d频率失败！", i + 1);
    AddItem(channels[i], 4, failure);
  }
  m_queue.Next();
}

void CLinkdialDlg::ParseReplies(const BYTE* bytes, UINT count) {
  if (bytes && count > 0) m_buffer.Append(bytes, count);
  bool lineRead = false;
  while (m_buffer.GetBufferLen() > 0 && ParseOneLine(&lineRead)) {
  }
  if (lineRead) UpdateData(FALSE);
}

bool CLinkdialDlg::ParseOneLine(bool* lineRead) {
  if (m_buffer.GetAt(0) == 0) {
    m_port.WritePort(CString(u"control"));
    Sleep(100);
    m_buffer.ClearBuffer();
    return false;
  }
  // Fewer bytes than a framed line can be are kept for the next chunk: the
  // reader delivers at its own pace, and a reply may be cut anywhere.
  if (m_buffer.GetBufferLen() < 4) return false;
  // The sync pattern: CR LF CR while a command is in progress, CR LF while idle.
  const std::string pattern =
      (platform::ToMultiByte(m_queue.current.expectedReply.Left(3).GetString()) + "\r\n").substr(0, 3);
  if (std::memcmp(m_buffer.GetBuffer(), pattern.data(), pattern.size()) != 0 && !HeldTextContains(m_buffer, "start")) {
    m_buffer.Delete(1);
    return true;
  }
  // The leading CR, LF and NUL bytes go only together with the line behind
  // them, so that a line still incomplete keeps its framing for the next chunk.
  UINT lead = 0;
  const UINT held = m_buffer.GetBufferLen();
  while (lead < held) {
    const BYTE b = m_buffer.GetAt(static_cast<int>(lead));
    if (b != '\r' && b != '\n' && b != 0) break;
    ++lead;
  }
  int cr = -1;
  for (UINT i = lead; i < held && i - lead < kLineLimit; ++i) {
    if (m_buffer.GetAt(static_cast<int>(i)) == '\r') {
      cr = static_cast<int>(i);
      break;
    }
  }
  if (cr < 0) {
    if (held > kBufferCap) m_buffer.ClearBuffer();
    return false;
  }
  m_buffer.Delete(lead);
  const UINT taken = static_cast<UINT>(cr) - lead + 1;
  std::string raw(reinterpret_cast<const char*>(m_buffer.GetBuffer()), taken - 1);
  m_buffer.Delete(taken);
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  const CString line(platform::FromMultiByte(raw).c_str());
  *lineRead = true;
  const bool more = DispatchLine(line);
  UpdateData(FALSE);
  return more;
}

bool CLinkdialDlg::DispatchLine(const CString& line) {
  const CString command = m_queue.current.command;
  const bool ok = Contains(line, u"OK");
  if (Contains(line, u"start")) {
    m_port.WritePort(CString(u"control\r\n"));
    Sleep(100);
  } else if (Contains(line, u"into config")) {
    QueueReadSequence();
    return false;
  } else if (Contains(line, u"current channel")) {
    channelIndex = RadioCurrentChannel(line) - 1;
    m_queue.Next();
  } else if (Contains(command, u"cfg_prtl") && !ok) {
    const int index = RadioProtocolInReply(line);
    if (index >= 0) protocolIndex = index;
    m_queue.Next();
  } else if (Contains(command, u"cfg_firm")) {
    firmware = line;
    band = kRadioBand;
    power = kRadioPower;
    model = kRadioModel;
    m_queue.Next();
  } else if (Contains(command, u"cfg_hard")) {
    hardware = line;
    m_queue.Next();
  } else if (Contains(command, u"cfg_sern")) {
    serialNumber = line;
    m_queue.Next();
  } else if (Contains(command, u"cfg_sbau") && !ok) {
    radioBaud = line;
    MessageBox(u"读取完成", u"提示", MB_OK);
    GetDlgItem(1017)->EnableWindow(TRUE);
    m_queue.Next();
  } else if (Contains(command, u"cfg_ch") && !Contains(command, u"cfg_ch_n")) {
    if (ok) {
      CString status;
      status.Format(u"设置通道 %s 成功!", CString(command[7]).GetString());
      ShowStatus(status);
    } else {
      int n = 0;
      double f = 0;
      if (RadioChannelReply(line, &n, &f) && n >= 1 && n <= 8) channelFrequency[n - 1] = f;
    }
    m_queue.Next();
  } else if (ok) {
    CString status;
    if (Contains(command, u"cfg_prtl"))
      status.Format(u"设置通信协议 %s 成功!", RadioProtocolAckName(command[9]).GetString());
    else if (Contains(command, u"cfg_ch_n"))
      status.Format(u"设置当前通道 %s 成功!", CString(command[9]).GetString());
    else if (Contains(command, u"cfg_sbau"))
      status = u"设置波特率成功!";
    else
      return true;
    ShowStatus(status);
    m_queue.Next();
  }
  return true;
}
