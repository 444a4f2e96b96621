// Voice prompts: the word lists of distances and work modes, the playing
// rules (asynchronous sounds cut off the one playing), the prompts made by
// our own script, and the ALSA path writing real samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "common/AlsaSoundOutput.h"
#include "common/LoggingSoundOutput.h"
#include "common/SilentSoundOutput.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "common/WaveFile.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Pump.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::SourceDir;
using platform::testing::TempDir;
using Clock = std::chrono::steady_clock;

// Turns literal names into CStrings, so the word lists below can be written inline.
std::vector<CString> Names(std::initializer_list<const char16_t*> names) {
  std::vector<CString> v;
  for (const char16_t* n : names) v.emplace_back(n);
  return v;
}

// Each name is followed by a space, so whole lists compare as single strings and a failure prints
// both lists readably.
std::string Join(const std::vector<CString>& v) {
  std::string s;
  for (const CString& c : v) s += c.ToUtf8() + " ";
  return s;
}

// Both espeak-ng and sox must be found on PATH; either one missing is enough for false.
bool HaveTools() {
  int a = -1, b = -1;
  RunCommand("command -v espeak-ng >/dev/null", &a);
  RunCommand("command -v sox >/dev/null", &b);
  return a == 0 && b == 0;
}

// One device root, kept in the build folder, holding the prompts our script
// makes (so the tests also check that the script makes every file); made
// again when the script or its table is newer.
class Voice : public ::testing::Test {
 protected:
  // root_ and sounds_ are set even when the tools are missing, so the tests can still build paths;
  // made_ then stays false and SetUp fails each test with the script's output. The set is reused
  // only when its stamp is newer than both the script and its table.
  static void SetUpTestSuite() {
    root_ = std::filesystem::current_path() / "voice_prompt_root";
    sounds_ = root_ / "Application Data" / "Sounds";
    if (!HaveTools()) return;
    const std::filesystem::path dir = SourceDir() / "quillon/res/sounds";
    const std::filesystem::path stamp = root_ / "made.stamp";
    std::error_code ec;
    auto newest = std::max(std::filesystem::last_write_time(dir / "make_voice_prompts.sh", ec),
                           std::filesystem::last_write_time(dir / "voice_prompts.txt", ec));
    if (std::filesystem::exists(stamp) && std::filesystem::last_write_time(stamp, ec) > newest) {
      made_ = true;
      return;
    }
    // Made aside and renamed into place: test programs may run side by side.
    const std::filesystem::path aside = root_.string() + "." + std::to_string(::getpid());
    std::filesystem::remove_all(aside, ec);
    int rc = -1;
    script_ = RunCommand("sh '" + (dir / "make_voice_prompts.sh").string() + "' '" +
                             (aside / "Application Data" / "Sounds").string() + "' 2>&1",
                         &rc);
    if (rc != 0) return;
    // The stamp is written only after the script succeeds, so a set without a stamp is always made
    // again.
    std::ofstream(aside / "made.stamp").put('\n');
    // Another test program may have put a fresh set in place meanwhile and be
    // reading it: only a stale set is replaced.
    if (!(std::filesystem::exists(stamp) && std::filesystem::last_write_time(stamp, ec) > newest)) {
      std::filesystem::remove_all(root_, ec);
      std::filesystem::rename(aside, root_, ec);
    }
    std::filesystem::remove_all(aside, ec);
    // made_ comes from the stamp in root_, so it is true also when another program's fresh set was
    // kept and this one's was thrown away.
    made_ = std::filesystem::exists(stamp);
  }
  void SetUp() override {
    ASSERT_TRUE(HaveTools()) << "espeak-ng and sox are needed: run scripts/install-deps.sh";
    ASSERT_TRUE(made_) << script_;
    setenv("SUITE_DEVICE_ROOT", root_.c_str(), 1);
    log_ = std::make_shared<CLoggingSoundOutput>(0);
    CSoundPlayer::Instance().SetOutput(log_);
  }
  // Waiting for the announcement workers before detaching the output keeps a late word from
  // reaching the next test's log.
  void TearDown() override {
    CVoicePrompt::WaitIdle(5000);
    CSoundPlayer::Instance().SetOutput(nullptr);
  }
  // Names heard after the announcements and sounds have ended.
  std::vector<CString> Heard(size_t expected) {
    EXPECT_TRUE(CVoicePrompt::WaitIdle(5000));
    EXPECT_TRUE(log_->WaitFor(expected, 5000));
    return log_->FileNames();
  }

