// FileLoader.cpp -- the loader thread and its queue.
#include "core/FileLoader.h"

#include "core/File.h"
#include "core/PointerArray.h"
#include "platform/win32/Win32ThreadCreate.h"

namespace {

// Runs one thread that loads queued files in order, with g_queueLock guarding the queue, the stop
// flag and the requests' state. FileLoaderQueue adds a request, LoaderMain marks it done, and
// FileLoaderRemove waits for that mark before freeing it. One condition variable carries every
// signal, so all waiters are woken and each checks its own condition again. The lock exists only
// between FileLoaderStart and FileLoaderStop.
CRITICAL_SECTION g_queueLock;
CONDITION_VARIABLE g_queueWake;
GrowArray_T<FileLoadRequest_s*, 64> g_queue;
HANDLE g_hThread = nullptr;
bool g_bStop = false;

FileLoadRequest_s* FirstPending() {
  for (FileLoadRequest_s* request : g_queue)
    if (!request->m_bDone && request->m_pFile) return request;
  return nullptr;
}

DWORD LoaderMain(void*) {
  EnterCriticalSection(&g_queueLock);
  for (;;) {
    FileLoadRequest_s* request = FirstPending();
    if (!request) {
      // The stop flag is looked at only when nothing is pending, so requests already queued are
      // loaded before the thread ends.
      if (g_bStop) break;
      SleepConditionVariableCS(&g_queueWake, &g_queueLock, INFINITE);
      continue;
    }
    // The file is loaded outside the queue lock, under its own, so queueing never waits for it.
    File_c* file = request->m_pFile;
    request->m_pFile = nullptr;  // taken
    LeaveCriticalSection(&g_queueLock);
    // FileInArchive_c::Load takes this lock again, so it must be one that its owner can re-enter.
    file->Lock();
    bool loaded = file->Load(request->m_pDestination);
    file->Unlock();
    EnterCriticalSection(&g_queueLock);
    request->m_pFile = file;
    request->m_bLoaded = loaded ? 1 : 0;
    // Set last, so that a caller polling m_bDone without the lock finds m_bLoaded already valid.
    request->m_bDone = 1;
    WakeAllConditionVariable(&g_queueWake);
  }
  LeaveCriticalSection(&g_queueLock);
  return 0;
}

}  // namespace

void FileLoaderStart() {
  if (g_hThread) return;
  InitializeCriticalSection(&g_queueLock);
  InitializeConditionVariable(&g_queueWake);
  g_bStop = false;
  g_hThread = CreateThread(nullptr, 0, LoaderMain, nullptr, 0, nullptr);
  SetThreadPriority(g_hThread, THREAD_PRIORITY_IDLE);
}

void FileLoaderStop() {
  if (!g_hThread) return;
  EnterCriticalSection(&g_queueLock);
  g_bStop = true;
  WakeAllConditionVariable(&g_queueWake);
  LeaveCriticalSection(&g_queueLock);
  WaitForSingleObject(g_hThread, INFINITE);
  CloseHandle(g_hThread);
  g_hThread = nullptr;
  // Requests their callers never removed are freed here, so no caller may use its request
  // afterwards.
  for (FileLoadRequest_s* request : g_queue) delete request;
  g_queue.Free();
  DeleteConditionVariable(&g_queueWake);
  DeleteCriticalSection(&g_queueLock);
}

FileLoadRequest_s* FileLoaderQueue(File_c* file, void* destination) {
  // A request without a file would never count as pending, and FileLoaderRemove would wait for it
  // forever.
  if (!g_hThread || !file) return nullptr;
  auto* request = new FileLoadRequest_s{file, destination, {0}, 0};
  EnterCriticalSection(&g_queueLock);
  g_queue.Push(request);
  WakeAllConditionVariable(&g_queueWake);
  LeaveCriticalSection(&g_queueLock);
  return request;
}

void FileLoaderRemove(FileLoadRequest_s* request) {
  if (!request || !g_hThread) return;
  EnterCriticalSection(&g_queueLock);
  while (!request->m_bDone) SleepConditionVariableCS(&g_queueWake, &g_queueLock, INFINITE);
  g_queue.Remove(request);
  LeaveCriticalSection(&g_queueLock);
  delete request;
}

HANDLE FileLoaderThread() { return g_hThread; }
