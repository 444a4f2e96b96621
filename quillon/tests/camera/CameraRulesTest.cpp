// The camera's pieces without a camera: the property bag, picture file
// names, the spread of list items over a driver control's range and the
// order of the picture values.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "common/CapturePropertyBag.h"
#include "platform/testing/Paths.h"
#include "record/CameraCapture.h"
#include "record/CameraDlg.h"
#include "support/UiHarness.h"

namespace {

// The new bag starts with one reference, so AddRef gives 2, Release gives 1, and the final Release
// at the end gives 0.
TEST(CapturePropertyBag, ReadGivesAnIndependentCopyAndUnknownNamesFail) {
  auto* bag = new CCapturePropertyBag;
  EXPECT_EQ(2u, bag->AddRef()) << "one reference at creation";
  EXPECT_EQ(1u, bag->Release());
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"/dev/video0");
  ASSERT_EQ(S_OK, bag->Write(u"VCapName", &v));
  // The caller's string is changed after Write, and the later reads must still return the original
  // text.
  v.bstrVal[1] = u'X';  // the bag keeps its own copy
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  ASSERT_EQ(S_OK, bag->Read(u"VCapName", &a, nullptr));
  ASSERT_EQ(S_OK, bag->Read(u"VCapName", &b, nullptr));
  ASSERT_EQ(VT_BSTR, a.vt);
  EXPECT_EQ(CString(u"/dev/video0"), CString(a.bstrVal));
  // Two reads of one name give two different BSTRs, and changing one leaves the other as written.
  EXPECT_NE(a.bstrVal, b.bstrVal);
  a.bstrVal[0] = u'#';
  EXPECT_EQ(CString(u"/dev/video0"), CString(b.bstrVal)) << "each read is its own copy";
  // "/dev/video0" is 11 characters, so the copy has no extra padding or terminator counted in its
  // length.
  EXPECT_EQ(11u, SysStringLen(b.bstrVal));
  VARIANT c;
  VariantInit(&c);
  // An unknown name returns E_FAIL and leaves the output VARIANT empty.
  EXPECT_EQ(E_FAIL, bag->Read(u"Other", &c, nullptr));
  EXPECT_EQ(VT_EMPTY, c.vt);
  VariantClear(&a);
  VariantClear(&b);
  VariantClear(&v);
  EXPECT_EQ(0u, bag->Release());
}

TEST(CameraFileNames, PrefixDateAndTimeWithCleanPrefixAndFreeNames) {
  SYSTEMTIME t{};
  t.wYear = 2014;
  t.wMonth = 3;
  t.wDay = 5;
  t.wHour = 7;
  t.wMinute = 8;
  t.wSecond = 9;
  struct Case {
    const char16_t* prefix;
    const char16_t* name;
  };
  for (const Case& c : {Case{u"P1", u"P1_20140305_070809.jpg"}, Case{u"", u"20140305_070809.jpg"},
                        Case{u"  P1 ", u"P1_20140305_070809.jpg"}, Case{u"a/b\\c", u"a_b_c_20140305_070809.jpg"},
                        Case{u"..", u"__20140305_070809.jpg"}, Case{u"x:y*?", u"x_y___20140305_070809.jpg"},
                        Case{u"树木", u"树木_20140305_070809.jpg"}})
    EXPECT_EQ(CString(c.name), CCameraDlg::PictureFileName(c.prefix, t)) << CString(c.prefix).ToUtf8();

  platform::testing::TempDir dir;
  const CString folder = CString::FromUtf8(dir.path().string());
  // A free name is returned as is; each taken one adds the next suffix before ".jpg", giving _1
  // and then _2.
  EXPECT_EQ(CString(u"P1_x.jpg"), CCameraDlg::FreeFileName(folder, u"P1_x.jpg"));
  std::ofstream(dir / "P1_x.jpg") << "a";
  EXPECT_EQ(CString(u"P1_x_1.jpg"), CCameraDlg::FreeFileName(folder, u"P1_x.jpg"));
  std::ofstream(dir / "P1_x_1.jpg") << "a";
  EXPECT_EQ(CString(u"P1_x_2.jpg"), CCameraDlg::FreeFileName(folder, u"P1_x.jpg"));
}

