/*
 * Shared receive loop for the $BIN-framed parsers. Process appends the bytes to m_Queue and steps
 * BinNextMessage until it needs more data. Each checked block goes to the subclass's OnMessage,
 * and its id is recorded in m_Ids. A $>JI reply fills m_Info through GetInfo and is recorded as id
 * 100. Process clears m_Ids at its start, so IsHaving and GetEpochCount describe only the latest
 * call.
 */
#include "satwire/GPSParse_BinBase.h"

#include <cstring>

#include "parsers/BinFrame.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

CGPSParse_BinBase::CGPSParse_BinBase(bool (*accept)(unsigned id)) : m_Accept(accept) {
  std::memset(m_Block, 0, sizeof(m_Block));
}

CGPSParse_BinBase::~CGPSParse_BinBase() = default;

int CGPSParse_BinBase::Process(const BYTE* data, int count) {
  m_Ids.RemoveAll();
  if (data && count > 0) m_Queue.Append(data, static_cast<UINT>(count));
  BinMessage msg;
  for (;;) {
    BinStep step = BinNextMessage(m_Queue, m_Accept, m_Block, msg);
    if (step == BinStep::NeedMore) break;
    if (step == BinStep::Dropped) continue;  // a failed checksum sets no flag and reports nothing
    if (step == BinStep::Reply || step == BinStep::ReplyIncomplete) {
      GetInfo(msg.reply);
      m_Ids.Add(100);
      // A partial reply stops the loop with its bytes still queued, so the next call reads the
      // whole reply again from its start.
      if (step == BinStep::ReplyIncomplete) break;
      continue;
    }
    OnMessage(msg.id, msg.length);
    m_Ids.Add(static_cast<int>(msg.id));
  }
  return m_Ids.GetSize() > 0 ? 1 : 0;
}

int CGPSParse_BinBase::IsHaving(int id) {
  for (int v : m_Ids)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_BinBase::IsHavingPosData() { return IsHaving(1); }

int CGPSParse_BinBase::GetEpochCount() {
  int n = 0;
  for (int v : m_Ids)
    if (v == 96) ++n;
  return n;
}

int CGPSParse_BinBase::Get1Num(unsigned char value) {
  int n = 0;
  // Counts the set bits: 0x0B gives 3.
  for (; value; value >>= 1) n += value & 1;
  return n;
}

// GPS time as the receiver counts it: no half-second offset.
int CGPSParse_BinBase::GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  return GpsDateTime(week, seconds, date, time);
}

int CGPSParse_BinBase::GetInfo(CString reply) {
  std::vector<CString> f = CutFields(reply, 8);
  // The seven fields after the reply's header go to m_Info[0] to m_Info[6].
  for (int i = 0; i < 7; ++i) m_Info[i] = f[static_cast<size_t>(i + 1)];
  return 1;
}
