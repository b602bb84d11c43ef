// Jobs made in parallel and sent in order; parts of a range.
#include "util/parallel.h"

#include <cfenv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace k524 {

namespace {

// Whose turn it is to send, and whether the run stopped.
class Turns {
 public:
  // Waits until job j may be sent; false when the run stopped first.
  bool Wait(int64_t j) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return stopped_ || turn_ == j; });
    return !stopped_;
  }
  void Pass(int64_t j) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      turn_ = j + 1;
    }
    changed_.notify_all();
  }
  // Stops the run. Failures are raised only by the thread whose turn it is,
  // so the first one kept is the first in job order.
  void Stop(std::exception_ptr failure) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!stopped_) failure_ = std::move(failure);
      stopped_ = true;
    }
    changed_.notify_all();
  }
  bool Stopped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopped_;
  }
  void RethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t turn_ = 0;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

// Thread t's share: jobs t, t+threads, ...
void Work(int t, int threads, int64_t count, const OrderedJobs& jobs, Turns& turns) {
  for (int64_t j = t; j < count; j += threads) {
    if (turns.Stopped()) return;
    // A failure to make the job counts only when the job's turn comes: an
    // earlier job may fail first, or the run may end before it.
    std::exception_ptr failed;
    try {
      jobs.make(j, t);
    } catch (...) {
      failed = std::current_exception();
    }
    if (!turns.Wait(j)) return;
    try {
      if (!jobs.proceed(j)) {
        turns.Stop(nullptr);
        return;
      }
      if (failed) std::rethrow_exception(failed);
      jobs.send(j, t);
    } catch (...) {
      turns.Stop(std::current_exception());
      return;
    }
    turns.Pass(j);
  }
}

void RunInOneThread(int64_t count, const OrderedJobs& jobs) {
  for (int64_t j = 0; j < count; ++j) {
    if (!jobs.proceed(j)) return;
    jobs.make(j, 0);
    jobs.send(j, 0);
  }
}

// Starts body(t) for t = 1 .. threads-1 on helper threads that take the
// caller's floating-point environment; returns fewer when the system
// refuses a thread.
std::vector<std::thread> StartHelpers(int threads, const std::function<void(int)>& body) {
  // Each thread keeps its own copy of the call: the caller's may be a
  // temporary. What it refers to outlives the threads, which are joined.
  std::fenv_t env;
  std::fegetenv(&env);
  std::vector<std::thread> helpers;
  try {
    for (int t = 1; t < threads; ++t) {
      helpers.emplace_back([env, body, t] {
        std::fesetenv(&env);
        body(t);
      });
    }
  } catch (const std::system_error&) {
  }
  return helpers;
}

}  // namespace

void RunOrderedJobs(int64_t count, int threads, const OrderedJobs& jobs) {
  if (count < threads) threads = static_cast<int>(count);
  if (threads <= 1) return RunInOneThread(count, jobs);

  Turns turns;
  std::vector<std::thread> helpers =
      StartHelpers(threads, [&](int t) { Work(t, threads, count, jobs, turns); });
  if (static_cast<int>(helpers.size()) < threads - 1) {
    // Fewer threads than the shares: the helpers started have sent nothing
    // (job 0 is this thread's), so they stop and the jobs run here alone.
    turns.Stop(nullptr);
    for (std::thread& h : helpers) h.join();
    return RunInOneThread(count, jobs);
  }
  Work(0, threads, count, jobs, turns);
  for (std::thread& h : helpers) h.join();
  turns.RethrowFailure();
}

void RunInParts(std::size_t n, int threads,
                const std::function<void(std::size_t begin, std::size_t end)>& part) {
  if (n < static_cast<std::size_t>(threads)) threads = static_cast<int>(n);
  if (threads <= 1) return part(0, n);
  const std::size_t parts = static_cast<std::size_t>(threads);
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](int t) {
    const std::size_t k = static_cast<std::size_t>(t);
    try {
      part(n * k / parts, n * (k + 1) / parts);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers = StartHelpers(threads, run);
  run(0);
  for (std::thread& h : helpers) h.join();
  // The parts of helpers the system refused.
  for (std::size_t k = helpers.size() + 1; k < parts; ++k) run(static_cast<int>(k));
  for (const std::exception_ptr& f : failures) {
    if (f) std::rethrow_exception(f);
  }
}

}  // namespace k524
