// Win32SingleInstance.cpp -- finding another copy's window by caption: a per-user lock file.
//
// Win32 finds another copy by its window caption. Here each caption has a lock file in the user's
// runtime folder (XDG_RUNTIME_DIR, else the temp folder), "<caption>-<uid>.lock", held with
// flock by the copy that first looked for the caption, for as long as that copy runs. Looking
// for the caption and claiming it are one step, so two copies started together never both run.
// Beside it a FIFO, "<caption>-<uid>.front", carries the request to come to the front: the
// holder reads it while it waits for messages and activates its window with that caption.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32WindowRecord.h"

namespace {
struct Claim_t {
  std::string m_sTitle;
  int m_iLock = -1;
  int m_iFront = -1;
};

std::vector<Claim_t> g_claims;

bool IsFolder(const char* path) {
  struct stat st;
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string PathFor(const std::string& title, const char* extension) {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!IsFolder(folder)) folder = std::getenv("TMPDIR");
  if (!IsFolder(folder)) folder = "/tmp";
  std::string name;
  for (char c : title) {
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return std::string(folder) + "/" + name + "-" + std::to_string(getuid()) + extension;
}

// The FIFO is opened for reading and writing, so it never reports an end while this copy runs.
int OpenFrontRequests(const std::string& title) {
  std::string path = PathFor(title, ".front");
  if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return -1;
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

void ActivateWindowTitled(const std::string& title) {
  for (Win32Window_t* window : Win32LocalWindows()) {
    if (!window->IsTopLevel() || window->m_sTitle != title) continue;
    SwitchToThisWindow(window->m_hWnd, TRUE);
    return;
  }
}
}  // namespace

bool Win32OtherCopyHolds(const char* title) {
  for (const Claim_t& claim : g_claims)
    if (claim.m_sTitle == title) return false;
  std::string path = PathFor(title, ".lock");
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;  // no way to tell: this copy runs
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool held = errno == EWOULDBLOCK;
    close(fd);
    return held;
  }
  g_claims.push_back({title, fd, OpenFrontRequests(title)});
  return false;
}

void Win32SendFrontRequest(const char* title) {
  std::string path = PathFor(title, ".front");
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;  // the other copy has no FIFO (yet): it cannot be asked
  // Should the other copy close its end right now, the write must not end this process.
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  ssize_t written = write(fd, "F", 1);
  if (written < 0 && errno == EPIPE) {
    struct timespec none = {0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close(fd);
}

void Win32PollFrontRequests() {
  for (size_t i = 0; i < g_claims.size(); ++i) {
    if (g_claims[i].m_iFront < 0) continue;
    char bytes[64];
    bool asked = false;
    ssize_t count;
    while ((count = read(g_claims[i].m_iFront, bytes, sizeof(bytes))) > 0)
      for (ssize_t k = 0; k < count; ++k) asked |= bytes[k] == 'F';
    if (asked) ActivateWindowTitled(g_claims[i].m_sTitle);
  }
}

int Win32FrontRequestDescriptor() {
  for (const Claim_t& claim : g_claims)
    if (claim.m_iFront >= 0) return claim.m_iFront;
  return -1;
}
