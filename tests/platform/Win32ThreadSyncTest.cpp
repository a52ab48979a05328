// Win32ThreadSyncTest.cpp -- threads, events, condition variables and overlapped reads with completions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32ThreadCreate.h"
#include "tests/TestSupport.h"

namespace {

// Drives the Win32 thread, event and overlapped-read calls and checks the codes they return.
// Shared_t is the meeting point of a test and its thread: the test sets m_bGo under m_Lock and
// wakes m_Wake, and WaitForGo then leaves a mark in m_iSeen and a known exit code. Completed
// appends each finished read to g_completed, so one string comparison covers the results and their
// order.
struct Shared_t {
  CRITICAL_SECTION m_Lock;
  CONDITION_VARIABLE m_Wake;
  bool m_bGo = false;
  std::atomic<int> m_iSeen{0};
};

DWORD WaitForGo(void* parameter) {
  auto* shared = static_cast<Shared_t*>(parameter);
  // The lock is held while m_bGo is tested. The sleep gives it up while waiting and takes it back
  // before returning, and the loop tests again because a wake may be spurious.
  EnterCriticalSection(&shared->m_Lock);
  while (!shared->m_bGo) SleepConditionVariableCS(&shared->m_Wake, &shared->m_Lock, INFINITE);
  LeaveCriticalSection(&shared->m_Lock);
  // Written after the lock is left, hence the atomic.
  shared->m_iSeen = 1;
  return 42;
}

std::string g_completed;
void Completed(DWORD error, DWORD bytes, OVERLAPPED* overlapped) {
  // ReadFileEx leaves hEvent to its caller, so the tests keep the buffer's address there. The
  // buffer has no terminator; the byte count bounds the copy.
  g_completed += std::to_string(error) + ":" + std::to_string(bytes) + ":" +
                 std::string(static_cast<char*>(overlapped->hEvent), bytes) + ";";
}

}  // namespace

TEST(Win32ThreadTest, AThreadSleepsOnItsConditionAtIdlePriorityUntilWoken) {
  Shared_t shared;
  InitializeCriticalSection(&shared.m_Lock);
  InitializeConditionVariable(&shared.m_Wake);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitForGo, &shared, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_IDLE));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_IDLE);
  EXPECT_EQ(WaitForSingleObject(thread, 100), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  // STILL_ACTIVE is 259, so it can't be mistaken for the thread's own 42.
  EXPECT_EQ(code, STILL_ACTIVE);
  FILETIME user{};
  ASSERT_TRUE(GetThreadTimes(thread, nullptr, nullptr, nullptr, &user));
  EXPECT_LT(Win32FileTimeToU64(user), 200000u);  // a sleeping thread has used < 20 ms
  // Changing m_bGo under the lock keeps the wake from falling between the thread's test and its
  // sleep.
  EnterCriticalSection(&shared.m_Lock);
  shared.m_bGo = true;
  WakeAllConditionVariable(&shared.m_Wake);
  LeaveCriticalSection(&shared.m_Lock);
  // The thread uses the lock and the condition on this stack, so it must end before they are
  // deleted.
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(shared.m_iSeen, 1);
  EXPECT_TRUE(CloseHandle(thread));
  DeleteConditionVariable(&shared.m_Wake);
  DeleteCriticalSection(&shared.m_Lock);
}

TEST(Win32SyncTest, ManualAndAutoResetEvents) {
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays set
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // released one waiter
  EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
  CloseHandle(manual);
  CloseHandle(automatic);
}

TEST(Win32FileAsyncTest, CompletionsRunAtTheNextAlertableWait) {
  std::string path = test::ScratchDir() + "/async.bin";
  ASSERT_TRUE(test::WriteFile(path, "0123456789"));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char first[4], second[8], third[4];
  OVERLAPPED a{}, b{}, c{};
  // Of ten bytes, offset 2 yields "2345", offset 6 has four of the eight asked for, and offset 40
  // lies past the end: error 38 (ERROR_HANDLE_EOF) with no bytes.
  a.Offset = 2;
  a.hEvent = first;
  b.Offset = 6;
  b.hEvent = second;
  c.Offset = 40;
  c.hEvent = third;
  g_completed.clear();
  ASSERT_TRUE(ReadFileEx(file, first, 4, &a, Completed));
  ASSERT_TRUE(ReadFileEx(file, second, 8, &b, Completed));
  ASSERT_TRUE(ReadFileEx(file, third, 4, &c, Completed));
  EXPECT_EQ(g_completed, "");  // nothing runs before an alertable wait
  EXPECT_EQ(SleepEx(0, FALSE), 0u);
  EXPECT_EQ(g_completed, "");
  EXPECT_EQ(SleepEx(0, TRUE), WAIT_IO_COMPLETION);
  EXPECT_EQ(g_completed, "0:4:2345;0:4:6789;38:0:;");
  EXPECT_EQ(SleepEx(0, TRUE), 0u);
  EXPECT_TRUE(CancelIo(file));
  CloseHandle(file);

  char text[128];
  EXPECT_GT(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           ERROR_FILE_NOT_FOUND, 0, text, sizeof(text), nullptr),
            0u);
  EXPECT_STREQ(text, "The system cannot find the file specified.\r\n");
}
