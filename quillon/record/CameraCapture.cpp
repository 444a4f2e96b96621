/*
 * Drives a camera through a GStreamer pipeline: a source, conversion and scaling, a caps filter
 * that fixes frame size and format, and an app sink that holds only the newest frame. InitDShow
 * builds and starts the pipeline and must come first. GetPreviewFrame and SnapPicture both pull
 * from the sink into the shared m_pFrame. SnapPicture encodes that frame to JPEG in a separate
 * short pipeline, then pauses the graph and sends the picture settings through the controls
 * object. FreeDShow releases everything and leaves every pointer null, so it may run again.
 */
#include "record/CameraCapture.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/CapturePropertyBag.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "platform/DevicePath.h"
#include "platform/Thread.h"

namespace {

constexpr int kStillWidth = 800;
constexpr int kStillHeight = 600;
constexpr int kMaxNameLength = 260;
constexpr GstClockTime kStartTimeout = 10 * GST_SECOND;
constexpr int kFrameWaitMs = 3000;

bool GstReady() {
  // gst_init_check runs once, on first use; its result is cached, so a failed init is not tried
  // again.
  static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
  return ready;
}

void DebugOut(const char* text) {
  // Diagnostics print only when SUITE_CAMERA_DEBUG is set, to any value, even an empty one.
  if (std::getenv("SUITE_CAMERA_DEBUG")) std::fprintf(stderr, "%s\n", text);
}

// The first V4L2 camera the device monitor reports, as its device path.
std::string FirstV4l2Camera() {
  std::string path;
  GstDeviceMonitor* monitor = gst_device_monitor_new();
  gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
  if (gst_device_monitor_start(monitor)) {
    GList* devices = gst_device_monitor_get_devices(monitor);
    // The loop ends at the first device that has a path and whose API is v4l2 or unreported.
    for (GList* d = devices; d && path.empty(); d = d->next) {
      GstStructure* props = gst_device_get_properties(GST_DEVICE(d->data));
      if (!props) continue;
      const gchar* api = gst_structure_get_string(props, "device.api");
      const gchar* p = gst_structure_get_string(props, "device.path");
      // When device.path is absent, the api.v4l2.path property is tried instead.
      if (!p) p = gst_structure_get_string(props, "api.v4l2.path");
      if (p && (!api || std::string(api) == "v4l2")) path = p;
      gst_structure_free(props);
    }
    // The list and each device reference are freed here, matching the transfer of
    // gst_device_monitor_get_devices.
    g_list_free_full(devices, gst_object_unref);
    gst_device_monitor_stop(monitor);
  }
  gst_object_unref(monitor);
  return path;
}

// A device path becomes the V4L2 source of that device; anything else is an
// element description already.
std::string SourceDescription(const std::string& name) {
  // For example, "/dev/video0" becomes "v4l2src name=camsrc device=/dev/video0". The name camsrc
  // lets InitDShow read the device back later.
  return !name.empty() && name[0] == '/' ? "v4l2src name=camsrc device=" + name : name;
}

bool IsJpegFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  unsigned char head[3] = {};
  in.read(reinterpret_cast<char*>(head), 3);
  // A JPEG file begins FF D8 FF; reading fewer than three bytes fails the test.
  return in.gcount() == 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

}  // namespace

CCameraCapture::CCameraCapture()
    : m_Sleep([](int ms) { ::Sleep(static_cast<DWORD>(ms)); }),
      m_PlayShutter([] { CVoicePrompt().Play(0, SND_ASYNC); }) {}

CCameraCapture::~CCameraCapture() { FreeDShow(); }

void CCameraCapture::SetControls(std::unique_ptr<ICameraControls> controls) {
  // With m_bOwnControls cleared, InitDShow no longer replaces these controls and FreeDShow no
  // longer releases them.
  m_pControls = std::move(controls);
  m_bOwnControls = false;
}

BOOL CCameraCapture::FindCameraDeviceName(TCHAR* name) {
  if (!name) return FALSE;
  name[0] = 0;
  std::string found;
  // A non-empty SUITE_CAMERA_SOURCE takes precedence over device discovery and needs no GStreamer
  // init here.
  if (const char* source = std::getenv("SUITE_CAMERA_SOURCE"); source && *source)
    found = source;
  else if (GstReady())
    found = FirstV4l2Camera();
  if (found.empty()) return FALSE;
  const CString text = CString::FromUtf8(found);
  // Longer names are cut to kMaxNameLength characters, so name needs kMaxNameLength + 1 slots to
  // hold the terminator.
  const int n = std::min(text.GetLength(), kMaxNameLength);
  for (int i = 0; i < n; ++i) name[i] = text[i];
  name[n] = 0;
  return TRUE;
}

