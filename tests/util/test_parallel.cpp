// Work spread over threads: jobs sent in order, whose calls seen in job
// order are the one-thread loop's whatever the timing, and parts of a range.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "util/parallel.h"

namespace k524 {
namespace {

// What one run did, as seen from the sending side.
struct Trace {
  std::mutex mutex;
  std::vector<int64_t> proceeded, sent;
  std::vector<int64_t> made;        // job made into each slot, checked when sent
  std::vector<std::string> faults;  // a send that found another job's storage
  std::atomic<int> sending{0};      // sends running at once
};

// Uneven making times, so that later jobs are often ready first.
void Jitter(int64_t j) {
  // The delay is (j·7919 mod 5)·150 µs, between 0 and 600 µs: job 0 waits 0, job 1 waits 600 (7919
  // mod 5 is 4), job 2 waits 450, so a later job often finishes making before an earlier one.
  std::this_thread::sleep_for(std::chrono::microseconds((j * 7919) % 5 * 150));
}

// The jobs record every call into the trace. made has one entry per thread, so the slots handed to
// make and send are taken to be below the thread count.
OrderedJobs Recorder(Trace& trace, int threads) {
  trace.made.assign(static_cast<size_t>(threads), -1);
  OrderedJobs jobs;
  // Never asks to stop, so every job is expected to proceed.
  jobs.proceed = [&](int64_t j) {
    trace.proceeded.push_back(j);
    return true;
  };
  jobs.make = [&](int64_t j, int slot) {
    Jitter(j);
    trace.made[static_cast<size_t>(slot)] = j;
  };
  jobs.send = [&](int64_t j, int slot) {
    // fetch_add returns the count before this send. Anything other than zero means another send
    // was still running, and the 50 µs sleep below widens the window in which such an overlap
    // would show.
    if (trace.sending.fetch_add(1) != 0) trace.faults.push_back("overlapping sends");
    // A different number here means the slot was reused by a later make before this job was sent.
    if (trace.made[static_cast<size_t>(slot)] != j)
      trace.faults.push_back("job " + std::to_string(j));
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    trace.sent.push_back(j);
    trace.sending.fetch_sub(1);
  };
  return jobs;
}

// Jobs 0 to n-1 in order; empty for n of 0.
std::vector<int64_t> Upto(int64_t n) {
  std::vector<int64_t> v;
  for (int64_t j = 0; j < n; ++j) v.push_back(j);
  return v;
}

TEST(OrderedJobs, EveryJobIsSentOnceInOrderFromItsOwnStorage) {
  // The thread counts include more threads than jobs, as with count 0, 1 or 2.
  for (int threads : {1, 2, 3, 5}) {
    for (int64_t count : {0, 1, 2, 3, 7, 40}) {
      Trace trace;
      RunOrderedJobs(count, threads, Recorder(trace, threads));
      const std::string where = std::to_string(threads) + " threads, " + std::to_string(count);
      EXPECT_EQ(trace.sent, Upto(count)) << where;
      EXPECT_EQ(trace.proceeded, Upto(count)) << where;
      // gtest evaluates the streamed message only on failure, so front() is reached only when
      // faults is non-empty.
      EXPECT_TRUE(trace.faults.empty()) << where << ": " << trace.faults.front();
    }
  }
}

TEST(OrderedJobs, TheFirstFailureInJobOrderIsRethrownAfterTheJobsBeforeIt) {
  struct Case {
    const char* name;
    int64_t makeFails, sendFails;  // -1: none
    int64_t sentUpTo;              // jobs 0 .. sentUpTo-1 are sent
    const char* rethrown;
  };
  const Case cases[] = {
      {"a make", 5, -1, 5, "make 5"},
      {"a send", -1, 3, 3, "send 3"},
      {"an earlier send before a later make", 6, 2, 2, "send 2"},
      {"an earlier make before a later send", 2, 6, 2, "make 2"},
      {"the first job", 0, -1, 0, "make 0"},
      {"the last job", -1, 11, 11, "send 11"},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 2, 4}) {
      Trace trace;
      OrderedJobs jobs = Recorder(trace, threads);
      // The wrappers below fail on one chosen job and otherwise hand the call to these recording
      // callbacks.
      const OrderedJobs plain = jobs;
      jobs.make = [&](int64_t j, int slot) {
        if (j == c.makeFails) throw std::runtime_error("make " + std::to_string(j));
        plain.make(j, slot);
      };
      jobs.send = [&](int64_t j, int slot) {
        if (j == c.sendFails) throw std::runtime_error("send " + std::to_string(j));
        plain.send(j, slot);
      };
      std::string rethrown;
      try {
        RunOrderedJobs(12, threads, jobs);
      } catch (const std::runtime_error& e) {
        rethrown = e.what();
      }
      // For example, in "an earlier send before a later make", send 2 throws and make 6 may
      // already have run on a helper, yet only "send 2" comes back.
      EXPECT_EQ(rethrown, c.rethrown) << c.name << ", " << threads << " threads";
      // Nothing from the failing job onward is sent; a failed make also means its own job is never
      // sent.
      EXPECT_EQ(trace.sent, Upto(c.sentUpTo)) << c.name << ", " << threads << " threads";
    }
  }
}