TEST(CameraControls, ListItemsSpreadFromTheMaximumToTheMinimum) {
  struct Case {
    long index;
    int levels;
    long min, max, step, value;
  };
  // Index 0 gives the maximum and the last index the minimum. For 1 of 5 over 0..100: 100 -
  // 1*100/4 = 75. For 2 of 7 over 1..5000: 5000 - 2*4999/6 ≈ 3333.7, which gives 3334. Indexes out
  // of range clamp: 9 gives 0 and -1 gives 100.
  for (const Case& c : {Case{0, 7, -64, 64, 1, 64}, Case{6, 7, -64, 64, 1, -64}, Case{3, 7, -64, 64, 1, 0},
                        Case{1, 5, 0, 100, 1, 75}, Case{9, 5, 0, 100, 1, 0}, Case{-1, 5, 0, 100, 1, 100},
                        Case{1, 7, 0, 255, 10, 210}, Case{2, 7, 1, 5000, 1, 3334}})
    EXPECT_EQ(c.value, CV4L2CameraControls::SpreadIndex(c.index, c.levels, c.min, c.max, c.step))
        << c.index << " of " << c.levels;
  // A source that is no V4L2 device refuses everything.
  CV4L2CameraControls none("");
  EXPECT_FALSE(none.SetVideoProcAmp(0, 3, 2));
  EXPECT_FALSE(none.SetCameraControl(4, 3, 2));
}

// Records the driver calls; refuses the properties listed.
struct CameraRulesRecordingControls : ICameraControls {
  struct Call {
    bool camera;
    int property;
    long value, flags;
  };
  std::vector<Call>* calls;
  std::vector<int> refused;
  CameraRulesRecordingControls(std::vector<Call>* c, std::vector<int> r) : calls(c), refused(std::move(r)) {}
  BOOL SetVideoProcAmp(int p, long v, long f) override {
    calls->push_back({false, p, v, f});
    // Refusal goes by property number, camera controls offset by 100, so one list can name either
    // kind.
    return std::find(refused.begin(), refused.end(), p) == refused.end();
  }
  BOOL SetCameraControl(int p, long v, long f) override {
    calls->push_back({true, p, v, f});
    return std::find(refused.begin(), refused.end(), 100 + p) == refused.end();
  }
};

TEST(CameraCapture, PictureValuesGoInTheirOrderAndStopAtTheFirstRefusal) {
  std::vector<CameraRulesRecordingControls::Call> calls;
  CCameraCapture capture;
  capture.SetControls(std::make_unique<CameraRulesRecordingControls>(&calls, std::vector<int>{}));
  EXPECT_TRUE(capture.ApplyPictureSettings());
  ASSERT_EQ(6u, calls.size());
  // Combined numbers: 4 is proc-amp 4 and 104 is camera control 4. Every call carries flags 2.
  const int order[] = {4, 104, 1, 0, 3, 7};
  const long values[] = {0, 3, 3, 3, 2, 0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(order[i], calls[i].property + (calls[i].camera ? 100 : 0)) << i;
    EXPECT_EQ(values[i], calls[i].value) << i;
    EXPECT_EQ(2, calls[i].flags) << "manual";
  }
  calls.clear();
  // Refusing proc-amp 1, the third value in the order, must stop after that call, so the last
  // three values are never sent.
  capture.SetControls(std::make_unique<CameraRulesRecordingControls>(&calls, std::vector<int>{1}));
  EXPECT_FALSE(capture.ApplyPictureSettings());
  EXPECT_EQ(3u, calls.size()) << "contrast refused: brightness and the rest are not tried";
  // No InitDShow was called, so no graph exists and the snap fails before writing any file.
  EXPECT_FALSE(capture.SnapPicture(u"/tmp/never.jpg")) << "no graph";
}

}  // namespace
