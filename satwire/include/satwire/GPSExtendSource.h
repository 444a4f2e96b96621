// The correction sources that the controller itself runs (NTRIP, UDP,
// serial device): states and their texts, the one-second tick with its
// reconnection back-off, GGA upload and the reference station position.
//
// Source events reach the event window with the event message (1913):
// - network sources: wParam points to received bytes or a fixed 8-bit text,
//   lParam carries an ExtendSourceEvent record; the record's address is
//   passed negated (MakeExtendSourceEventParam) so that the event form can
//   never be taken for a byte count, and a count never for a record;
// - the serial source's port: wParam the bytes, lParam their count (>= 0).
// ExtendSourceEventFromParam tells the two forms apart.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"
#include "satwire/RTCM23Decoder.h"

struct ExtendSourceEvent {
  int kind;    // 1 connected, 2 connection failed, 3 data, 5 connection lost, 6 error
  int length;  // bytes at wParam for kind 3
};

// The lParam of an event report.
LPARAM MakeExtendSourceEventParam(const ExtendSourceEvent* event);
// The record an lParam carries, or null for the raw (bytes, count) form.
const ExtendSourceEvent* ExtendSourceEventFromParam(LPARAM lParam);
// Sends one event report synchronously; nothing for a null window.
LRESULT SendExtendSourceEvent(HWND window, UINT message, const void* data, int kind, int length);

enum ExtendSourceState {
  ExtendSource_Connecting = 1,
  ExtendSource_Connected = 2,
  ExtendSource_Disconnected = 3,
  ExtendSource_ConnectFailed = 4,
  ExtendSource_Receiving = 5,
  ExtendSource_Sending = 6,
  ExtendSource_ConnectionLost = 7,
  ExtendSource_LoggedIn = 8,
  ExtendSource_BadPassword = 9,
  ExtendSource_TableBegin = 10,
  ExtendSource_TableEnd = 11,
  ExtendSource_Reconnect = 12,
  ExtendSource_RTCM = 13,
  ExtendSource_Error = 14,
  ExtendSource_PortOpen = 21,
  ExtendSource_PortClosed = 22,
};

class CGPSExtendSource : public CObject {
 public:
  CGPSExtendSource();
  ~CGPSExtendSource() override;

  virtual int GetType();
  virtual int Start(int defer);
  virtual void Stop();
  virtual int IsStart();
  virtual int IsConnected();
  virtual int IsLogIn();
  virtual int SendString(CString text);
  virtual int SendByte(BYTE* data, int length);
  virtual int Process_RevData(UINT_PTR wParam, LPARAM lParam);
  virtual void Process_OnTimer();
  virtual CString GetState();
  virtual int SendGGA();

  void SetMessagePar(HWND window, int message);
  void SetExtendSource(GPS_Difference_ExtendSource settings);
  GPS_Difference_ExtendSource GetExtendSource() const { return m_ExtendSource; }
  void SetGGA(CString sentence) { m_strGGA = sentence; }
  int GetReConnectInterval() const;
  int GetBaseCoordinate(XYZCoord& out) const;
  void SetMountPointMode(int on) { m_nMountPointMode = on; }
  int GetMountPointMode() const { return m_nMountPointMode; }
  int GetStateNumber() const { return m_nState; }
  int GetReconnectAttempts() const { return m_nReconnectCount; }
  // The last RTCM 2.3 frame's message type, for status displays.
  int GetRTCMType() const { return m_Decoder.m_nMessageType; }

 protected:
  virtual int OpenConnect();
  virtual void CloseConnect();
  virtual int LogIn();
  // The shared event handling of the network sources; Process_Data is the
  // source's own handling of received bytes (kind 3).
  int HandleNetworkEvent(UINT_PTR wParam, LPARAM lParam);
  virtual int Process_Data(char* data, int length);
  // Feeds bytes to the decoder; state 13 for every completed frame. True when
  // at least one frame was completed.
  bool FeedDecoder(const BYTE* data, int length);
  // The tick: withGGA is the NTRIP form; reconnectState the state set before
  // an attempt (1, or 22 for the serial source).
  void Tick(bool withGGA, int reconnectState);

  HWND m_hWnd;
  int m_nMessage;
  int m_nStart;
  CString m_strBuffer;
  int m_nState;
  CRTCM23Decoder m_Decoder;
  CString m_strGGA;
  int m_nGGATick;
  int m_nReconnectWait;
  int m_nIdle;
  int m_nReconnectCount;
  GPS_Difference_ExtendSource m_ExtendSource;
  int m_nMountPointMode;
};

// The public address whose destination network the sources bring up.
extern const char16_t* const kExtendSourceProbeUrl;