  static std::filesystem::path root_;
  static std::filesystem::path sounds_;
  static bool made_;
  static std::string script_;
  std::shared_ptr<CLoggingSoundOutput> log_;
};
std::filesystem::path Voice::root_;
std::filesystem::path Voice::sounds_;
bool Voice::made_ = false;
std::string Voice::script_;

// The table fixes the rules by example. Negative values deviate left. -0.5 is spoken with its
// tenth, while 12.3 loses its tenth above one metre. 105 skips its zero tens, and 1500 and 2500
// keep only the thousands. 10000 is still spoken but 10000.5 is too far. 0.04 and 0.00005 give
// only a direction. -999 is left, then 9 hundreds, 9 tens and 9 metres.
TEST_F(Voice, DistancesAreSpokenAsTheirWordLists) {
  struct Case {
    double d;
    std::vector<CString> words;
  };
  const std::vector<Case> cases = {
      {-0.5, Names({u"wav_DeviateLeft.wav", u"wav_Number_0.wav", u"wav_Point.wav", u"wav_Number_5.wav", u"wav_Meter.wav"})},
      {12.3, Names({u"wav_DeviateRight.wav", u"wav_Number_1.wav", u"wav_Number_10.wav", u"wav_Number_2.wav", u"wav_Meter.wav"})},
      {105, Names({u"wav_DeviateRight.wav", u"wav_Number_1.wav", u"wav_Number_100.wav", u"wav_Number_5.wav", u"wav_Meter.wav"})},
      {1500, Names({u"wav_DeviateRight.wav", u"wav_Number_1.wav", u"wav_Number_1000.wav", u"wav_Meter.wav"})},
      {2500, Names({u"wav_DeviateRight.wav", u"wav_Number_2.wav", u"wav_Number_1000.wav", u"wav_Meter.wav"})},
      {10000.5, Names({u"wav_DeviateRight.wav", u"wav_eng_toofar.wav"})},
      {0.04, Names({u"wav_DeviateRight.wav"})},
      {0.00005, Names({u"wav_DeviateLeft.wav"})},
      {-999, Names({u"wav_DeviateLeft.wav", u"wav_Number_9.wav", u"wav_Number_100.wav", u"wav_Number_9.wav",
                    u"wav_Number_10.wav", u"wav_Number_9.wav", u"wav_Meter.wav"})},
      {10000, Names({u"wav_DeviateRight.wav", u"wav_Number_10.wav", u"wav_Number_1000.wav", u"wav_Meter.wav"})},
  };
  for (const Case& c : cases) {
    log_->Clear();
    CVoicePrompt().SpeakDistance(c.d);
    EXPECT_EQ(Join(Heard(c.words.size())), Join(c.words)) << c.d;
  }
}

TEST_F(Voice, WordsArePlayedOneAfterAnotherAndTooFarAsynchronously) {
  CVoicePrompt().SpeakDistance(12.3);
  Heard(5);
  for (const auto& e : log_->Entries()) {
    EXPECT_EQ(e.dwFlags, SND_FILENAME) << e.strName.ToUtf8();
    EXPECT_FALSE(e.bDefaultCue) << e.strName.ToUtf8() << " is missing from the made prompts";
    EXPECT_EQ(e.strName.Left(25), CString(u"\\Application Data\\Sounds\\"));
  }
  log_->Clear();
  CVoicePrompt().SpeakDistance(20000);
  Heard(2);
  auto entries = log_->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].dwFlags, SND_FILENAME | SND_ASYNC);
}