TEST(OrderedJobs, AStopEndsTheRunQuietlyAndDropsLaterFailures) {
  for (int threads : {1, 2, 3}) {
    Trace trace;
    OrderedJobs jobs = Recorder(trace, threads);
    const OrderedJobs plain = jobs;
    // plain.proceed records j before the test, so job 6 appears among the proceeded jobs even
    // though it stops the run.
    jobs.proceed = [&](int64_t j) { return plain.proceed(j) && j != 6; };
    jobs.make = [&](int64_t j, int slot) {
      if (j >= 6) throw std::runtime_error("made after the stop");
      plain.make(j, slot);
    };
    // Makes for jobs 6 and later throw, but no exception may leave the run.
    EXPECT_NO_THROW(RunOrderedJobs(20, threads, jobs)) << threads << " threads";
    EXPECT_EQ(trace.sent, Upto(6)) << threads << " threads";
    EXPECT_EQ(trace.proceeded, Upto(7)) << threads << " threads";
  }
}

// Rounding and, on x87, the precision of long double: a helper thread must
// compute exactly as the calling thread does.
struct FloatState {
  int rounding;
  bool longDoubleWiderThanDouble;
  bool operator==(const FloatState&) const = default;
};

FloatState CurrentFloatState() {
  // volatile keeps the sum from being folded at compile time. Whether 1 + 2^-60 stays apart from 1
  // depends on both the precision of long double and the rounding mode, and the helpers must agree
  // with the caller on both.
  volatile long double one = 1.0L, tiny = 0x1p-60L;
  return {std::fegetround(), one + tiny != one};
}

TEST(OrderedJobs, HelperThreadsComputeInTheCallersFloatingPointEnvironment) {
  const int saved = std::fegetround();
  for (int rounding : {FE_TONEAREST, FE_UPWARD}) {
    ASSERT_EQ(std::fesetround(rounding), 0);
    const FloatState caller = CurrentFloatState();
    std::vector<FloatState> seen(3);
    OrderedJobs jobs;
    jobs.proceed = [](int64_t) { return true; };
    jobs.make = [&](int64_t, int slot) { seen[static_cast<size_t>(slot)] = CurrentFloatState(); };
    jobs.send = [](int64_t, int) {};
    RunOrderedJobs(3, 3, jobs);
    // The saved mode is restored before the checks, so a failed expectation leaves no changed
    // rounding behind.
    std::fesetround(saved);
    for (size_t t = 0; t < seen.size(); ++t) {
      EXPECT_EQ(seen[t].rounding, caller.rounding) << "thread " << t;
      EXPECT_EQ(seen[t].longDoubleWiderThanDouble, caller.longDoubleWiderThanDouble)
          << "thread " << t;
    }
  }
}

TEST(RunInParts, EveryIndexIsDoneOnceAndFailuresComeBack) {
  for (int threads : {1, 2, 3, 8}) {
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1000}}) {
      std::vector<int> done(n, 0);
      std::atomic<int> calls{0};
      RunInParts(n, threads, [&](std::size_t begin, std::size_t end) {
        ++calls;
        for (std::size_t i = begin; i < end; ++i) ++done[i];
      });
      EXPECT_EQ(done, std::vector<int>(n, 1)) << threads << " threads, " << n;
      // At least one call even for an empty range, otherwise one per part: 8 threads over 5
      // indices gives 5 calls, and 3 threads over 0 indices gives 1.
      EXPECT_EQ(calls.load(), std::max(1, std::min(threads, static_cast<int>(n))))
          << threads << " threads, " << n;
    }
    // Every part fails: the first one's failure is the one rethrown.
    std::string rethrown;
    try {
      // Every part throws, and whichever thread fails first, the part starting at 0 must be the
      // one rethrown.
      RunInParts(100, threads, [](std::size_t begin, std::size_t) {
        throw std::runtime_error("part at " + std::to_string(begin));
      });
    } catch (const std::runtime_error& e) {
      rethrown = e.what();
    }
    EXPECT_EQ(rethrown, "part at 0") << threads << " threads";
  }
}

TEST(RunInParts, PartsComputeInTheCallersFloatingPointEnvironment) {
  const int saved = std::fegetround();
  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  const FloatState caller = CurrentFloatState();
  std::vector<FloatState> seen(4);
  // Four indices in four parts give parts starting at 0 to 3, one index each, so each part writes
  // its own entry of seen.
  RunInParts(4, 4, [&](std::size_t begin, std::size_t) { seen[begin] = CurrentFloatState(); });
  std::fesetround(saved);
  for (size_t t = 0; t < seen.size(); ++t) EXPECT_TRUE(seen[t] == caller) << "part " << t;
}

}  // namespace
}  // namespace k524
