// The command queue of the radio link: exactly one command outstanding,
// advanced by its reply or by its time-out on the dialog's 1-second timer.
#pragma once

#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

struct RadioCommandItem {
  int active = 0;         // 1 while the item is the one in progress
  int kind = -1;          // 2 = text command; -1 = no item
  CString command;        // the whole command with its CR LF
  CString expectedReply;  // leading text of the awaited reply
  int timeoutTicks = -1;  // timer ticks left for the reply; -1 = none running
  CString failureText;    // status line when the item times out

  void Reset() { *this = RadioCommandItem(); }
};

class CRadioCommandQueue {
 public:
  void Add(const RadioCommandItem& item) { items.push_back(item); }
  void RemoveAll() { items.clear(); }
  // Drops the item in progress and every pending one: nothing more is sent.
  void Abandon() {
    items.clear();
    current.Reset();
  }
  // Abandons the item in progress and sends the oldest pending one; FALSE
  // when nothing is pending.
  BOOL Next();
  // Sends the current item while the port is open.
  void Execute();
  // The 1-second tick: counts the current item's time down, and on its
  // time-out shows its failure text and moves on.
  void OnTick();
  bool IsBusy() const;

  std::vector<RadioCommandItem> items;
  RadioCommandItem current;
};
