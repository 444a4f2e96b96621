// The camera's capture graph on GStreamer: the camera source (the first
// V4L2 camera, or the element description in SUITE_CAMERA_SOURCE) scaled to
// 800 x 600 frames; the preview takes the latest frame, a still is that
// frame encoded by jpegenc into a file. The picture values are the settings'
// item indices and reach the driver through ICameraControls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx.h"
#include "record/CameraControls.h"

typedef struct _GstElement GstElement;
typedef struct _GstSample GstSample;

class CCameraCapture {
 public:
  CCameraCapture();
  ~CCameraCapture();
  CCameraCapture(const CCameraCapture&) = delete;
  CCameraCapture& operator=(const CCameraCapture&) = delete;

  // Builds and runs the graph; FALSE without a camera or when the source
  // cannot run (what was built stays for FreeDShow).
  BOOL InitDShow(HWND owner);
  void FreeDShow();
  // Takes one still into the file (a device or host path): TRUE only when a
  // non-empty JPEG is there afterwards.
  BOOL SnapPicture(CString path);
  // 0 on success; pin 0 capture, 1 still, 2 preview (one stream here).
  int SetCameraResolution(int pin, int width, int height);
  BOOL Set_VideoProcAmp(int property, long value, long flags);
  BOOL Set_CameraControl(int property, long value, long flags);
  // Sharpness, exposure, contrast, brightness, saturation, white balance,
  // stopping at the first refusal (written to the debug output only).
  BOOL ApplyPictureSettings();
  // The camera's name (at most 260 characters) into name, which holds 261.
  static BOOL FindCameraDeviceName(TCHAR* name);

  // The latest frame as 32-bit BGRx rows; FALSE while none has arrived.
  BOOL GetPreviewFrame(std::vector<BYTE>& pixels, int& width, int& height);
  BOOL IsBuilt() const { return m_pGraph != nullptr; }
  // Replaces the driver controls (tests record the calls).
  void SetControls(std::unique_ptr<ICameraControls> controls);

  // The waits of SnapPicture and InitDShow, and the shutter sound; tests
  // make the waits return at once.
  std::function<void(int ms)> m_Sleep;
  std::function<void()> m_PlayShutter;

  int Brightness = 3;
  int Contrast = 3;
  int Saturation = 2;
  int Sharpness = 0;
  int WhiteBalance = 0;
  int Exposure = 3;
  BYTE Flash = 0;

 private:
  // Takes a newer frame when one is waiting.
  void TakeLatestFrame(int timeoutMs);
  static BOOL EncodeJpeg(GstSample* frame, const std::string& hostPath);

  GstElement* m_pGraph = nullptr;
  GstElement* m_pFrames = nullptr;  // the frames' sink
  GstElement* m_pStillCaps = nullptr;
  GstSample* m_pFrame = nullptr;    // the latest frame
  std::unique_ptr<ICameraControls> m_pControls;
  bool m_bOwnControls = true;
};