// 12.3 gives right, 1, 10, 2, metre, and -105 gives left, 1, 100, 5, metre: ten words in all.
// Their interleaving is not fixed, so occurrences are counted, and 1 and metre must each appear
// twice.
TEST_F(Voice, TwoQuickRequestsEachSayTheirOwnDistance) {
  // The values travel with each worker: a second request cannot change
  // what the first one says.
  for (int round = 0; round < 5; ++round) {
    log_->Clear();
    CVoicePrompt().SpeakDistance(12.3);
    CVoicePrompt().SpeakDistance(-105);
    std::vector<CString> heard = Heard(10);
    std::map<std::string, int> count;
    for (const CString& n : heard) ++count[n.ToUtf8()];
    EXPECT_EQ(count["wav_DeviateRight.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_DeviateLeft.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_Number_10.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_Number_100.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_Number_1.wav"], 2) << Join(heard);
    EXPECT_EQ(count["wav_Number_2.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_Number_5.wav"], 1) << Join(heard);
    EXPECT_EQ(count["wav_Meter.wav"], 2) << Join(heard);
  }
}

// Mode 2, link 2, channel 3 gives four words with three pauses of 200 ms, so at least 600 ms. The
// network link takes no channel word. Mode 7 adds no mode word and channel 9 no channel word,
// since channel files exist only for 1 to 8.
TEST_F(Voice, WorkModeAnnouncementPausesBetweenWords) {
  const auto start = Clock::now();
  CVoicePrompt().SpeakWorkMode(2, 2, 3);
  std::vector<CString> heard = Heard(4);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_EQ(Join(heard), Join(Names({u"wav_workmode_rover.wav", u"wav_datalink_radio.wav", u"wav_datalink_radio_3.wav",
                                     u"wav_radio_channel.wav"})));
  EXPECT_GE(ms, 600) << "three pauses of 200 ms";

  log_->Clear();
  CVoicePrompt().SpeakWorkMode(0, 1, 3);
  EXPECT_EQ(Join(Heard(2)), Join(Names({u"wav_workmode_static.wav", u"wav_datalink_network.wav"})));

  log_->Clear();
  CVoicePrompt().SpeakWorkMode(7, 2, 9);
  EXPECT_EQ(Join(Heard(2)), Join(Names({u"wav_datalink_radio.wav", u"wav_radio_channel.wav"})));
}

// Codes 11 and -1 play nothing, so the first logged entry is code 1. Waiting after each step fixes
// the order of the four entries. Code 6 comes out asynchronous even though 0 was asked.
TEST_F(Voice, PromptCodesPlayTheirFiles) {
  CVoicePrompt v;
  v.Play(11, SND_ASYNC);
  v.Play(-1, SND_ASYNC);
  v.Play(1, SND_ASYNC);
  ASSERT_TRUE(log_->WaitFor(1, 2000));
  v.Play(6, 0);
  ASSERT_TRUE(log_->WaitFor(2, 2000));
  v.Play(9, SND_ASYNC);
  v.Play(10, SND_ASYNC);
  ASSERT_TRUE(log_->WaitFor(4, 2000));
  auto e = log_->Entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].strName, CString(u"\\Application Data\\Sounds\\sce_sucess.wav"));
  EXPECT_EQ(e[0].dwFlags, SND_FILENAME | SND_ASYNC);
  EXPECT_EQ(e[1].strName, CString(u"\\Application Data\\Sounds\\wav_ClosetoTargetPoint.wav"));
  EXPECT_EQ(e[1].dwFlags, SND_FILENAME | SND_ASYNC) << "code 6 is always asynchronous";
  EXPECT_EQ(e[2].strName, CString(u"\\Application Data\\Sounds\\wav_ClosetoTargetMeliage.wav"));
  EXPECT_EQ(e[3].strName, CString(u"\\Application Data\\Sounds\\sce_waring.wav"));
  for (const auto& x : e) EXPECT_FALSE(x.bDefaultCue) << x.strName.ToUtf8();

  // Code 0 names the folder: the camera's cue is the player's own tone.
  log_->Clear();
  v.Play(0, SND_ASYNC);
  ASSERT_TRUE(log_->WaitFor(1, 2000));
  EXPECT_TRUE(log_->Entries()[0].bDefaultCue);
}

