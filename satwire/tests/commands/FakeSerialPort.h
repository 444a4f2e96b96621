// A receiver port that records every write and rate change instead of
// touching a device.
#pragma once

#include <string>
#include <vector>

#include "satwire/GPSCommand.h"
#include "satwire/ReceiverPort.h"

class FakeSerialPort : public IReceiverPort {
 public:
  struct Write {
    int rate;
    std::string bytes;
    long long atMs;  // the virtual clock when the write happened
  };

  int open = 1;
  int rate = 57600;
  int failWrites = 0;
  std::vector<Write> writes;
  std::vector<int> rateChanges;
  Config_SerialPort opened{1, 57600};
  long long clockMs = 0;

  // A sleeper for the command set that advances this port's clock.
  CommandSleeper Sleeper() {
    return [this](DWORD ms) { clockMs += ms; };
  }

  int IsOpen() const override { return open; }
  int WritePort(const CString& line) override {
    if (!open) return 0;
    CString text = line;
    text.Trim();
    if (text.IsEmpty()) return 0;
    return Record(text.ToAnsi() + "\r\n");
  }
  int WritePort(const BYTE* data, int length) override {
    if (!open) return 0;
    return Record(std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
  }
  int SendHexCmdBySpace(const CString& hex) override {
    if (!open) return 0;
    std::string bytes;
    std::string t = hex.ToAnsi();
    for (size_t i = 0; i + 1 < t.size() && bytes.size() < 128;) {
      if (t[i] == ' ') {
        ++i;
        continue;
      }
      bytes.push_back(static_cast<char>(std::stoi(t.substr(i, 2), nullptr, 16)));
      i += 2;
    }
    if (bytes.empty()) return 0;
    return Record(bytes);
  }
  int SetBaud(int baud) override {
    if (!open) return 0;
    rate = baud;
    rateChanges.push_back(baud);
    return 1;
  }
  Config_SerialPort GetCOMPar() const override { return opened; }

  // Every write as text lines, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& w : writes) out.push_back(w.bytes);
    return out;
  }

 private:
  int Record(const std::string& bytes) {
    if (failWrites) return 0;
    writes.push_back({rate, bytes, clockMs});
    return 1;
  }
};
