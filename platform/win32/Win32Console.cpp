// Win32Console.cpp -- the console calls over the terminal (termios, poll, signals), and the
// headless backend that tests read.
#include "platform/win32/Win32Console.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {
// Handles of the one console: addresses that nothing else hands out.
char g_inputTag;
char g_outputTag;
HANDLE InputHandle() { return &g_inputTag; }
HANDLE OutputHandle() { return &g_outputTag; }

// Not recursive: code that holds it must not call back into the public console functions, which
// lock it themselves.
std::mutex g_mutex;
bool g_bAllocated = false;
bool g_bHeadless = false;
std::string g_title;
std::string g_output;
std::deque<INPUT_RECORD> g_input;
std::vector<PHANDLER_ROUTINE> g_handlers;

bool g_bRawMode = false;
termios g_savedTermios;
bool g_bAtExitInstalled = false;

// The signal handler does no more than store here; console calls collect the value later. One slot
// means a second signal arriving before collection replaces the first.
std::atomic<int> g_pendingSignal{0};
struct sigaction g_oldInt;
struct sigaction g_oldHup;
bool g_bSignalsInstalled = false;

// Takes no lock, because FreeConsole and Win32ConsoleSetHeadless call it with g_mutex held. The
// flag makes a repeated call, such as the one at exit after FreeConsole, do nothing.
void RestoreTerminal() {
  if (g_bRawMode) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
    g_bRawMode = false;
  }
}

void OnSignal(int signal) { g_pendingSignal.store(signal); }

void InstallSignals() {
  // Without this check a second registration would save OnSignal itself as the old action, and
  // RemoveSignals could no longer bring back the real one.
  if (g_bSignalsInstalled) return;
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_oldInt);
  sigaction(SIGHUP, &action, &g_oldHup);
  g_bSignalsInstalled = true;
}

void RemoveSignals() {
  if (!g_bSignalsInstalled) return;
  sigaction(SIGINT, &g_oldInt, nullptr);
  sigaction(SIGHUP, &g_oldHup, nullptr);
  g_bSignalsInstalled = false;
}

// Runs the handlers, newest first, until one takes the event; none taking it ends the process.
void DeliverControlEvent(DWORD type) {
  // The handlers run from a copy with the lock released, so a handler may write to the console or
  // unregister itself without deadlocking on g_mutex.
  std::vector<PHANDLER_ROUTINE> handlers;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handlers = g_handlers;
  }
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if ((*it)(type)) return;
  // _Exit skips the atexit functions, so the terminal has to be put back by hand here.
  RestoreTerminal();
  // Follows the shell convention of 128 plus the signal number: 129 for SIGHUP (1), 130 for SIGINT
  // (2).
  std::_Exit(type == CTRL_CLOSE_EVENT ? 129 : 130);
}

void DeliverPendingSignal() {
  // The exchange takes and clears the signal in one step, so one signal is delivered once even
  // when two threads make console calls.
  int signal = g_pendingSignal.exchange(0);
  if (signal == SIGHUP)
    DeliverControlEvent(CTRL_CLOSE_EVENT);
  else if (signal == SIGINT)
    DeliverControlEvent(CTRL_C_EVENT);
}

void PushKey(WORD virtualKey, char c) {
  INPUT_RECORD record;
  std::memset(&record, 0, sizeof(record));
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.uChar.AsciiChar = c;
  // uChar is a union, so this overlays the byte just stored. Going through unsigned char stops
  // sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  record.Event.KeyEvent.uChar.UnicodeChar = static_cast<char16_t>(static_cast<unsigned char>(c));
  g_input.push_back(record);
  record.Event.KeyEvent.bKeyDown = FALSE;
  g_input.push_back(record);
}

// Caller holds g_mutex.
void PushByte(unsigned char byte) {
  // Carriage return and line feed both arrive as Enter with '\r'. Lower-case letters get the
  // upper-case code as virtual key but keep their character: 'a' gives key 0x41 with 'a'. Other
  // bytes serve as their own key code.
  if (byte == '\r' || byte == '\n')
    PushKey(VK_RETURN, '\r');
  else if (byte == 0x7F || byte == 0x08)
    PushKey(VK_BACK, '\b');
  else
    PushKey(byte >= 'a' && byte <= 'z' ? static_cast<WORD>(byte - 'a' + 'A') : byte, static_cast<char>(byte));
}

// Moves what the terminal has ready into the event queue, waiting up to timeout milliseconds.
void ReadTerminal(int timeout) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, timeout) <= 0 || !(fd.revents & POLLIN)) return;
  unsigned char bytes[256];
  ssize_t n = read(STDIN_FILENO, bytes, sizeof(bytes));
  // Locked only after the poll and the read, so other threads can use the console during the wait.
  // At end of input n is 0, on an error -1, and the loop then queues nothing.
  std::lock_guard<std::mutex> lock(g_mutex);
  for (ssize_t i = 0; i < n; ++i) PushByte(bytes[i]);
}
}  // namespace

BOOL AllocConsole() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_bAllocated) return FALSE;
  g_bAllocated = true;
  // Title and unread input start afresh, while g_output is left as it is: headless output can
  // still be taken after FreeConsole or a new AllocConsole.
  g_title.clear();
  g_input.clear();
  return TRUE;
}

BOOL FreeConsole() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_bAllocated) return FALSE;
  g_bAllocated = false;
  g_title.clear();
  g_input.clear();
  RestoreTerminal();
  return TRUE;
}

