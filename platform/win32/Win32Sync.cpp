// Win32Sync.cpp -- events, condition variables and WaitForSingleObject over the C++ thread library.
#include "platform/win32/Win32Sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

#include "platform/win32/Win32Error.h"

namespace {

// An event handle whose state is one flag guarded by a mutex. Every read and write of m_bSet
// happens under m_Mutex, so a SetEvent that lands between a waiter's test and its sleep is not
// lost.
class Win32Event_c : public Win32Object_c {
 public:
  Win32Event_c(bool manualReset, bool set)
      : Win32Object_c(KIND_EVENT), m_bManualReset(manualReset), m_bSet(set) {}

  // The flag is tested before sleeping, so 0 milliseconds is a poll: WAIT_OBJECT_0 if the event is
  // set, else WAIT_TIMEOUT. INFINITE has its own branch because as a number it would be a finite
  // wait of about 49.7 days.
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock<std::mutex> lock(m_Mutex);
    auto ready = [this] { return m_bSet; };
    if (milliseconds == INFINITE)
      m_Condition.wait(lock, ready);
    else if (!m_Condition.wait_for(lock, std::chrono::milliseconds(milliseconds), ready))
      return WAIT_TIMEOUT;
    // An auto-reset event is consumed here, still under the lock that saw it set, so no second
    // waiter can take the same signal.
    if (!m_bManualReset) m_bSet = false;
    return WAIT_OBJECT_0;
  }

  void Set(bool set) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bSet = set;
    // Waking everyone serves both kinds. With auto-reset, the first waiter to get the mutex clears
    // the flag, and the others find it false and go on waiting.
    if (set) m_Condition.notify_all();
  }

 private:
  std::mutex m_Mutex;
  std::condition_variable m_Condition;
  bool m_bManualReset;
  bool m_bSet;
};

Win32Event_c* EventFromHandle(HANDLE handle) {
  return static_cast<Win32Event_c*>(Win32Object_c::FromHandle(handle, Win32Object_c::KIND_EVENT));
}

// The critical section as a lockable, so condition_variable_any leaves and enters it atomically
// with respect to the wait.
struct SectionLock_t {
  // Borrowed from the caller; unlock() gives up one level of entry, so a section entered twice
  // would stay held during the sleep.
  CRITICAL_SECTION* m_pSection;
  void lock() { EnterCriticalSection(m_pSection); }
  void unlock() { LeaveCriticalSection(m_pSection); }
};

// The variable is built inside the caller's bytes, so a library whose type is larger than the
// storage must stop the build here.
static_assert(sizeof(std::condition_variable_any) <= sizeof(CONDITION_VARIABLE::storage));

std::condition_variable_any* Condition(CONDITION_VARIABLE* variable) {
  return std::launder(reinterpret_cast<std::condition_variable_any*>(variable->storage));
}

}  // namespace

// The security attributes and the name are ignored: two calls with the same name give two separate
// events.
HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, const char*) {
  return new Win32Event_c(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE handle) {
  Win32Event_c* event = EventFromHandle(handle);
  if (!event) return FALSE;
  event->Set(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  Win32Event_c* event = EventFromHandle(handle);
  if (!event) return FALSE;
  event->Set(false);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // Any live object kind passes this check; the virtual Wait then picks the event's or the
  // thread's own meaning of being signalled.
  if (!Win32Object_c::IsObject(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return static_cast<Win32Object_c*>(handle)->Wait(milliseconds);
}

void InitializeConditionVariable(CONDITION_VARIABLE* variable) {
  // Constructs in place without looking at the flag, so a variable in use must go through
  // DeleteConditionVariable before it is initialised again.
  new (variable->storage) std::condition_variable_any();
  variable->initialised = true;
}

void DeleteConditionVariable(CONDITION_VARIABLE* variable) {
  // The flag makes a second delete harmless, and likewise one on a zeroed variable that was never
  // initialised.
  if (!variable->initialised) return;
  Condition(variable)->~condition_variable_any();
  variable->initialised = false;
}

BOOL SleepConditionVariableCS(CONDITION_VARIABLE* variable, CRITICAL_SECTION* section, DWORD milliseconds) {
  if (!variable->initialised) return FALSE;
  SectionLock_t lock{section};
  if (milliseconds == INFINITE) {
    // There is no predicate, so the call may also return without a wake; callers test their own
    // condition in a loop while holding the section.
    Condition(variable)->wait(lock);
    return TRUE;
  }
  if (Condition(variable)->wait_for(lock, std::chrono::milliseconds(milliseconds)) ==
      std::cv_status::timeout) {
    SetLastError(1460);  // ERROR_TIMEOUT
    return FALSE;
  }
  return TRUE;
}

void WakeConditionVariable(CONDITION_VARIABLE* variable) {
  if (variable->initialised) Condition(variable)->notify_one();
}

void WakeAllConditionVariable(CONDITION_VARIABLE* variable) {
  if (variable->initialised) Condition(variable)->notify_all();
}
