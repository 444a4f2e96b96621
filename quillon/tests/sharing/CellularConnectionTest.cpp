// The cellular connection against a scripted Connection Manager: which
// statuses keep the worker waiting, which end it and with what cache the
// connection is released, the error report, and stopping and destruction
// while the connection is held.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "datalink/CellularConnection.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Pump.h"

namespace {

using namespace std::chrono_literals;

// The connection handle is an event the test signals after queueing a status.
class ScriptedManager : public CConnectionManagerApi {
 public:
  // An auto-reset event that starts unsignalled and serves as the connection handle. Each SetEvent
  // wakes one wait.
  ScriptedManager() : handle(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}
  ~ScriptedManager() override { CloseHandle(handle); }

  // Returns a new manual-reset event on every call. The event is signalled only when ready is
  // TRUE.
  HANDLE ApiReadyEvent() override { return CreateEvent(nullptr, TRUE, ready, nullptr); }
  HRESULT MapURL(const char16_t*, GUID* destination) override {
    *destination = IID_DestNetInternet;
    return S_OK;
  }
  // The request is recorded and counted before establishResult is checked, so a refused request is
  // still seen. On failure the handle is not written and no notify is sent.
  HRESULT EstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection) override {
    std::lock_guard<std::mutex> g(lock);
    infos.push_back(*info);
    ++established;
    if (FAILED(establishResult)) return establishResult;
    *connection = handle;
    changed.notify_all();
    return S_OK;
  }
  // An empty queue gives E_FAIL. kQueryFails gives E_INVALIDARG, does not count as a query and
  // does not notify the condition variable.
  HRESULT ConnectionStatus(HANDLE, DWORD* status) override {
    std::lock_guard<std::mutex> g(lock);
    if (statuses.empty()) return E_FAIL;
    const DWORD s = statuses.front();
    statuses.pop_front();
    // One wake per status, however quickly they were queued.
    if (!statuses.empty()) SetEvent(handle);
    if (s == kQueryFails) return E_INVALIDARG;
    *status = s;
    ++queried;
    changed.notify_all();
    return S_OK;
  }
  // Records the cache argument of each release, so tests can tell a release with cache (1) from
  // one without (0).
  HRESULT ReleaseConnection(HANDLE, LONG cache) override {
    std::lock_guard<std::mutex> g(lock);
    releases.push_back(cache);
    changed.notify_all();
    return S_OK;
  }
  BOOL ReportError(const CString& parameters) override {
    std::lock_guard<std::mutex> g(lock);
    reports.push_back(parameters);
    return FALSE;  // ":MSREMNET" does not exist here
  }

  // The status is queued under the lock and the event is signalled after the lock is released.
  void Push(DWORD status) {
    {
      std::lock_guard<std::mutex> g(lock);
      statuses.push_back(status);
    }
    SetEvent(handle);
  }
  // The condition is checked under the lock for up to 10 s, and the result is false on timeout. A
  // successful establish, a counted status and a release notify the wait; ReportError does not.
  template <class Cond>
  bool WaitFor(Cond cond) {
    std::unique_lock<std::mutex> g(lock);
    return changed.wait_for(g, 10s, [&] { return cond(); });
  }

  static constexpr DWORD kQueryFails = 0xFFFFFFFFu;
  HANDLE handle;
  BOOL ready = TRUE;
  HRESULT establishResult = S_OK;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<DWORD> statuses;
  std::vector<CONNMGR_CONNECTIONINFO> infos;
  std::vector<LONG> releases;
  std::vector<CString> reports;
  int established = 0;
  int queried = 0;
};

