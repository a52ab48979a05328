// ClientChatChannel.cpp -- the game client's chat channels.
#include "net/ClientChatChannel.h"

#include <cstring>

// Keeps a chat channel's lines as reference-counted text copies in a linked list, the oldest at
// the head. A buffer copies its text with the closing zero, so the text must not be null.
NetTextBuffer_c::NetTextBuffer_c(const char* text) : m_iLength(static_cast<int32_t>(std::strlen(text))) {
  m_pData = static_cast<char*>(MemAlloc(static_cast<size_t>(m_iLength) + 1));
  std::memcpy(m_pData, text, static_cast<size_t>(m_iLength) + 1);
}

NetTextBuffer_c::~NetTextBuffer_c() { MemFree(m_pData); }

ClientChatChannel_c::ClientChatChannel_c(const char* name, int32_t maxLines)
    : m_szName(name), m_iMaxLines(maxLines) {}

ClientChatChannel_c::~ClientChatChannel_c() {
  while (NetTextBuffer_c* line = m_Lines.m_pHead) {
    // Unlinked first, as the release may destroy the line.
    m_Lines.Unlink(line);
    line->Release();
  }
}

void ClientChatChannel_c::AddLine(const char* text) {
  m_Lines.Append(new NetTextBuffer_c(text));
  ++m_iLineCount;
  // With a maximum of 0 even the new line is dropped; the head test ends the loop for a negative
  // one.
  while (m_iLineCount > m_iMaxLines && m_Lines.m_pHead) {
    NetTextBuffer_c* oldest = m_Lines.m_pHead;
    m_Lines.Unlink(oldest);
    oldest->Release();
    --m_iLineCount;
    ++m_iDroppedLines;
  }
}