BOOL CCameraCapture::InitDShow(HWND) {
  // Rebuilding starts from nothing: any earlier graph and frame are released first.
  FreeDShow();
  if (!GstReady()) return FALSE;
  TCHAR device[kMaxNameLength + 1];
  if (!FindCameraDeviceName(device)) return FALSE;

  // The device name travels to the source through the property bag.
  auto* bag = new CCapturePropertyBag;
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(device);
  bag->Write(u"VCapName", &value);
  VariantClear(&value);
  VARIANT loaded;
  VariantInit(&loaded);
  const HRESULT read = bag->Read(u"VCapName", &loaded, nullptr);
  bag->Release();
  // A failed read, or a value that is not a string, ends the setup before any graph is built.
  if (FAILED(read) || loaded.vt != VT_BSTR || !loaded.bstrVal) {
    VariantClear(&loaded);
    return FALSE;
  }
  const std::string name = CString(loaded.bstrVal).ToUtf8();
  VariantClear(&loaded);

  // With max-buffers=1 and drop=true, the sink keeps only the newest frame, so a pull returns the
  // current picture rather than a backlog.
  const std::string description = SourceDescription(name) +
                                  " ! videoconvert ! videoscale ! capsfilter name=stillcaps"
                                  " ! appsink name=frames max-buffers=1 drop=true sync=true";
  GError* error = nullptr;
  m_pGraph = gst_parse_launch(description.c_str(), &error);
  // gst_parse_launch may report an error and still return a graph; only a null graph ends the
  // setup.
  if (error) {
    DebugOut(error->message);
    g_error_free(error);
  }
  if (!m_pGraph) return FALSE;
  m_pFrames = gst_bin_get_by_name(GST_BIN(m_pGraph), "frames");
  m_pStillCaps = gst_bin_get_by_name(GST_BIN(m_pGraph), "stillcaps");
  // Both named elements are required; on failure the graph stays for FreeDShow to release.
  if (!m_pFrames || !m_pStillCaps) return FALSE;
  if (m_bOwnControls) {
    std::string path;
    // Only a device-path source has camsrc. With an element description the path stays empty, and
    // the controls refuse everything.
    if (GstElement* source = gst_bin_get_by_name(GST_BIN(m_pGraph), "camsrc")) {
      gchar* p = nullptr;
      g_object_get(source, "device", &p, nullptr);
      if (p) path = p;
      g_free(p);
      gst_object_unref(source);
    }
    m_pControls = std::make_unique<CV4L2CameraControls>(path);
  }
  // The caps are set before PLAYING so that negotiation already sees 800 x 600.
  if (SetCameraResolution(1, kStillWidth, kStillHeight) != 0) return FALSE;
  if (gst_element_set_state(m_pGraph, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return FALSE;
  // Waits up to kStartTimeout for the state change. Only an outright failure is refused, so an
  // ASYNC result at the timeout still passes.
  if (gst_element_get_state(m_pGraph, nullptr, nullptr, kStartTimeout) == GST_STATE_CHANGE_FAILURE) return FALSE;
  // The one-second settle goes through m_Sleep, so tests can skip it.
  m_Sleep(1000);
  return TRUE;
}

void CCameraCapture::FreeDShow() {
  // The held frame goes first. The graph is then brought to NULL before its elements are
  // unreferenced.
  if (m_pFrame) gst_sample_unref(m_pFrame);
  m_pFrame = nullptr;
  if (m_pGraph) gst_element_set_state(m_pGraph, GST_STATE_NULL);
  if (m_pFrames) gst_object_unref(m_pFrames);
  if (m_pStillCaps) gst_object_unref(m_pStillCaps);
  if (m_pGraph) gst_object_unref(m_pGraph);
  m_pFrames = m_pStillCaps = m_pGraph = nullptr;
  // Injected controls survive; the graph's own V4L2 controls are dropped with it.
  if (m_bOwnControls) m_pControls.reset();
}

int CCameraCapture::SetCameraResolution(int pin, int width, int height) {
  // Returns -1 before InitDShow has found the caps filter, or for a pin outside 0-2 or a size that
  // is not positive; beyond this check the pin has no effect.
  if (!m_pStillCaps || pin < 0 || pin > 2 || width <= 0 || height <= 0) return -1;
  // Scaled here when the source does not offer the size itself.
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, width,
                                      "height", G_TYPE_INT, height, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
                                      nullptr);
  g_object_set(m_pStillCaps, "caps", caps, nullptr);
  gst_caps_unref(caps);
  return 0;
}

void CCameraCapture::TakeLatestFrame(int timeoutMs) {
  if (!m_pFrames) return;
  // With timeout 0 this only takes a frame that is already waiting. A null result keeps the
  // previous frame.
  GstSample* s = gst_app_sink_try_pull_sample(GST_APP_SINK(m_pFrames), static_cast<GstClockTime>(timeoutMs) * GST_MSECOND);
  if (!s) return;
  if (m_pFrame) gst_sample_unref(m_pFrame);
  m_pFrame = s;
}

BOOL CCameraCapture::GetPreviewFrame(std::vector<BYTE>& pixels, int& width, int& height) {
  TakeLatestFrame(0);
  if (!m_pFrame) return FALSE;
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, gst_sample_get_caps(m_pFrame))) return FALSE;
  GstBuffer* buffer = gst_sample_get_buffer(m_pFrame);
  GstMapInfo map;
  if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return FALSE;
  width = GST_VIDEO_INFO_WIDTH(&info);
  height = GST_VIDEO_INFO_HEIGHT(&info);
  const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
  // BGRx uses four bytes per pixel. Rows are copied one at a time because the stride may be wider
  // than width * 4.
  pixels.resize(static_cast<size_t>(width) * height * 4);
  // Copying stops at the first row that would read past the mapped buffer; the remaining rows keep
  // whatever pixels already held.
  for (int y = 0; y < height && static_cast<size_t>((y + 1) * stride) <= map.size; ++y)
    std::copy_n(map.data + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 4,
                pixels.data() + static_cast<size_t>(y) * width * 4);
  gst_buffer_unmap(buffer, &map);
  return TRUE;
}

