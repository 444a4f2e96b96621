/*
 * Ties a serial port to a sentence parser for a laser range finder. SetConfig stores the settings
 * and makes the parser for the instrument type. Open opens the port those settings name. The
 * caller passes received bytes to ParseData, and readings come back through HasSentence and
 * GetMeasurement; with no parser these give FALSE and an empty record.
 */
#include "record/LaserRanger.h"

#include "record/LaserRangerParser.h"

namespace {
// Bluetooth links always use this baud; the serial record's baud is not read for them.
constexpr int kBluetoothBaud = 57600;
constexpr int kLinkBluetooth = 1;
}  // namespace

CLaserRanger::CLaserRanger() = default;

CLaserRanger::~CLaserRanger() { Close(); }

void CLaserRanger::SetMessagePar(HWND window, UINT message) { m_Port.SetMessagePar(window, static_cast<int>(message)); }

void CLaserRanger::SetConfig(LaserRangerPar par) {
  m_Par = par;
  // The old parser is dropped first, so an unused setting leaves none rather than a stale one.
  m_pParser.reset();
  if (m_Par.IsUse == 1) m_pParser = CLaserRangerParser::Create(m_Par.InstrumentType);
}

void CLaserRanger::GetLink(int& port, int& baud) const {
  const Config_Communicate& c = m_Par.CommunicatePar;
  if (c.Type == kLinkBluetooth) {
    port = c.Bluetooth.Port;
    baud = kBluetoothBaud;
  } else {
    port = c.SerialPort.Port;
    baud = c.SerialPort.Baud;
  }
}

BOOL CLaserRanger::Open() {
  if (m_Par.IsUse != 1) {
    Close();
    return FALSE;
  }
  if (IsOpen()) return FALSE;
  int port = 0, baud = 0;
  GetLink(port, baud);
  // A negative port or a baud of zero or less is refused without trying to open.
  if (port < 0 || baud <= 0) return FALSE;
  return m_Port.OpenPort(static_cast<UINT>(port), static_cast<UINT>(baud), NOPARITY, 8, ONESTOPBIT) ? TRUE : FALSE;
}

BOOL CLaserRanger::IsOpen() const { return m_Port.IsOpen() ? TRUE : FALSE; }

void CLaserRanger::Close() {
  if (m_Port.IsOpen()) m_Port.ClosePort();
}

BOOL CLaserRanger::ParseData(const BYTE* bytes, long count) {
  if (!m_pParser) return FALSE;
  // The count is narrowed to int for the parser.
  return m_pParser->ParseData(bytes, static_cast<int>(count));
}

BOOL CLaserRanger::HasSentence(int kind) const { return m_pParser ? m_pParser->HasSentence(kind) : FALSE; }

LaserRangerData CLaserRanger::GetMeasurement() const { return m_pParser ? m_pParser->GetData() : LaserRangerData(); }
