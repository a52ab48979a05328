// ClientChatChannel.h -- a chat channel of the game client: the lines it received, oldest first,
// kept to its maximum line count by dropping the oldest, which it counts.
//
// The client has two channel slots: a chat line goes to the slot whose channel has the line's
// channel name (a line without one to the first slot), a private message to the first slot.
// Nothing in the game fills the slots yet, so received lines are only logged. Reference counted;
// main thread only.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Memory.h"
#include "core/String.h"

// One received line: a MemAlloc copy of its text.
class NetTextBuffer_c : public ComObject_c {
 public:
  explicit NetTextBuffer_c(const char* text);
  ~NetTextBuffer_c() override;
  NetTextBuffer_c(const NetTextBuffer_c&) = delete;
  NetTextBuffer_c& operator=(const NetTextBuffer_c&) = delete;

  NetTextBuffer_c* m_pNext = nullptr;
  NetTextBuffer_c* m_pPrev = nullptr;
  char* m_pData = nullptr;
  int32_t m_iLength = 0;
};

class ClientChatChannel_c : public ComObject_c {
 public:
  ClientChatChannel_c(const char* name, int32_t maxLines);
  // Releases the lines.
  ~ClientChatChannel_c() override;

  // Appends the line, then drops the oldest lines while more than the maximum are kept.
  void AddLine(const char* text);

  String256_c m_szName;
  int32_t m_iMaxLines;
  HeadTailList_T<NetTextBuffer_c> m_Lines;
  int32_t m_iDroppedLines = 0;
  int32_t m_iLineCount = 0;
};
