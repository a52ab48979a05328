// FileLoader.h -- the file loader thread: whole-file loads served from a queue at idle priority.
//
// The file module starts one loader thread at idle priority. It takes the queue's first pending
// request, loads the request's file into the request's destination (under the file's own lock),
// marks it done and looks again; with nothing pending it sleeps on a condition variable until a
// request is queued. The queue has its own lock. Requests belong to their caller: it polls the
// done flag and removes the request when it no longer needs it. The module's shutdown stops the
// thread and waits for it.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/win32/Win32Types.h"

class File_c;

struct FileLoadRequest_s {
  File_c* m_pFile;
  void* m_pDestination;  // null: the file's own memory
  std::atomic<uint8_t> m_bDone;
  uint8_t m_bLoaded;  // the load's result, valid once done
};

void FileLoaderStart();
void FileLoaderStop();
// Queues a load and wakes the thread; null when the thread is not running.
FileLoadRequest_s* FileLoaderQueue(File_c* file, void* destination);
// Takes a request off the queue and frees it; a request still pending is waited for first.
void FileLoaderRemove(FileLoadRequest_s* request);
// The thread's handle while it runs (tests read its CPU time), else null.
HANDLE FileLoaderThread();