// Every prompt file is loaded through its device path. The same file is then read by soxi through
// the host path, found by dropping the 25-character prefix, and both must give the same frame
// count at 22050 Hz, lasting 50 ms to 3 s.
TEST_F(Voice, EveryPromptFileIsMadeAndReadsAsSoxReadsIt) {
  std::vector<CString> files;
  for (int code = 1; code <= 10; ++code) files.push_back(CVoicePrompt::PromptFile(code));
  for (const char* n : {"wav_workmode_static", "wav_workmode_base", "wav_workmode_rover", "wav_datalink_network",
                        "wav_datalink_radio", "wav_datalink_ext_radio", "wav_datalink_bluetooth", "wav_datalink_double",
                        "wav_radio_channel", "wav_Meter", "wav_Point", "wav_eng_toofar", "wav_Number_100",
                        "wav_Number_1000"})
    files.push_back(CString(u"\\Application Data\\Sounds\\") + CString::FromUtf8(n) + CString(u".wav"));
  for (int i = 0; i <= 10; ++i) {
    CString s;
    s.Format(u"\\Application Data\\Sounds\\wav_Number_%d.wav", i);
    files.push_back(s);
  }
  for (int ch = 1; ch <= 8; ++ch) {
    CString s;
    s.Format(u"\\Application Data\\Sounds\\wav_datalink_radio_%d.wav", ch);
    files.push_back(s);
  }
  for (const CString& f : files) {
    CWaveFile w;
    ASSERT_TRUE(w.Load(f)) << f.ToUtf8();
    const std::string host = (sounds_ / f.Mid(25).ToUtf8()).string();
    int rc = -1;
    const long samples = std::atol(RunCommand("soxi -s '" + host + "'", &rc).c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(static_cast<long>(w.FrameCount()), samples) << f.ToUtf8();
    EXPECT_EQ(w.SampleRate(), 22050);
    EXPECT_GT(w.DurationMs(), 50) << f.ToUtf8();
    EXPECT_LT(w.DurationMs(), 3000) << f.ToUtf8();
  }
}

// With 800 ms per sound, a new asynchronous sound finds the old one still playing. SND_NOSTOP then
// makes the call fail, while without it the old sound is marked cut off.
TEST_F(Voice, AsynchronousSoundsCutOffTheOnePlaying) {
  auto slow = std::make_shared<CLoggingSoundOutput>(800);
  CSoundPlayer::Instance().SetOutput(slow);
  const CString a = CVoicePrompt::PromptFile(4), b = CVoicePrompt::PromptFile(5);

  EXPECT_TRUE(PlaySound(a, nullptr, SND_FILENAME | SND_ASYNC));
  // Without SND_NOSTOP the newer sound wins; with it the call fails.
  EXPECT_FALSE(PlaySound(b, nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP));
  EXPECT_TRUE(PlaySound(b, nullptr, SND_FILENAME | SND_ASYNC));
  ASSERT_TRUE(slow->WaitFor(2, 3000));
  auto e = slow->Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(e[0].bCutOff);
  EXPECT_FALSE(e[1].bCutOff);

  // A synchronous sound returns when it has ended.
  slow->Clear();
  const auto start = Clock::now();
  EXPECT_TRUE(PlaySound(a, nullptr, SND_FILENAME));
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 800);
  ASSERT_EQ(slow->Entries().size(), 1u);
  EXPECT_TRUE(slow->Entries()[0].bFinished);

  // A sound played from the user's thread cuts off a word of an announcement
  // (and the announcement's next word cuts that sound off in turn).
  slow->Clear();
  // Distance 3 gives three words, and with the prompt of code 1 that makes the four entries. The
  // prompt cuts off the first word, the next word cuts off the prompt, and the last word plays to
  // its end.
  CVoicePrompt().SpeakDistance(3);
  ASSERT_TRUE(platform::testing::PumpUntil([&] { return !slow->Entries().empty(); }, 2000));
  CVoicePrompt().Play(1, SND_ASYNC);
  ASSERT_TRUE(CVoicePrompt::WaitIdle(8000));
  ASSERT_TRUE(slow->WaitFor(4, 8000));
  e = slow->Entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].strName, CVoicePrompt::PromptFile(5));
  EXPECT_TRUE(e[0].bCutOff);
  std::vector<CString> rest;
  for (size_t i = 1; i < e.size(); ++i) rest.push_back(e[i].strName);
  EXPECT_NE(std::find(rest.begin(), rest.end(), CVoicePrompt::PromptFile(1)), rest.end()) << Join(rest);
  EXPECT_FALSE(e.back().bCutOff) << "the last word is heard to its end";
  // PlaySound(NULL) stops what plays.
  slow->Clear();
  PlaySound(a, nullptr, SND_FILENAME | SND_ASYNC);
  ASSERT_TRUE(platform::testing::PumpUntil([&] { return !slow->Entries().empty(); }, 2000));
  // The null call returns after stopping, so IsPlaying is already false and the entry is marked
  // cut off.
  PlaySound(nullptr, nullptr, 0);
  EXPECT_FALSE(CSoundPlayer::Instance().IsPlaying());
  EXPECT_TRUE(slow->Entries()[0].bCutOff);
}

