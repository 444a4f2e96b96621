// The laser range finder on a serial cable or a Bluetooth virtual port: its
// reading record, and the device object that owns the port and the sentence
// parser of the chosen instrument type.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "record/LaserRangerConfig.h"
#include "satwire/CESerialPort.h"

class CLaserRangerParser;

// One reading record, copied by value; metres and degrees. A sentence
// updates only its own fields, the others keep earlier values.
struct LaserRangerData {
  int IdValid = 0;  // an identification sentence was parsed
  CString IdType;
  CString IdVersion;
  int HvValid = 0;  // a horizontal-vector sentence was parsed
  int HvReserved = 0;
  double HorizontalDistance = 0.0;
  double Azimuth = 0.0;
  double Inclination = 0.0;
  double SlopeDistance = 0.0;
  int HtValid = 0;  // a height sentence was parsed
  int HtReserved = 0;
  double Height = 0.0;
};

// The sentence kinds a parser reports.
enum LaserSentenceKind { LASER_SENTENCE_ID = 1, LASER_SENTENCE_HV = 2, LASER_SENTENCE_HT = 3 };

class CLaserRanger : public CObject {
 public:
  CLaserRanger();
  ~CLaserRanger() override;
  CLaserRanger(const CLaserRanger&) = delete;
  CLaserRanger& operator=(const CLaserRanger&) = delete;

  // Where the port's read thread sends its bytes (synchronously).
  void SetMessagePar(HWND window, UINT message);
  // Stores the settings and replaces the parser (none when unused or of an
  // unknown type); never opens or closes the port.
  void SetConfig(LaserRangerPar par);
  LaserRangerPar GetConfig() const { return m_Par; }
  // Opens the port of the settings (Bluetooth at 57600, cable at its baud,
  // 8N1). FALSE when it is already open (left open), when it cannot be
  // opened, and when unused (an open port is then closed).
  BOOL Open();
  BOOL IsOpen() const;
  void Close();
  // The port and baud an Open tries: for Bluetooth its port at 57600.
  void GetLink(int& port, int& baud) const;

  BOOL ParseData(const BYTE* bytes, long count);
  BOOL HasSentence(int kind) const;
  LaserRangerData GetMeasurement() const;
  // Null when unused.
  const CLaserRangerParser* GetParser() const { return m_pParser.get(); }

 private:
  CCESerialPort m_Port;
  LaserRangerPar m_Par;
  std::unique_ptr<CLaserRangerParser> m_pParser;
};
