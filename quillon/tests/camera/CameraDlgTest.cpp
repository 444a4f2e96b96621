// The camera dialog on the GStreamer test pattern, driven as a user drives
// it: the snap command and the camera key, the settings from the menu, and
// the picture checked by djpeg, ImageMagick and a still made by gst-launch.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "record/CameraDlg.h"
#include "record/Camera_SettingDlg.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

// Every test that needs a picture points the camera source at this pattern, and the reference
// still is built from the same pipeline text.
constexpr const char* kPattern = "videotestsrc pattern=smpte";

struct Call {
  bool camera;
  int property;
  long value, flags;
};

// Camera-control properties are matched against `refused` offset by 100, so one number can refuse
// either kind: 104 refuses camera control 4, 7 refuses proc-amp property 7, and -1 refuses
// nothing.
struct RecordingControls : ICameraControls {
  std::vector<Call>* calls;
  int refused;
  RecordingControls(std::vector<Call>* c, int r) : calls(c), refused(r) {}
  BOOL SetVideoProcAmp(int p, long v, long f) override {
    calls->push_back({false, p, v, f});
    return p != refused;
  }
  BOOL SetCameraControl(int p, long v, long f) override {
    calls->push_back({true, p, v, f});
    return 100 + p != refused;
  }
};

// ASSERT_TRUE leaves only this helper on failure, so callers carry on with the clock unchanged.
void SetClock(int y, int mo, int d, int h, int mi, int s) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  ASSERT_TRUE(SetLocalTime(&t));
}