// A missing file always returns false; SND_NODEFAULT decides only whether the default cue is
// played instead.
TEST_F(Voice, MissingFilesGiveTheCueUnlessNoDefaultIsAsked) {
  EXPECT_FALSE(PlaySound(u"\\Application Data\\Sounds\\nothing.wav", nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_TRUE(log_->Entries().empty());
  EXPECT_FALSE(PlaySound(u"\\Application Data\\Sounds\\nothing.wav", nullptr, SND_FILENAME));
  ASSERT_EQ(log_->Entries().size(), 1u);
  EXPECT_TRUE(log_->Entries()[0].bDefaultCue);
}

// The silent output still holds a synchronous call for the sound's length, with 5 ms of slack for
// timing.
TEST_F(Voice, SilentOutputKeepsTheSoundsLength) {
  CSoundPlayer::Instance().SetOutput(std::make_shared<CSilentSoundOutput>());
  CWaveFile w;
  ASSERT_TRUE(w.Load(CVoicePrompt::PromptFile(10)));
  const auto start = Clock::now();
  EXPECT_TRUE(PlaySound(CVoicePrompt::PromptFile(10), nullptr, SND_FILENAME));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_GE(ms, w.DurationMs() - 5);

  // No device: SUITE_SOUND_DEVICE=none chooses silence.
  setenv("SUITE_SOUND_DEVICE", "none", 1);
  // Passing nullptr lets the player pick its own output, which with SUITE_SOUND_DEVICE set to none
  // is silence; the variable is removed afterwards so later tests get the usual choice.
  CSoundPlayer::Instance().SetOutput(nullptr);
  EXPECT_NE(dynamic_cast<CSilentSoundOutput*>(CSoundPlayer::Instance().GetOutput().get()), nullptr);
  unsetenv("SUITE_SOUND_DEVICE");
}

// ALSA's own file plug-in stands in for a sound card: the samples it was
// given must be those of the file, as sox reads them.
TEST_F(Voice, AlsaPlaysTheSamplesOfTheFile) {
  TempDir tmp;
  const std::filesystem::path raw = tmp / "played.raw";
  const std::string device = "file:'" + raw.string() + "',raw";
  ASSERT_TRUE(CAlsaSoundOutput::DeviceExists(device)) << "ALSA's file plug-in cannot be opened";
  auto alsa = std::make_shared<CAlsaSoundOutput>(device);
  CSoundPlayer::Instance().SetOutput(alsa);
  const CString file = CVoicePrompt::PromptFile(9);
  ASSERT_TRUE(PlaySound(file, nullptr, SND_FILENAME));

  int rc = -1;
  const std::string host = (sounds_ / "wav_ClosetoTargetMeliage.wav").string();
  const std::string expected = RunCommand("sox '" + host + "' -t raw -", &rc);
  ASSERT_EQ(rc, 0);
  std::ifstream in(raw, std::ios::binary);
  const std::string played((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(played.size(), expected.size());
  EXPECT_TRUE(played == expected);

  // 8-bit stereo at another rate goes through as well.
  const std::filesystem::path stereo = tmp / "stereo8.wav";
  // The raw file is removed first, so it holds only this sound: 0.25 s at 8000 Hz, two channels at
  // one byte, gives 2000 frames and 4000 bytes.
  RunCommand("sox -n -r 8000 -b 8 -c 2 '" + stereo.string() + "' synth 0.25 sine 440 sine 660", &rc);
  ASSERT_EQ(rc, 0);
  std::filesystem::remove(raw);
  ASSERT_TRUE(PlaySound(CString::FromUtf8(stereo.string()), nullptr, SND_FILENAME));
  const std::string expected8 = RunCommand("sox '" + stereo.string() + "' -t raw -", &rc);
  std::ifstream in8(raw, std::ios::binary);
  const std::string played8((std::istreambuf_iterator<char>(in8)), std::istreambuf_iterator<char>());
  EXPECT_EQ(played8.size(), expected8.size());
  EXPECT_TRUE(played8 == expected8);
}

// 0.1 s at 11025 Hz is 1102.5 frames, which sox writes as 1103.
TEST(WaveFile, DamagedFilesAreRefusedOrReadSafely) {
  TempDir tmp;
  int rc = -1;
  const std::filesystem::path wav = tmp / "t.wav";
  RunCommand("sox -n -r 11025 -b 16 -c 1 '" + wav.string() + "' synth 0.1 sine 500", &rc);
  ASSERT_EQ(rc, 0) << "sox is missing: run scripts/install-deps.sh";
  std::ifstream in(wav, std::ios::binary);
  const std::vector<BYTE> good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CWaveFile w;
  ASSERT_TRUE(w.LoadBytes(good));
  EXPECT_EQ(w.FrameCount(), 1103u);

  // Cut short: what is there, in whole frames.
  std::vector<BYTE> cut(good.begin(), good.end() - 3);
  // 1103 frames of 16-bit mono take 2206 bytes; 3 fewer leaves 2203 bytes, which is 1101 whole
  // frames plus a half frame that is dropped.
  ASSERT_TRUE(w.LoadBytes(cut));
  EXPECT_EQ(w.FrameCount(), 1101u);
  // Cut inside the header, no "fmt ", a compressed format: refused.
  EXPECT_FALSE(w.LoadBytes(std::vector<BYTE>(good.begin(), good.begin() + 30)));
  std::vector<BYTE> noFormat = good;
  // In this standard layout, byte 12 starts the "fmt " chunk id, byte 20 the format tag, and bytes
  // 16 to 19 the format chunk's size, which is set here to its largest value.
  noFormat[12] = 'x';
  EXPECT_FALSE(w.LoadBytes(noFormat));
  std::vector<BYTE> adpcm = good;
  adpcm[20] = 2;
  EXPECT_FALSE(w.LoadBytes(adpcm));
  std::vector<BYTE> hugeChunk = good;
  hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xff;
  EXPECT_FALSE(w.LoadBytes(hugeChunk));
  EXPECT_FALSE(w.LoadBytes({}));
  // Our own writer reads back.
  CWaveFile tone;
  tone.MakeTone(1000, 50, 8000);
  ASSERT_TRUE(w.LoadBytes(tone.ToBytes()));
  // 400 frames are 50 ms at 8000 samples per second, so MakeTone's output reads back at the length
  // it was made.
  EXPECT_EQ(w.FrameCount(), 400u);
}

}  // namespace
