// Work spread over several threads with the one-thread result: numbered
// jobs made in parallel and sent strictly in order, and independent parts
// of a range. Helper threads start with the caller's floating-point
// environment (rounding, x87 precision), so their arithmetic is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace k524 {

struct OrderedJobs {
  // Called in job order just before job j would be sent; false ends the run
  // quietly: nothing more is sent and failures of later jobs are dropped.
  std::function<bool(int64_t j)> proceed;
  // Makes job j into the storage of `slot` (0 .. threads-1). Runs on any
  // thread, out of order, at the same time as other jobs are made or sent.
  std::function<void(int64_t j, int slot)> make;
  // Sends job j from the storage of `slot`. Sends never overlap and come
  // in job order.
  std::function<void(int64_t j, int slot)> send;
};

// Runs jobs 0 .. count-1 on up to `threads` threads, the calling one
// included. Thread t makes jobs t, t+threads, ... and sends each one when
// every earlier job was sent, so it keeps one job's storage at a time.
// Whatever the number of threads, the calls seen in job order are those of
//   for j: if (!proceed(j)) return; make(j, 0); send(j, 0);
// and the first failure in that order is rethrown here, after every thread
// stopped. Without a helper thread (none can be started) the loop above runs.
void RunOrderedJobs(int64_t count, int threads, const OrderedJobs& jobs);

// Calls part(begin, end) for `threads` consecutive parts of [0, n) at the
// same time, the calling thread taking the first (for one thread, part(0,
// n)); a part whose thread cannot be started is done by the calling thread
// afterwards. The parts must touch disjoint data. The lowest failing part's
// failure is rethrown once every part ended.
void RunInParts(std::size_t n, int threads,
                const std::function<void(std::size_t begin, std::size_t end)>& part);

}  // namespace k524