// A waiting status keeps the worker going and a connected status keeps the connection held.
// Disconnected then releases it once with cache 1 and reports no error.
TEST(CellularConnection, WaitingThenConnectedKeepsTheLinkUntilDisconnectedReleasesWithCache) {
  ScriptedManager api;
  CCellularConnection c(&api);
  ASSERT_EQ(S_OK, c.Start());
  ASSERT_TRUE(api.WaitFor([&] { return api.established == 1; }));
  api.Push(CONNMGR_STATUS_WAITINGCONNECTION);
  ASSERT_TRUE(api.WaitFor([&] { return api.queried == 1; }));
  api.Push(CONNMGR_STATUS_CONNECTED);
  ASSERT_TRUE(api.WaitFor([&] { return api.queried == 2; }));
  EXPECT_TRUE(c.IsRunning());
  EXPECT_TRUE(platform::testing::PumpUntil([&] { return c.GetLastStatus() == CONNMGR_STATUS_CONNECTED; }, 5000));
  {
    std::lock_guard<std::mutex> g(api.lock);
    EXPECT_TRUE(api.releases.empty()) << "connected keeps the connection held";
  }
  api.Push(CONNMGR_STATUS_DISCONNECTED);
  ASSERT_TRUE(api.WaitFor([&] { return api.releases.size() == 1; }));
  EXPECT_EQ(1, api.releases[0]);
  EXPECT_TRUE(api.reports.empty());
  EXPECT_EQ(CONNMGR_STATUS_DISCONNECTED, c.GetLastStatus());

  // The request as the Connection Manager received it.
  const CONNMGR_CONNECTIONINFO& info = api.infos.at(0);
  // These are the request fields as the worker filled them and the Connection Manager received
  // them.
  EXPECT_EQ(64u, info.cbSize);
  EXPECT_EQ(1u, info.dwParams);
  EXPECT_EQ(1u, info.dwFlags);
  EXPECT_EQ(0x8000u, info.dwPriority);
  EXPECT_FALSE(info.bExclusive);
  EXPECT_FALSE(info.bDisabled);
  EXPECT_TRUE(info.guidDestNet == IID_DestNetInternet);
  EXPECT_EQ(nullptr, info.hWnd);
}

// Each failed status follows a suspended one. It must give one release with cache 0 and one report
// whose code is formatted with %x, so 0x2a gives "-CMERROR 0x2a -report". The last case checks the
// literal text directly, without Format.
TEST(CellularConnection, EveryFailedStatusReportsInLowerCaseHexAndReleasesWithoutCache) {
  for (DWORD failed : {0x21u, 0x22u, 0x24u, 0x2au}) {
    ScriptedManager api;
    CCellularConnection c(&api);
    ASSERT_EQ(S_OK, c.Start());
    api.Push(CONNMGR_STATUS_SUSPENDED);  // neither connected nor failed: keeps waiting
    api.Push(failed);
    ASSERT_TRUE(api.WaitFor([&] { return api.releases.size() == 1; })) << failed;
    EXPECT_EQ(0, api.releases[0]);
    ASSERT_EQ(1u, api.reports.size());
    CString expected;
    expected.Format(_T("-CMERROR 0x%x -report"), failed);
    EXPECT_EQ(expected, api.reports[0]);
  }
  ScriptedManager api;
  CCellularConnection c(&api);
  ASSERT_EQ(S_OK, c.Start());
  api.Push(0x21);
  ASSERT_TRUE(api.WaitFor([&] { return !api.reports.empty(); }));
  EXPECT_EQ(CString(u"-CMERROR 0x21 -report"), api.reports[0]);
}

// A failed status query releases without cache and makes no report. The last status then holds the
// query's HRESULT cast to DWORD.
TEST(CellularConnection, AFailedStatusQueryEndsQuietlyWithItsResult) {
  ScriptedManager api;
  CCellularConnection c(&api);
  ASSERT_EQ(S_OK, c.Start());
  api.Push(ScriptedManager::kQueryFails);
  ASSERT_TRUE(api.WaitFor([&] { return api.releases.size() == 1; }));
  EXPECT_EQ(0, api.releases[0]);
  EXPECT_TRUE(api.reports.empty());
  EXPECT_EQ(static_cast<DWORD>(E_INVALIDARG), c.GetLastStatus());
}

