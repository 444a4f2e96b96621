// The program's test harness (support/UiHarness.h) under the names these
// tests use, with what only the design dialogs need: answers to the point
// entry dialog and radio taps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/UiHarness.h"

namespace dui {

using uitest::ChooseCombo;
using uitest::Click;
using uitest::ComboText;
using uitest::DeviceRoot;
using uitest::EnsureApp;
using uitest::OnNextActive;
using uitest::OnNextDialog;
using uitest::Pump;
using uitest::PumpUntil;
using uitest::RunModal;
using uitest::SaveScreenshot;
using uitest::UseScreen;

// Types text into a control as the keyboard leaves it.
inline void Type(CWnd* dialog, int id, const char16_t* text) { dialog->GetDlgItem(id)->SetWindowText(text); }
inline CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}
// Answers the next point entry dialog with a point (or cancels it).
void AnswerPoint(const char16_t* name, double x, double y, double h, bool ok = true);
// Sets a radio of a group as a tap does.
void ChooseRadio(CWnd* dialog, int first, int last, int id);

// A road dialog test run at each screen size of its parameter: the screen
// set and the device folder `folder` made, the default screen afterwards.
class SizedRoadTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  explicit SizedRoadTest(const char* folder) : folder_(folder) {}
  void SetUp() override {
    EnsureApp();
    UseScreen(GetParam().first, GetParam().second);
    dir_ = DeviceRoot() / folder_;
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { UseScreen(480, 640); }
  // The screen width, which keeps the names of the two sizes apart.
  std::string Size() const { return std::to_string(GetParam().first); }
  CString Name(const char* stem) const {
    const std::string n = stem + Size();
    return CString(std::u16string(n.begin(), n.end()));
  }
  std::filesystem::path dir_;

 private:
  const char* folder_;
};

}  // namespace dui
