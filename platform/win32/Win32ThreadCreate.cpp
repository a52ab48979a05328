// Win32ThreadCreate.cpp -- CreateThread and its kin over std::thread and the POSIX scheduler.
#include "platform/win32/Win32ThreadCreate.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "platform/win32/Win32Error.h"

namespace {

// Shared by the handle and the running thread, so either may go first.
struct ThreadState_t {
  std::mutex m_Mutex;
  // Signals two changes, started and ended, so each waiter must name the flag it waits for and
  // notifiers wake all.
  std::condition_variable m_Ended;
  bool m_bEnded = false;
  DWORD m_uExitCode = STILL_ACTIVE;
  // Written by the new thread itself; meaningful only once m_bStarted is true.
  pid_t m_iTid = 0;
  bool m_bStarted = false;
};

// The object behind a thread handle. It owns the std::thread, while everything the running thread
// touches lies in the shared state, so deleting the object cannot pull memory from under the
// thread.
class Win32ThreadObject_c : public Win32Object_c {
 public:
  Win32ThreadObject_c() : Win32Object_c(KIND_THREAD), m_pState(std::make_shared<ThreadState_t>()) {}
  ~Win32ThreadObject_c() override {
    // Destroying a joinable std::thread ends the process, so it has to be joined or detached
    // first. Joining is chosen only after the thread's function has returned, so closing a handle
    // does not wait for that function.
    if (!m_Thread.joinable()) return;
    bool ended;
    {
      std::lock_guard<std::mutex> lock(m_pState->m_Mutex);
      ended = m_pState->m_bEnded;
    }
    if (ended)
      m_Thread.join();
    else
      m_Thread.detach();
  }

  // Unlike an auto-reset event, nothing is consumed: once the thread has ended, every wait on it
  // succeeds at once.
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock<std::mutex> lock(m_pState->m_Mutex);
    auto ended = [this] { return m_pState->m_bEnded; };
    if (milliseconds == INFINITE)
      m_pState->m_Ended.wait(lock, ended);
    else if (!m_pState->m_Ended.wait_for(lock, std::chrono::milliseconds(milliseconds), ended))
      return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
  }

  std::shared_ptr<ThreadState_t> m_pState;
  std::thread m_Thread;
  // The level last asked for, not one read back from the scheduler.
  int m_iPriority = THREAD_PRIORITY_NORMAL;
};

Win32ThreadObject_c* ThreadFromHandle(HANDLE handle) {
  return static_cast<Win32ThreadObject_c*>(Win32Object_c::FromHandle(handle, Win32Object_c::KIND_THREAD));
}

// Blocks until the new thread has stored its kernel id. The id is needed because the nice value is
// set by thread id rather than through std::thread.
pid_t WaitForTid(ThreadState_t& state) {
  std::unique_lock<std::mutex> lock(state.m_Mutex);
  state.m_Ended.wait(lock, [&] { return state.m_bStarted; });
  return state.m_iTid;
}

}  // namespace

// Security, stack size and flags are ignored, so the thread starts running at once whatever the
// flags say.
HANDLE CreateThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE start, void* parameter, DWORD,
                    DWORD* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* object = new Win32ThreadObject_c();
  // The thread's lambda captures this shared pointer and not the object, which may be deleted
  // while the thread still runs.
  std::shared_ptr<ThreadState_t> state = object->m_pState;
  object->m_Thread = std::thread([state, start, parameter] {
    {
      std::lock_guard<std::mutex> lock(state->m_Mutex);
      state->m_iTid = static_cast<pid_t>(syscall(SYS_gettid));
      state->m_bStarted = true;
    }
    state->m_Ended.notify_all();
    DWORD code = start(parameter);
    {
      // The exit code and the ended flag change under one lock, so whoever sees the thread ended
      // also sees its final code.
      std::lock_guard<std::mutex> lock(state->m_Mutex);
      state->m_uExitCode = code;
      state->m_bEnded = true;
    }
    state->m_Ended.notify_all();
  });
  // The caller gets a valid id even if it passes no threadId and asks for it later. The thread's
  // function may already be running, or have finished, when this returns.
  pid_t tid = WaitForTid(*state);
  if (threadId) *threadId = static_cast<DWORD>(tid);
  return object;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
  Win32ThreadObject_c* thread = ThreadFromHandle(handle);
  if (!thread) return FALSE;
  pid_t tid = WaitForTid(*thread->m_pState);
  if (priority == THREAD_PRIORITY_IDLE) {
    // SCHED_IDLE takes a static priority of 0, which the zeroed struct supplies.
    sched_param param{};
    if (pthread_setschedparam(thread->m_Thread.native_handle(), SCHED_IDLE, &param) != 0)
      setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 19);
  } else {
    // Other levels keep the normal class; lower levels are nicer.
    int nice = priority < 0 ? -priority * 2 : 0;
    // On Linux this call with a thread id affects that one thread. A priority of -2 gives nice 4,
    // -10 gives 20 and is capped to 19, and 0 or above gives 0.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice > 19 ? 19 : nice);
  }
  thread->m_iPriority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE handle) {
  Win32ThreadObject_c* thread = ThreadFromHandle(handle);
  return thread ? thread->m_iPriority : 0x7FFFFFFF;  // THREAD_PRIORITY_ERROR_RETURN
}

// Gives STILL_ACTIVE (259) until the function has returned. A function may itself return 259, so a
// wait of 0 milliseconds is the sure test for the end.
BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  Win32ThreadObject_c* thread = ThreadFromHandle(handle);
  if (!thread || !exitCode) return FALSE;
  std::lock_guard<std::mutex> lock(thread->m_pState->m_Mutex);
  *exitCode = thread->m_pState->m_uExitCode;
  return TRUE;
}

BOOL GetThreadTimes(HANDLE handle, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
  Win32ThreadObject_c* thread = ThreadFromHandle(handle);
  if (!thread) return FALSE;
  {
    std::lock_guard<std::mutex> lock(thread->m_pState->m_Mutex);
    // The CPU clock read below belongs to a living thread, so an ended one is refused.
    if (thread->m_pState->m_bEnded) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  clockid_t clock;
  timespec used{};
  if (pthread_getcpuclockid(thread->m_Thread.native_handle(), &clock) != 0 ||
      clock_gettime(clock, &used) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // FILETIME counts units of 100 ns: 1.5 s of CPU time is 1 * 10,000,000 + 500,000,000 / 100 =
  // 15,000,000 ticks, split below into low and high halves.
  uint64_t ticks =
      static_cast<uint64_t>(used.tv_sec) * 10000000ULL + static_cast<uint64_t>(used.tv_nsec) / 100;
  if (creation) *creation = FILETIME{0, 0};
  if (exit) *exit = FILETIME{0, 0};
  if (kernel) *kernel = FILETIME{0, 0};
  if (user) *user = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  return TRUE;
}
