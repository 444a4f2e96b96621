// What a receiver command set needs of the receiver's serial port. The
// serial port class implements it; tests put a recording port in its place.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class IReceiverPort {
 public:
  virtual ~IReceiverPort() = default;
  // Nonzero while the port is open.
  virtual int IsOpen() const = 0;
  // Trims the text, appends CR LF, narrows it to the ANSI code page and
  // writes it at once; 0 on a closed port, an empty text or a failed write.
  virtual int WritePort(const CString& text) = 0;
  // One synchronous write of the bytes; 0 on a closed port or a failed write.
  virtual int WritePort(const BYTE* data, int length) = 0;
  // Writes the bytes spelled by blank-separated hexadecimal pairs.
  virtual int SendHexCmdBySpace(const CString& hexText) = 0;
  // Changes the line rate of the open port; the stored settings keep the
  // rate the port was opened with.
  virtual int SetBaud(int baud) = 0;
  virtual Config_SerialPort GetCOMPar() const = 0;
};