BOOL CCameraCapture::EncodeJpeg(GstSample* frame, const std::string& hostPath) {
  GError* error = nullptr;
  GstElement* encoder =
      gst_parse_launch("appsrc name=src format=time ! videoconvert ! jpegenc ! filesink name=sink", &error);
  if (error) g_error_free(error);
  if (!encoder) return FALSE;
  GstElement* src = gst_bin_get_by_name(GST_BIN(encoder), "src");
  GstElement* sink = gst_bin_get_by_name(GST_BIN(encoder), "sink");
  g_object_set(sink, "location", hostPath.c_str(), nullptr);
  // The encoder's source takes the frame's own caps, so no size or format is negotiated again.
  g_object_set(src, "caps", gst_sample_get_caps(frame), nullptr);
  BOOL ok = gst_element_set_state(encoder, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
  if (ok) {
    GstBuffer* copy = gst_buffer_copy(gst_sample_get_buffer(frame));
    // The single buffer gets timestamp 0 in the format=time stream.
    GST_BUFFER_PTS(copy) = 0;
    ok = gst_app_src_push_buffer(GST_APP_SRC(src), copy) == GST_FLOW_OK &&
         gst_app_src_end_of_stream(GST_APP_SRC(src)) == GST_FLOW_OK;
  }
  if (ok) {
    GstBus* bus = gst_element_get_bus(encoder);
    // Waits up to ten seconds for end of stream, which comes once the file sink has finished
    // writing. An error message or a timeout means failure.
    GstMessage* m = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m) gst_message_unref(m);
    gst_object_unref(bus);
  }
  // Every path after creation tears the encoder down here.
  gst_element_set_state(encoder, GST_STATE_NULL);
  gst_object_unref(src);
  gst_object_unref(sink);
  gst_object_unref(encoder);
  return ok;
}

BOOL CCameraCapture::SnapPicture(CString path) {
  if (!m_pGraph || !m_pFrames) return FALSE;
  // Waits up to kFrameWaitMs for a fresh frame and falls back to the held one if none arrives.
  TakeLatestFrame(kFrameWaitMs);
  const std::filesystem::path host = platform::MapDevicePath(path.GetString());
  // Without any frame no file is written, but the waits, the pause and the settings below still
  // run.
  const BOOL triggered = m_pFrame && EncodeJpeg(m_pFrame, host.string());
  m_Sleep(800);
  if (m_PlayShutter) m_PlayShutter();
  for (int i = 0; i < 5; ++i) m_Sleep(110);
  m_Sleep(1500);
  gst_element_set_state(m_pGraph, GST_STATE_PAUSED);
  m_Sleep(100);
  // The picture settings go to the driver after every still, once the graph is paused; their
  // outcome does not change the result.
  ApplyPictureSettings();
  std::error_code e;
  // Success needs the encoder's EOS, a readable non-zero file size and the JPEG signature.
  // file_size reports errors through e instead of throwing.
  return triggered && std::filesystem::file_size(host, e) > 0 && !e && IsJpegFile(host);
}

BOOL CCameraCapture::Set_VideoProcAmp(int property, long value, long flags) {
  return m_pControls && m_pControls->SetVideoProcAmp(property, value, flags);
}

BOOL CCameraCapture::Set_CameraControl(int property, long value, long flags) {
  return m_pControls && m_pControls->SetCameraControl(property, value, flags);
}

BOOL CCameraCapture::ApplyPictureSettings() {
  // Every step asks for flags 2; the V4L2 controls in this program ignore the flags.
  constexpr long kManual = 2;
  struct Step {
    bool camera;
    int property;
    int value;
    const char* name;
  };
  // Sharpness goes first and exposure second. The first refusal stops the loop, so no later value
  // is sent.
  const Step steps[] = {{false, 4, Sharpness, "sharpness"},   {true, 4, Exposure, "exposure"},
                        {false, 1, Contrast, "contrast"},     {false, 0, Brightness, "brightness"},
                        {false, 3, Saturation, "saturation"}, {false, 7, WhiteBalance, "white balance"}};
  for (const Step& s : steps) {
    const BOOL ok = s.camera ? Set_CameraControl(s.property, s.value, kManual)
                             : Set_VideoProcAmp(s.property, s.value, kManual);
    if (!ok) {
      DebugOut((std::string("camera refused ") + s.name).c_str());
      return FALSE;
    }
  }
  return TRUE;
}
