// How the Linux program takes memory for large blocks. A large run touches
// tens of megabytes in each of its stages, and fresh pages from the kernel
// are a sizeable part of its time: blocks of 2 MB or more ask for 2 MB
// pages (one page fault instead of 512) where the kernel leaves the choice
// to the program, and freed blocks are kept for the next stage. The blocks
// themselves are the C library's: only the advice and its settings change.
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kAdvised = kLargePage;  // a smaller block holds no large page

// Freed large blocks stay with the program for the next ones: a run's
// stages (reading, ordering, the copies) each need tens of megabytes for a
// while, and memory used before costs no fresh pages from the kernel.
const bool kKeepFreedBlocks = [] {
  constexpr int kLargest = 32 << 20;  // the largest block the C library keeps
  mallopt(M_MMAP_THRESHOLD, kLargest);
  mallopt(M_TRIM_THRESHOLD, 4 * kLargest);
  // Each thread keeps its own pool: with one pool for all, the threads
  // making copies took about 8 % more time (their blocks side by side), for
  // 1.5 MB less at the peak of a 100,000-element run.
  return true;
}();

void* Allocate(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  if (n >= kAdvised) {
    // The whole large pages inside the block.
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kLargePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
  return p;
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
