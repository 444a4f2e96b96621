// The decoder lock: an auto-reset event that any thread may release. The
// exports are linked in directly here so that the lock can be held from the
// test while they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "core/GnssDecoder.h"
#include "decoder/DecoderApi.h"
#include "platform/Thread.h"

namespace {

CGnssDecoder* Make() {
  CGnssDecoder* d = nullptr;
  EXPECT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1);
  return d;
}

TEST(DecoderLock, TenMillisecondTryFailsWhileAnotherThreadHoldsIt) {
  CGnssDecoder* d = Make();
  ASSERT_TRUE(d->Acquire(INFINITE));
  std::atomic<int> result{-1};
  std::thread other([&] { result = d->Acquire(10) ? 1 : 0; });
  other.join();
  EXPECT_EQ(result, 0);
  // Released by a thread that did not take it.
  std::thread releaser([&] { d->Release(); });
  releaser.join();
  EXPECT_TRUE(d->Acquire(10));
  d->Release();
  FreeDataPointer(d);
}

TEST(DecoderLock, SwitchesStoreTheirValueEvenWhenBusy) {
  CGnssDecoder* d = Make();
  unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  d->m_binary->Append(bytes, 10);
  d->m_nmeaText->Append(bytes, 10);
  ASSERT_TRUE(d->Acquire(INFINITE));
  std::thread([&] {
    SetDecoderBin(d, 0);
    SetDecoderNema0183(d, 1);
    EXPECT_EQ(DeGpsData(d, 0, nullptr, nullptr), 0);
  }).join();
  EXPECT_EQ(d->m_binaryOn, 0);
  EXPECT_EQ(d->m_nmeaOn, 1);
  EXPECT_EQ(d->m_binary->GetSize(), 10u);  // not cleared without the lock
  EXPECT_EQ(d->m_nmeaText->GetSize(), 10u);
  d->Release();
  SetDecoderBin(d, 1);
  EXPECT_EQ(d->m_binary->GetSize(), 0u);
  EXPECT_EQ(d->m_binaryOn, 1);
  // The pass-through queue is made once.
  void* first = SetDecoderSthMark(d, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SetDecoderSthMark(d, 0), first);
  EXPECT_EQ(d->m_passThroughOn, 0);
  FreeDataPointer(d);
}

TEST(DecoderLock, FreeWaitsForTheHolder) {
  CGnssDecoder* d = Make();
  ASSERT_TRUE(d->Acquire(INFINITE));
  std::atomic<bool> freed{false};
  std::thread freer([&] {
    FreeDataPointer(d);
    freed = true;
  });
  // Proving a wait needs a little time: well past a 10 ms try.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(freed.load());
  d->Release();
  freer.join();
  EXPECT_TRUE(freed.load());
}

TEST(DecoderLock, CopyWaitsWithoutLimit) {
  CGnssDecoder* d = Make();
  EpochStore store{};
  store.time.week = 2000;
  store.satellites[5].satelliteNumber = 5;
  store.satellites[5].signals[0][kKindCode] = 2.0e7;
  ASSERT_TRUE(d->Acquire(INFINITE));
  std::atomic<bool> copied{false};
  GnssEpoch* out = nullptr;
  std::thread copier([&] {
    CopyTOGnssEpoch40(d, &store, &out);
    copied = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // long enough to pass a 10 ms try
  EXPECT_FALSE(copied.load());
  d->Release();
  copier.join();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->time.week, 2000);
  ASSERT_EQ(out->satellites.size(), 1u);
  EXPECT_EQ(out->satellites.at(5).values.size(), 1u);
  FreeDataPointer(d);
}

}  // namespace

namespace {

// One thread appends NMEA text in chunks while another polls and switches;
// every sentence arrives once (run under ThreadSanitizer as well).
TEST(DecoderLock, AppendOnOneThreadWhileAnotherPolls) {
  CGnssDecoder* d = Make();
  SetDecoderBin(d, 0);
  SetDecoderNema0183(d, 1);
  std::string sentence = "$GPZDA,201530.00,04,07,2002,00,00*60\r\n";
  const int kSentences = 300;
  std::atomic<bool> done{false};
  std::thread appender([&] {
    std::string all;
    for (int i = 0; i < kSentences; ++i) all += sentence;
    for (size_t at = 0; at < all.size(); at += 37)
      AppendData(d, reinterpret_cast<const unsigned char*>(all.data() + at),
                 static_cast<int>(std::min<size_t>(37, all.size() - at)));
    done = true;
  });
  int results = 0;
  DecodeResultPointers pointers{};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (results < kSentences && std::chrono::steady_clock::now() < deadline) {
    if (DeGpsData(d, 0, nullptr, &pointers) == 1) ++results;
    else if (done) std::this_thread::yield();
  }
  appender.join();
  while (DeGpsData(d, 0, nullptr, &pointers) == 1) ++results;
  EXPECT_EQ(results, kSentences);
  FreeDataPointer(d);
}

}  // namespace
