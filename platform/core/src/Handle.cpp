/*
 * Maps opaque HANDLE values to kernel objects kept in one process-wide registry under a mutex.
 * AddHandle gives each object a fresh number, and FindHandle returns a shared owner so the object
 * stays alive even if another thread closes the handle meanwhile. RemoveHandle, which CloseHandle
 * calls, drops the entry before calling the object's Close.
 */
#include "platform/Handle.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct Registry {
  std::mutex lock;
  // Handles are issued as 0x1000, 0x1004, 0x1008 and so on, so every value is a multiple of 4.
  std::uintptr_t next = 0x1000;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
};

Registry& Handles() {
  static Registry* r = new Registry;  // outlives threads still running at exit
  return *r;
}

}  // namespace

// Default for objects that cannot be read: it reports zero bytes and fails with
// ERROR_INVALID_HANDLE. Write does the same, while Flush succeeds with nothing to do.
BOOL KernelObject::Read(void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
BOOL KernelObject::Write(const void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
BOOL KernelObject::Flush() { return TRUE; }

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  // A null object gets no entry and sets no last-error code.
  if (!object) return INVALID_HANDLE_VALUE;
  Registry& r = Handles();
  std::lock_guard<std::mutex> g(r.lock);
  std::uintptr_t id = r.next;
  r.next += 4;  // never reused
  r.objects.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  Registry& r = Handles();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == r.objects.end() ? nullptr : it->second;
}

BOOL RemoveHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;
  {
    Registry& r = Handles();
    std::lock_guard<std::mutex> g(r.lock);
    auto it = r.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == r.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    r.objects.erase(it);
  }
  // Closed outside the lock: a port's close may wait for its worker threads.
  return object->Close();
}

}  // namespace platform

BOOL CloseHandle(HANDLE handle) { return platform::RemoveHandle(handle); }