// Puts the process clock back to the host's.
void RestoreClock() {
  // The host time goes through localtime_r, so the fields are local time; tm_year counts from 1900
  // and tm_mon from 0.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  SetClock(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

class CameraDlgTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Each run gets its own device folder named by process id and screen width, emptied first so
  // files from an earlier run cannot supply the picture or the names checked later.
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
    folder_ = "Camera" + std::to_string(::getpid()) + "_" + Size();
    fs::remove_all(uitest::DeviceRoot() / folder_);
    fs::create_directories(uitest::DeviceRoot() / folder_ / "Program");
    frame_ = std::make_unique<CMainFrame>();
    // Picture.cfg is written under this Program folder. SetUp creates no Picture folder; the tests
    // find it only after the dialog has run.
    frame_->m_strProgramFolder = Device("Program");
    setenv("SUITE_CAMERA_SOURCE", kPattern, 1);
  }
  void TearDown() override {
    // The frame is destroyed while the environment and clock are still those the test set, and
    // before its folder is removed.
    frame_.reset();
    unsetenv("SUITE_CAMERA_SOURCE");
    RestoreClock();
    uitest::UseScreen(480, 640);
    std::error_code e;
    fs::remove_all(uitest::DeviceRoot() / folder_, e);
  }
  std::string Size() const { return std::to_string(GetParam().first); }
  // Gives the device form of a path under the test folder: with folder_ "Camera123_480", "Picture"
  // becomes "\Camera123_480\Picture".
  CString Device(const std::string& relative) const {
    CString p = CString(u"\\") + CString::FromUtf8(folder_ + "/" + relative);
    p.Replace(u"/", u"\\");
    return p;
  }
  // The same relative path on the host file system, where the checks read the files the dialog
  // wrote.
  fs::path Host(const std::string& relative) const { return uitest::DeviceRoot() / folder_ / relative; }
  // A dialog whose waits return at once and that plays no sound.
  void Quick(CCameraDlg& dlg) {
    dlg.m_Capture.m_Sleep = [](int) {};
    dlg.m_Capture.m_PlayShutter = [] {};
    dlg.SetSavePath(Device("Picture"));
    dlg.SetFilePrefix(u"P1");
  }

  std::string folder_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_P(CameraDlgTest, SnapAndCameraKeyWritePicturesOfThePattern) {
  for (const char* tool : {"djpeg", "identify", "compare", "gst-launch-1.0"})
    ASSERT_TRUE(platform::testing::HaveProgram(tool)) << tool << " is needed to check the picture";
  MessageBoxRecorder boxes;
  // The clock is also set before the dialog is built, so the dialog never sees the host time.
  SetClock(2014, 3, 5, 7, 8, 9);
  CCameraDlg first;
  Quick(first);
  bool registered = false, previewed = false;
  // The lambda runs inside the modal loop, so the checks see the dialog while it is open.
  const INT_PTR r1 = uitest::RunModal(first, [&] {
    // While open, the dialog must be the main frame's key-forward window; after closing it must be
    // null again.
    registered = frame_->m_hWndKeyForward == first.GetSafeHwnd();
    // Waits up to 10000 ms for a frame; the screenshot is taken only after that and a short pump.
    previewed = uitest::PumpUntil([&] { return first.m_wndPreview.HasFrame(); }, 10000);
    uitest::Pump(50);
    uitest::SaveScreenshot(&first, "camera_30319_" + Size());
    // The preview wait may have let seconds pass, so the clock is set again just before command
    // 32906, making the name stamp 20140305_070809.
    SetClock(2014, 3, 5, 7, 8, 9);
    first.SendMessage(WM_COMMAND, 32906, 0);
  });
  EXPECT_TRUE(registered);
  EXPECT_TRUE(previewed) << "the preview shows the pattern";
  EXPECT_EQ(IDOK, r1);
  EXPECT_EQ(CString(u"P1_20140305_070809.jpg"), first.GetFileName());
  EXPECT_EQ(nullptr, frame_->m_hWndKeyForward) << "unregistered when it closes";
  const fs::path picture = Host("Picture/P1_20140305_070809.jpg");
  ASSERT_TRUE(fs::exists(picture));

  int status = -1;
  RunCommand("djpeg '" + picture.string() + "' > /dev/null", &status);
  EXPECT_EQ(0, status) << "djpeg decodes it";
  // identify prints the format and size, so the picture must be a JPEG of exactly 800x600.
  EXPECT_EQ("JPEG 800x600", RunCommand("identify -format '%m %wx%h' '" + picture.string() + "'"));
  const fs::path reference = Host("reference.jpg");
  // A single frame of the same pattern is scaled to 800x600 with square pixels and encoded as
  // JPEG. This gives a still to measure the dialog's picture against.
  RunCommand(std::string("gst-launch-1.0 -q ") + kPattern +
                 " num-buffers=1 ! videoconvert ! videoscale ! "
                 "video/x-raw,format=BGRx,width=800,height=600,pixel-aspect-ratio=1/1 ! videoconvert ! jpegenc ! "
                 "filesink location='" +
                 reference.string() + "'",
             &status);
  ASSERT_EQ(0, status);
  // The pattern's bottom strip is fresh noise in every frame: the bars above
  // it are compared.
  const std::string psnr = RunCommand("compare -metric PSNR '" + picture.string() + "[800x450+0+0]' '" +
                                      reference.string() + "[800x450+0+0]' null: 2>&1");
  // compare prints "inf" for identical regions, mapped here to a huge value; otherwise atof reads
  // the leading decibel figure. Above 30 dB counts as the same picture.
  const double db = psnr.find("inf") != std::string::npos ? 1e9 : std::atof(psnr.c_str());
  EXPECT_GT(db, 30.0) << psnr;

  // A second picture in the same second, taken with the camera key.
  CCameraDlg second;
  Quick(second);
  const INT_PTR r2 = uitest::RunModal(second, [&] {
    SetClock(2014, 3, 5, 7, 8, 9);
    // Inside the lambda ASSERT_NE only returns from the lambda; the key message is then not sent
    // and r2 shows the failure.
    ASSERT_NE(nullptr, frame_->m_hWndKeyForward);
    ::SendMessage(frame_->m_hWndKeyForward, WM_USER + 808, WM_KEYUP, 196);
  });
  EXPECT_EQ(IDOK, r2);
  EXPECT_EQ(CString(u"P1_20140305_070809_1.jpg"), second.GetFileName());
  EXPECT_TRUE(fs::exists(Host("Picture/P1_20140305_070809_1.jpg")));
  EXPECT_EQ("JPEG 800x600", RunCommand("identify -format '%m %wx%h' '" +
                                       Host("Picture/P1_20140305_070809_1.jpg").string() + "'"));
  // The whole run, both pictures included, shows no message box.
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_P(CameraDlgTest, WithoutASourceInitialisationAndThePictureFail) {
  // A device that does not exist overrides the fixture's test pattern, so building the capture
  // fails.
  setenv("SUITE_CAMERA_SOURCE", "v4l2src device=/dev/no-such-camera", 1);
  MessageBoxRecorder boxes;
  CCameraDlg dlg;
  Quick(dlg);
  // Clicking OK with no camera must end the dialog cancelled after exactly two boxes: the
  // initialisation failure and the failed save.
  const INT_PTR r = uitest::RunModal(dlg, [&] { uitest::Click(&dlg, IDOK); });
  EXPECT_EQ(IDCANCEL, r);
  ASSERT_EQ(2u, boxes.Shown().size());
  EXPECT_EQ(CString(u"初始化照相机失败!"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"存储图片失败!"), boxes.Texts()[1]);
  EXPECT_EQ(CString(u"Warning"), CString(boxes.Shown()[1].caption));
  EXPECT_TRUE(dlg.GetFileName().IsEmpty());
  // fs::is_empty throws if the folder is missing, so this also requires the Picture folder to
  // exist while holding no file.
  EXPECT_TRUE(fs::is_empty(Host("Picture"))) << "nothing written";
}

TEST_P(CameraDlgTest, SettingsCallTheDriverOncePerChangeAndWritePictureCfg) {
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint"));
  std::vector<Call> calls;
  MessageBoxRecorder boxes;
  CCameraDlg dlg;
  Quick(dlg);
  // 104 refuses camera control 4; the later exposure change must still be kept in
  // m_Capture.Exposure.
  dlg.m_Capture.SetControls(std::make_unique<RecordingControls>(&calls, 104));  // exposure refused
  // 99 is a sentinel: if the modal lambda stopped early, the count checks fail instead of reading
  // zero.
  size_t afterNoChange = 99, afterWhite = 99;
  std::vector<Call> whiteCalls;
  bool fits = true;
  uitest::RunModal(dlg, [&] {
    // Drops any calls made while the dialog opened, so only calls caused by the settings changes
    // are counted.
    calls.clear();
    uitest::OnNextDialog<CCamera_SettingDlg>([&](CCamera_SettingDlg& s) {
      CRect frame;
      s.GetWindowRect(&frame);
      // Each listed control must end inside the settings window at both screen sizes; one control
      // past the right or bottom edge clears `fits`.
      for (int id : {1030, 1019, 1003, 1004, 1005, 1006, 1007, IDOK, IDCANCEL}) {
        CRect r;
        s.GetDlgItem(id)->GetWindowRect(&r);
        fits = fits && r.right <= frame.right && r.bottom <= frame.bottom;
      }
      EXPECT_EQ(CString(u"中"), uitest::ComboText(&s, 1003));
      EXPECT_EQ(CString(u"关"), uitest::ComboText(&s, 1007));
      uitest::SaveScreenshot(&s, "camera_setting_30318_" + Size());
      uitest::Click(&s, IDOK);
    });
    // OnNextDialog arms the handler before the command opens the settings dialog. Confirming with
    // no change must make no driver call.
    dlg.SendMessage(WM_COMMAND, 32903, 0);
    afterNoChange = calls.size();
    uitest::OnNextDialog<CCamera_SettingDlg>([&](CCamera_SettingDlg& s) {
      // Two combos change here, yet only one driver call may follow: proc-amp property 7 with
      // value 2 and flags 1.
      uitest::ChooseCombo(&s, 1030, 2);
      uitest::ChooseCombo(&s, 1007, 0);
      uitest::Click(&s, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, 32903, 0);
    whiteCalls = calls;
    afterWhite = calls.size();
    uitest::OnNextDialog<CCamera_SettingDlg>([&](CCamera_SettingDlg& s) {
      // Index 6 of combo 1005 must become an exposure of 6. The refused camera control 4 raises
      // the one warning checked below.
      uitest::ChooseCombo(&s, 1005, 6);
      uitest::Click(&s, IDOK);
    });
    dlg.SendMessage(WM_COMMAND, 32903, 0);
    // Command 32904 comes last, and Picture.cfg must exist once the dialog has closed.
    dlg.SendMessage(WM_COMMAND, 32904, 0);
  });
  EXPECT_TRUE(fits);
  EXPECT_EQ(0u, afterNoChange) << "no change, no driver call";
  ASSERT_EQ(1u, afterWhite);
  EXPECT_FALSE(whiteCalls[0].camera);
  EXPECT_EQ(7, whiteCalls[0].property);
  EXPECT_EQ(2, whiteCalls[0].value);
  EXPECT_EQ(1, whiteCalls[0].flags) << "the automatic flag";
  EXPECT_EQ(1, dlg.m_Capture.Flash);
  EXPECT_EQ(6, dlg.m_Capture.Exposure) << "kept although refused";
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"曝光度设置失败！"), boxes.Texts()[0]);
  const fs::path cfg = Host("Program/Picture.cfg");
  ASSERT_TRUE(fs::exists(cfg));
  int status = -1;
  RunCommand("xmllint --noout '" + cfg.string() + "'", &status);
  EXPECT_EQ(0, status);
  // xmllint ends its output with newlines; they are stripped so the results compare as plain
  // strings.
  const auto xpath = [&](const std::string& expression) {
    std::string out = RunCommand("xmllint --xpath '" + expression + "' '" + cfg.string() + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  };
  // The XPath checks pin the layout: Ver is the first child of Picture_Config, and the five text
  // settings appear in the order CorBLH, CorXYH, Date, Time, Position.
  EXPECT_EQ("Ver", xpath("name(/HEAD/Picture_Config/*[1])"));
  EXPECT_EQ("1.0.1.1", xpath("string(/HEAD/Picture_Config/Ver)"));
  EXPECT_EQ("CorBLH CorXYH Date Time Position",
            xpath("concat(name(//PictureTextPar/*[1]),\" \",name(//PictureTextPar/*[2]),\" \","
                  "name(//PictureTextPar/*[3]),\" \",name(//PictureTextPar/*[4]),\" \",name(//PictureTextPar/*[5]))"));
}

// With no capture object the settings dialog must end with IDCANCEL on its own; nothing in the
// test clicks it.
TEST(CameraSettings, WithoutACaptureObjectEndsCancelled) {
  uitest::EnsureApp();
  CCamera_SettingDlg dlg(nullptr);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(CameraCaptureGraph, SnapKeepsItsWaitsAndNeedsAJpegOnDisk) {
  uitest::EnsureApp();
  setenv("SUITE_CAMERA_SOURCE", kPattern, 1);
  std::vector<int> waits;
  CCameraCapture capture;
  // Waits and the shutter are recorded instead of run; -1 in the list marks the shutter.
  capture.m_Sleep = [&](int ms) { waits.push_back(ms); };
  capture.m_PlayShutter = [&] { waits.push_back(-1); };
  std::vector<Call> calls;
  // -1 refuses nothing, so every picture value applies and all six calls are recorded.
  capture.SetControls(std::make_unique<RecordingControls>(&calls, -1));
  ASSERT_TRUE(capture.InitDShow(nullptr));
  EXPECT_EQ(std::vector<int>{1000}, waits) << "the graph runs a second before it is used";
  // With the pattern source, mode 1 at 800x600 must return 0 and mode 3 at 800x600 must not.
  EXPECT_EQ(0, capture.SetCameraResolution(1, 800, 600));
  EXPECT_NE(0, capture.SetCameraResolution(3, 800, 600));
  platform::testing::TempDir dir;
  waits.clear();
  EXPECT_TRUE(capture.SnapPicture(CString::FromUtf8((dir / "a.jpg").string())));
  // The exact order matters: 800 ms, the shutter, five 110 ms waits, 1500 ms, then 100 ms.
  EXPECT_EQ((std::vector<int>{800, -1, 110, 110, 110, 110, 110, 1500, 100}), waits) << "-1: the shutter sound";
  EXPECT_EQ(6u, calls.size()) << "the picture values are applied after the picture";
  // Nothing can be written into a folder that does not exist.
  EXPECT_FALSE(capture.SnapPicture(CString::FromUtf8((dir / "missing" / "b.jpg").string())));
  capture.FreeDShow();
  // After FreeDShow the graph is no longer built, so a later SnapPicture would need InitDShow
  // again.
  EXPECT_FALSE(capture.IsBuilt());
  unsetenv("SUITE_CAMERA_SOURCE");
}

// Runs the fixture at both screen sizes; each instance is named by its first number, "480" or
// "240".
INSTANTIATE_TEST_SUITE_P(Sizes, CameraDlgTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
