// AllocationCounter.h -- the tests' count of heap allocations, for code that must allocate nothing.
//
// Kept apart from TestSupport.h, which every test includes, so the counter's users alone depend on
// it; the test main (TestSupport.cpp) defines it.
#pragma once

namespace test {

// Counts the heap allocations of this thread while it lives (the address sanitizer's allocation
// hooks, which see every malloc and operator new of the program). Without the sanitizer it counts
// nothing and Available() is false. One counter at a time.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;
  // Allocations since the counter was made.
  long Count() const;
  static bool Available();
};

}  // namespace test
