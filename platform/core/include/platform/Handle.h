// HANDLE values for everything the system opens through the kernel calls:
// files here, and serial ports, events and threads in the kernel layer. Each
// kind derives from KernelObject and registers itself; CloseHandle,
// ReadFile and WriteFile dispatch through the registry.
#pragma once

#include <functional>
#include <memory>

#include "platform/Types.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Stream access; kinds that are not streams refuse with ERROR_INVALID_HANDLE.
  virtual BOOL Read(void* buffer, DWORD count, DWORD* done);
  virtual BOOL Write(const void* buffer, DWORD count, DWORD* done);
  virtual BOOL Flush();
  // Called once by CloseHandle before the object is released.
  virtual BOOL Close() { return TRUE; }
};

// Registers an object and returns its new handle (never null, never
// INVALID_HANDLE_VALUE).
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
template <typename T>
std::shared_ptr<T> FindHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}
// Unregisters and closes; FALSE for an unknown handle.
BOOL RemoveHandle(HANDLE handle);

}  // namespace platform

BOOL CloseHandle(HANDLE handle);
