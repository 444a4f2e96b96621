/*
 * Backs the byte queue with anonymous mmap pages. Grow copies the buffered bytes into a fresh,
 * larger mapping and releases the old one. Append grows or compacts the storage before copying
 * bytes in. Read, Erase and Clear either go through Remove or reset the head, and these are the
 * only places the removal counter changes; Find only reads. A process-wide limit lets tests make
 * storage requests fail.
 */
#include "core/ByteFifo.h"

#include <sys/mman.h>

#include <atomic>
#include <cstring>

namespace {

// Shared by every queue in the process; 0 means no limit.
std::atomic<std::uint64_t> g_allocationLimit{0};

// Whole committed pages from the system, as the queue's storage.
unsigned char* ObtainPages(std::uint64_t bytes) {
  std::uint64_t limit = g_allocationLimit.load(std::memory_order_relaxed);
  // A request over the limit fails the same way a failed mapping does, so callers see Grow return
  // 0.
  if (limit != 0 && bytes > limit) return nullptr;
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

void ReleasePages(unsigned char* p, std::uint64_t bytes) {
  if (p) munmap(p, bytes);
}

std::uint64_t RoundToPages(std::uint64_t n) {
  // Rounds up to a whole number of pages, e.g. 5000 gives 8192 and 4096 stays 4096.
  return (n + CByteFifo::kPageSize - 1) / CByteFifo::kPageSize * CByteFifo::kPageSize;
}

}  // namespace

void CByteFifo::SetAllocationLimitForTest(std::uint64_t bytes) { g_allocationLimit.store(bytes); }

CByteFifo::~CByteFifo() { ReleasePages(base_, capacity_); }

std::uint32_t CByteFifo::Grow(std::uint64_t size) {
  // Storage never shrinks: a size below the current capacity changes nothing.
  if (size < capacity_) return 0;
  std::uint64_t rounded = RoundToPages(size);
  // Capacity is a 32-bit count; a size that does not fit is refused.
  if (rounded > 0xFFFFF000ull || rounded == 0) return 0;
  // The page count is already right, e.g. Grow(capacity) returns the capacity without remapping.
  if (rounded == capacity_) return capacity_;
  unsigned char* fresh = ObtainPages(rounded);
  if (!fresh) return 0;
  std::uint32_t used = GetSize();
  // Only the live bytes from the head are copied, so the new storage starts compacted at offset 0.
  if (used) std::memcpy(fresh, head_, used);
  ReleasePages(base_, capacity_);
  base_ = fresh;
  head_ = fresh;
  end_ = fresh + used;
  capacity_ = static_cast<std::uint32_t>(rounded);
  return capacity_;
}

std::uint32_t CByteFifo::Append(const void* bytes, std::uint32_t count) {
  if (count == 0) return 0;
  std::uint64_t want = static_cast<std::uint64_t>(GetSize()) + count;
  if (want > capacity_ && Grow(want) == 0) return 0;
  // Example: capacity 4096 with the head at 3000 and 500 bytes used, appending 700 bytes. The
  // total of 1200 fits, but 3500 + 700 overruns the storage, so the 500 bytes move to the base
  // first.
  if (end_ + count > base_ + capacity_) {
    // Room at the end only after moving the bytes to the start.
    const std::uint32_t used = GetSize();
    std::memmove(base_, head_, used);
    head_ = base_;
    end_ = base_ + used;
  }
  std::memcpy(end_, bytes, count);
  end_ += count;
  return count;
}

std::uint32_t CByteFifo::Find(const void* pattern, std::uint32_t length, std::uint32_t start) const {
  std::uint32_t size = GetSize();
  // The sum is taken in 64 bits so a large start cannot wrap around and pass the check.
  if (length == 0 || size < length || static_cast<std::uint64_t>(size) < static_cast<std::uint64_t>(length) + start)
    return 0;
  const unsigned char* pat = static_cast<const unsigned char*>(pattern);
  const unsigned char* last = head_ + (size - length);
  for (const unsigned char* p = head_ + start; p <= last; ++p) {
    // memchr jumps to the next byte that matches the pattern's first byte; after a failed full
    // compare, the loop's ++p resumes one byte past it.
    p = static_cast<const unsigned char*>(std::memchr(p, pat[0], last - p + 1));
    if (!p) return 0;
    // The result is an end position, so a match at the head with length 3 gives 3; since length is
    // at least 1, 0 can only mean no match.
    if (std::memcmp(p, pat, length) == 0) return static_cast<std::uint32_t>(p - head_) + length;
  }
  return 0;
}

std::uint32_t CByteFifo::Read(void* destination, std::uint32_t count, std::uint32_t offset, int peek) {
  std::uint64_t reach = static_cast<std::uint64_t>(count) + offset;
  if (reach > capacity_) return 0;
  std::uint32_t size = GetSize();
  if (offset >= size) return 0;
  // A read that runs past the buffered bytes is cut to what is there, e.g. size 10, offset 4 and
  // count 20 copies 6 bytes.
  if (reach > size) count = size - offset;
  if (count != 0) {
    std::memcpy(destination, head_ + offset, count);
    // Remove is given the offset, so a non-peek read from the middle also closes the gap.
    if (!peek) Remove(count, offset);
  }
  return count;
}

std::uint32_t CByteFifo::Erase(std::uint32_t count, std::uint32_t offset) {
  std::uint64_t reach = static_cast<std::uint64_t>(count) + offset;
  if (reach > capacity_) return 0;
  std::uint32_t size = GetSize();
  if (offset >= size) return 0;
  // Example: with size 10 and offset 4, any count of 6 or more erases the last 6 bytes.
  if (reach >= size) count = size - offset;
  if (count != 0) Remove(count, offset);
  return count;
}

void CByteFifo::Remove(std::uint32_t count, std::uint32_t offset) {
  ++removals_;
  // Only the offset bytes in front of the gap move. Example: offset 2 and count 3 moves bytes 0-1
  // to positions 3-4, and the head then advances by 3.
  if (offset) std::memmove(head_ + count, head_, offset);
  head_ += count;
  // An emptied queue rewinds to the start of its storage, so later appends get the whole capacity
  // without compacting.
  if (head_ == end_) head_ = end_ = base_;
}

void CByteFifo::Clear() {
  ++removals_;
  head_ = end_ = base_;
  // A queue with no storage yet gets one page here, so Clear also serves as the first allocation.
  if (!base_) Grow(kPageSize);
}
