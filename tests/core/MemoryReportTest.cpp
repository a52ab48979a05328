// MemoryReportTest.cpp -- allocation alignment, reference counting, FatalError and Warning.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>

#include "core/CallbackLists.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "platform/win32/Win32MessageBox.h"

TEST(MemoryTest, EveryBlockIs16ByteAligned) {
  for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(1016), size_t(1017),
                      size_t(4096), size_t(1) << 20}) {
    void* block = MemAlloc(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
    MemFree(block);
  }
  MemFree(nullptr);
  void* grown = MemRealloc(MemAlloc(8), 100000);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 16, 0u);
  MemFree(grown);
}

namespace {
int g_destroyed = 0;
struct Counted : ComObject_c {
  ~Counted() override { ++g_destroyed; }
};
}  // namespace

TEST(MemoryTest, LastReleaseDestroysAtOnce) {
  g_destroyed = 0;
  auto* object = new Counted();
  object->AddRef();
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(g_destroyed, 0);
  object->Release();
  EXPECT_EQ(g_destroyed, 1);
  ComObject_c::Destroy(nullptr);
}

namespace {
int g_pooled = 0;
// A class that gives its memory back elsewhere overrides Destroy; the last release goes there.
struct Pooled : ComObject_c {
  void Destroy() override {
    ++g_pooled;
    delete this;
  }
};
}  // namespace

TEST(MemoryTest, LastReleaseGoesThroughTheVirtualDestroy) {
  g_pooled = 0;
  (new Pooled())->Release();
  EXPECT_EQ(g_pooled, 1);
  ComObject_c* object = new Pooled();
  ComObject_c::Destroy(object);
  EXPECT_EQ(g_pooled, 2);
}

namespace {
// Address-checked builds keep the checker's own operator new and delete (core/Memory.cpp).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckerOperators = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCheckerOperators = true;
#else
constexpr bool kCheckerOperators = false;
#endif
#else
constexpr bool kCheckerOperators = false;
#endif
}  // namespace

TEST(MemoryDeathTest, AnAllocationThatCannotBeMetReportsItsSize) {
  // Whichever way a request fails, the report names its size: MemAlloc's own, and operator new's
  // (the checker's report where the checker owns the operators, MemAlloc's elsewhere).
  volatile size_t huge = SIZE_MAX - 4;  // not a constant the compiler would refuse
  EXPECT_EXIT(static_cast<void>(MemAlloc(huge)), testing::ExitedWithCode(1),
              "Can't allocate additional 18446744073709551611 bytes");
  const char* operatorReport = kCheckerOperators ? "allocat.* 0xfffffffffffffffb"
                                                 : "Can't allocate additional 18446744073709551611 bytes";
  EXPECT_EXIT(static_cast<void>(::operator new(huge)), testing::ExitedWithCode(1), operatorReport);
  EXPECT_EXIT(static_cast<void>(::operator new[](huge, std::align_val_t(64))), testing::ExitedWithCode(1),
              operatorReport);
  auto* aligned = new (std::align_val_t(64)) char[3];
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  ::operator delete[](aligned, std::align_val_t(64));
}

TEST(MemoryDeathTest, TheAddressCheckerSeesABlockReleasedByTheWrongForm) {
  if (!kCheckerOperators) GTEST_SKIP() << "the operators are MemAlloc's in a build without the checker";
  // Each pair is a fault the checker must see: the array form released as one object, a block of
  // MemAlloc released by delete, and a sized release of another size.
  // The blocks pass a volatile pointer, so that the compiler does not refuse the pairs itself.
  const auto opaque = [](void* block) {
    void* volatile hidden = block;
    return static_cast<void*>(hidden);
  };
  EXPECT_DEATH(::operator delete(opaque(new char[8])), "alloc-dealloc-mismatch");
  EXPECT_DEATH(::operator delete(opaque(MemAlloc(8))), "alloc-dealloc-mismatch");
  EXPECT_DEATH(::operator delete(opaque(::operator new(32)), 8), "new-delete-type-mismatch");
}

TEST(FatalErrorDeathTest, ShowsTheAbortBoxAndExitsWithOne) {
  EXPECT_EXIT(FatalError("broken %d", 7), testing::ExitedWithCode(1), "Application aborted!.*broken 7");
}

TEST(FatalErrorDeathTest, LongTextIsCutAt1023Characters) {
  std::string longText(3000, 'x');
  EXPECT_EXIT(
      {
        SetFatalErrorHook([](const char* text) {
          // The hook sees exactly what the box will show.
          if (std::string(text).size() != 1023) _exit(3);
        });
        FatalError("%s", longText.c_str());
      },
      testing::ExitedWithCode(1), "");
}

TEST(FatalErrorDeathTest, FromAnotherThreadEndsAtOnce) {
  EXPECT_EXIT(
      {
        std::thread worker([] { FatalError("worker failed"); });
        worker.join();
      },
      testing::ExitedWithCode(1), "worker failed");
}

// A fatal error raised while the first is still being reported (here by an exit-time handler)
// ends the process at once.
TEST(FatalErrorDeathTest, ASecondFatalErrorEndsAtOnce) {
  EXPECT_EXIT(
      {
        std::atexit([] { FatalError("second %d", 2); });
        FatalError("first");
      },
      testing::ExitedWithCode(1), "first.*\\[Application aborted!\\] second 2");
}

namespace {
int g_warningRuns = 0;
void NestedWarning(const char* text) {
  ++g_warningRuns;
  Warning("nested from %s", text);
}
}  // namespace

TEST(WarningTest, ReturnsLengthWithoutBoxesAndAnswerWithThem) {
  Win32ClearMessageBoxes();
  SetWarningMessageBoxes(false);
  EXPECT_EQ(Warning("abc %d", 12), 6);
  EXPECT_TRUE(Win32GetMessageBoxes().empty());
  SetWarningMessageBoxes(true);
  EXPECT_EQ(Warning("shown"), IDOK);
  ASSERT_EQ(Win32GetMessageBoxes().size(), 1u);
  EXPECT_EQ(Win32GetMessageBoxes()[0].caption, "Warning!");
  EXPECT_EQ(Win32GetMessageBoxes()[0].text, "shown");
  SetWarningMessageBoxes(false);
}

TEST(WarningTest, WarningInsideAListenerIsFormattedButNotPassedOnAgain) {
  Win32ClearMessageBoxes();
  g_warningRuns = 0;
  g_WarningCallbacks.Add(NestedWarning);
  SetWarningMessageBoxes(true);
  Warning("outer");
  SetWarningMessageBoxes(false);
  g_WarningCallbacks.Unregister(NestedWarning);
  EXPECT_EQ(g_warningRuns, 1);
  ASSERT_EQ(Win32GetMessageBoxes().size(), 2u);
  EXPECT_EQ(Win32GetMessageBoxes()[0].text, "nested from outer");
  EXPECT_EQ(Win32GetMessageBoxes()[1].text, "outer");
}