// When EstablishConnection fails, no handle exists, so nothing is released. Stop is used here to
// wait for the worker, after which the single report is checked.
TEST(CellularConnection, ARefusedRequestReportsAndReleasesNothing) {
  ScriptedManager api;
  api.establishResult = E_FAIL;
  CCellularConnection c(&api);
  ASSERT_EQ(S_OK, c.Start());
  c.Stop();
  EXPECT_EQ(1u, api.reports.size());
  EXPECT_TRUE(api.releases.empty());
}

// A second Start must first release the connection of the running worker, then establish again. A
// later status is answered by one worker only, so the release count stays at one.
TEST(CellularConnection, StartingTwiceLeavesOneWorker) {
  ScriptedManager api;
  CCellularConnection c(&api);
  ASSERT_EQ(S_OK, c.Start());
  ASSERT_TRUE(api.WaitFor([&] { return api.established == 1; }));
  ASSERT_EQ(S_OK, c.Start());
  // The first worker was stopped (and released) before the second began.
  ASSERT_TRUE(api.WaitFor([&] { return api.established == 2; }));
  EXPECT_EQ(1u, api.releases.size());
  api.Push(CONNMGR_STATUS_CONNECTED);
  ASSERT_TRUE(api.WaitFor([&] { return api.queried == 1; }));
  EXPECT_EQ(1u, api.releases.size()) << "one worker answers the status";
}

// A destructor called while the connection is held must release it with cache 0 and join the
// worker before returning.
TEST(CellularConnection, DestructionWhileConnectedReleasesAndJoins) {
  ScriptedManager api;
  {
    CCellularConnection c(&api);
    ASSERT_EQ(S_OK, c.Start());
    api.Push(CONNMGR_STATUS_CONNECTED);
    ASSERT_TRUE(api.WaitFor([&] { return api.queried == 1; }));
  }
  // Joined: the release happened before the destructor returned.
  std::lock_guard<std::mutex> g(api.lock);
  ASSERT_EQ(1u, api.releases.size());
  EXPECT_EQ(0, api.releases[0]);
}

// StartCellularConnection starts the worker only when the ready event is signalled. Otherwise it
// shows one message box and leaves the connection stopped.
TEST(CellularConnection, OwnersStartOnlyWhenTheManagerIsReady) {
  platform::testing::MessageBoxRecorder boxes;
  ScriptedManager api;
  api.ready = FALSE;
  CCellularConnection c(&api);
  StartCellularConnection(c, nullptr);
  EXPECT_FALSE(c.IsRunning());
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"网络模块未准备好，网络注册失败"), boxes.Texts()[0]);
  api.ready = TRUE;
  StartCellularConnection(c, nullptr);
  EXPECT_TRUE(c.IsRunning());
  EXPECT_EQ(1u, boxes.Texts().size());
}

// Runs against the platform's own manager with no scripted API, and unsets the route variable only
// after the connection is destroyed.
TEST(CellularConnection, ThePlatformManagerConnectsWhenTheHostHasARoute) {
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  {
    CCellularConnection c;
    StartCellularConnection(c, nullptr);
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return c.GetLastStatus() == CONNMGR_STATUS_CONNECTED; }, 10000));
  }
  unsetenv("SUITE_DEFAULT_ROUTE");
}

}  // namespace

namespace {

// Two hundred cycles of construct, Start and immediate destruction share one manager. Each cycle
// must end with exactly one release.
TEST(CellularConnection, AStopRightAfterTheStartAlwaysWakesTheWorker) {
  ScriptedManager api;
  for (int i = 0; i < 200; ++i) {
    CCellularConnection c(&api);
    ASSERT_EQ(S_OK, c.Start());
  }
  std::lock_guard<std::mutex> g(api.lock);
  EXPECT_EQ(200u, api.releases.size());
}

}  // namespace
