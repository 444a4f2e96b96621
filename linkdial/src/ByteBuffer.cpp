/*
 * Keeps received bytes as a FIFO in one vector. Append copies bytes behind the held count and
 * grows the block, while Read and Delete take bytes from the front and move the rest down, so
 * index 0 is always the oldest byte. The block is never made smaller.
 */
#include "ByteBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
// Rounds n up to a multiple of step, so RoundUp(1500, 1024) is 2048.
UINT RoundUp(UINT n, UINT step) { return (n + step - 1) / step * step; }
}  // namespace

UINT CByteBuffer::Append(const BYTE* bytes, UINT n) {
  if (n == 0 || !bytes) return n;
  UINT needed = held_ + n;
  if (needed > block_.size()) {
    // Needing 1500 bytes gives a 2048-byte block, and the held bytes are copied in before the
    // swap.
    std::vector<BYTE> grown(RoundUp(needed, 1024));
    if (held_) std::memcpy(grown.data(), block_.data(), held_);
    block_.swap(grown);
  }
  std::memcpy(block_.data() + held_, bytes, n);
  held_ += n;
  return n;
}

UINT CByteBuffer::Read(BYTE* out, UINT n) {
  if (n > block_.size()) return 0;
  UINT take = std::min(n, held_);
  if (take && out) std::memcpy(out, block_.data(), take);
  // The ranges overlap, so memmove is needed here.
  if (take) std::memmove(block_.data(), block_.data() + take, held_ - take);
  held_ -= take;
  // This can still grow the block: a 1024-byte block holding 500 bytes becomes 2048 bytes.
  ReAllocate(held_);
  return take;
}

UINT CByteBuffer::Delete(UINT n) { return Read(nullptr, n); }

BYTE CByteBuffer::GetAt(int index) const {
  if (index < 0 || static_cast<UINT>(index) >= held_) return 0;
  return block_[static_cast<std::size_t>(index)];
}

BOOL CByteBuffer::GetByte(UINT index, BYTE* out) const {
  if (index >= held_) return FALSE;
  if (out) *out = block_[index];
  return TRUE;
}

int CByteBuffer::Find(BYTE value) const {
  for (UINT i = 0; i < held_; ++i)
    if (block_[i] == value) return static_cast<int>(i);
  return -1;
}

BYTE* CByteBuffer::GetBuffer(UINT offset) { return block_.empty() ? nullptr : block_.data() + offset; }

void CByteBuffer::ClearBuffer() {
  held_ = 0;
  ReAllocate(2048);
}

void CByteBuffer::ReAllocate(UINT wanted) {
  UINT size = RoundUp(wanted, 2048);
  if (size < block_.size()) return;
  block_.resize(size);
}
