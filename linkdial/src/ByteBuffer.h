// The growable byte FIFO in which Linkdial collects received bytes before
// the reply parser cuts them into lines. Held bytes always start at the
// front of the block; the block grows in 1,024-byte steps and never shrinks.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.h"

class CByteBuffer {
 public:
  CByteBuffer() = default;
  virtual ~CByteBuffer() = default;
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;

  // Copies n bytes behind the held ones; returns n.
  UINT Append(const BYTE* bytes, UINT n);
  // Takes min(n, held) bytes from the front; 0 when n exceeds the capacity.
  UINT Read(BYTE* out, UINT n);
  // As Read without copying out.
  UINT Delete(UINT n);
  // The byte at index, 0 outside the held bytes.
  BYTE GetAt(int index) const;
  // FALSE at or beyond the held count.
  BOOL GetByte(UINT index, BYTE* out) const;
  // Index of the first held byte equal to value, -1 when none.
  int Find(BYTE value) const;
  BYTE* GetBuffer(UINT offset = 0);
  UINT GetBufferLen() const { return held_; }
  void ClearBuffer();

  UINT GetCapacity() const { return static_cast<UINT>(block_.size()); }

 private:
  // Re-sizes the block for `wanted` bytes in 2,048-byte steps, never below
  // the current capacity.
  void ReAllocate(UINT wanted);

  std::vector<BYTE> block_;
  UINT held_ = 0;
};