HANDLE GetStdHandle(DWORD which) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_bAllocated) return INVALID_HANDLE_VALUE;
  if (which == STD_INPUT_HANDLE) return InputHandle();
  if (which == STD_OUTPUT_HANDLE || which == STD_ERROR_HANDLE) return OutputHandle();
  return INVALID_HANDLE_VALUE;
}

BOOL SetConsoleTitleA(const char* title) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_bAllocated) return FALSE;
  g_title = title ? title : "";
  // The escape sequence goes to a real terminal only; redirected output would otherwise contain it
  // as stray bytes.
  if (!g_bHeadless && isatty(STDOUT_FILENO)) {
    std::string sequence = "\033]0;" + g_title + "\007";
    ssize_t ignored = write(STDOUT_FILENO, sequence.data(), sequence.size());
    (void)ignored;
  }
  return TRUE;
}

BOOL SetConsoleMode(HANDLE console, DWORD mode) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_bAllocated || console != InputHandle()) return FALSE;
  // With no terminal on standard input there is no mode to change, and the call still reports
  // success.
  if (g_bHeadless || !isatty(STDIN_FILENO)) return TRUE;
  // The settings are saved on the first change only. Saving on a later call would record the
  // already altered mode as the one to restore.
  if (!g_bRawMode) {
    if (tcgetattr(STDIN_FILENO, &g_savedTermios) != 0) return FALSE;
    if (!g_bAtExitInstalled) {
      std::atexit(RestoreTerminal);
      g_bAtExitInstalled = true;
    }
  }
  // Each call builds on the saved settings, not the current ones, so modes do not add up: a flag
  // cleared by one call and set by the next returns to what the terminal had.
  termios raw = g_savedTermios;
  if (!(mode & ENABLE_LINE_INPUT)) raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  if (!(mode & ENABLE_ECHO_INPUT)) raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (!(mode & ENABLE_PROCESSED_INPUT)) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  // A read returns as soon as one byte is there, with no timer between bytes.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return FALSE;
  g_bRawMode = true;
  return TRUE;
}

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!handler) return FALSE;
  if (add) {
    g_handlers.push_back(handler);
    if (!g_bHeadless) InstallSignals();
    return TRUE;
  }
  // Searches from the oldest entry and removes one. A handler registered twice stays registered
  // once, and the signals go back to their old actions when the list is empty.
  for (auto it = g_handlers.begin(); it != g_handlers.end(); ++it) {
    if (*it != handler) continue;
    g_handlers.erase(it);
    if (g_handlers.empty()) RemoveSignals();
    return TRUE;
  }
  return FALSE;
}

BOOL WriteConsoleA(HANDLE console, const void* text, DWORD count, DWORD* written, void*) {
  if (written) *written = 0;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_bAllocated || console != OutputHandle() || (!text && count)) return FALSE;
    if (g_bHeadless) {
      g_output.append(static_cast<const char*>(text), count);
      if (written) *written = count;
      return TRUE;
    }
  }
  // The terminal write runs without the lock, since it can block. write may accept fewer bytes
  // than asked, so the loop goes on from there; on a failure written tells how many got through.
  const char* bytes = static_cast<const char*>(text);
  DWORD done = 0;
  while (done < count) {
    ssize_t n = write(STDOUT_FILENO, bytes + done, count - done);
    if (n <= 0) break;
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return done == count ? TRUE : FALSE;
}

BOOL GetNumberOfConsoleInputEvents(HANDLE console, DWORD* count) {
  // Comes before the lock because handlers may call console functions. If one frees the console,
  // the check below sees that and returns FALSE.
  DeliverPendingSignal();
  bool headless;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_bAllocated || console != InputHandle() || !count) return FALSE;
    headless = g_bHeadless;
  }
  if (!headless) ReadTerminal(0);
  std::lock_guard<std::mutex> lock(g_mutex);
  *count = static_cast<DWORD>(g_input.size());
  return TRUE;
}

BOOL ReadConsoleInputA(HANDLE console, INPUT_RECORD* buffer, DWORD count, DWORD* read) {
  if (read) *read = 0;
  for (;;) {
    DeliverPendingSignal();
    bool headless;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      if (!g_bAllocated || console != InputHandle() || !buffer || !read) return FALSE;
      // A count of 0 returns at once with *read at 0 instead of waiting for input.
      if (!g_input.empty() || count == 0) {
        DWORD n = 0;
        while (n < count && !g_input.empty()) {
          buffer[n++] = g_input.front();
          g_input.pop_front();
        }
        *read = n;
        return TRUE;
      }
      headless = g_bHeadless;
    }
    // Headless input only arrives from the test that pushes it: nothing to wait for.
    if (headless) return TRUE;
    // The wait is cut into slices of 100 ms so that the loop comes round to deliver a noted signal
    // and to notice a FreeConsole from another thread.
    ReadTerminal(100);
  }
}

void Win32ConsoleSetHeadless(bool headless) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_bHeadless = headless;
  if (headless) {
    RestoreTerminal();
    RemoveSignals();
  }
}

void Win32ConsolePushInput(const char* text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const char* c = text; c && *c; ++c) PushByte(static_cast<unsigned char>(*c));
}

std::string Win32ConsoleTakeOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string out;
  out.swap(g_output);
  return out;
}

std::string Win32ConsoleGetTitle() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_bAllocated ? g_title : std::string();
}

void Win32ConsoleRaiseControlEvent(DWORD controlType) { DeliverControlEvent(controlType); }
