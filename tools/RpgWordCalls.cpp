// RpgWordCalls.cpp -- the byte form of "Rpg" calls.
#include "tools/RpgWordCalls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Turns lists of script word calls into bytes and back, with small builders that each fill one
// argument's kind and payload. The encoder caps arguments and text and writes numbers low byte
// first; the decoder applies the same caps and checks the bytes left before each read. Both sides
// spell out the layout by hand, so a change to one must be matched in the other. The file writer
// stores the encoder's result as it is.
RpgWordArg_t RpgWordArgCharacter(uint8_t which) {
  RpgWordArg_t argument;
  argument.m_uKind = RPG_WORD_ARG_CHARACTER;
  argument.m_uValue = which;
  return argument;
}

RpgWordArg_t RpgWordArgText(const std::string& text) {
  RpgWordArg_t argument;
  argument.m_uKind = RPG_WORD_ARG_TEXT;
  argument.m_Text = text;
  return argument;
}

RpgWordArg_t RpgWordArgNumber(float value) {
  RpgWordArg_t argument;
  argument.m_uKind = RPG_WORD_ARG_NUMBER;
  argument.m_fNumber = value;
  return argument;
}

RpgWordArg_t RpgWordArgFlag(bool value) {
  RpgWordArg_t argument;
  argument.m_uKind = RPG_WORD_ARG_BOOL;
  argument.m_uValue = value ? 1 : 0;
  return argument;
}

RpgWordArg_t RpgWordArgTable() {
  RpgWordArg_t argument;
  argument.m_uKind = RPG_WORD_ARG_TABLE;
  return argument;
}

bool RpgWordCallsWrite(const std::string& path, const std::vector<RpgWordCall_t>& calls) {
  const std::vector<uint8_t> bytes = RpgWordCallsEncode(calls);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first in the expression, so the file is closed even after a short write, and a
  // failure to flush buffered bytes at close also makes the result false.
  return std::fclose(file) == 0 && written;
}

std::vector<uint8_t> RpgWordCallsEncode(const std::vector<RpgWordCall_t>& calls) {
  std::vector<uint8_t> bytes;
  for (const RpgWordCall_t& call : calls) {
    bytes.push_back(call.m_uWord);
    // The count byte must match the arguments that follow, so both use the capped count: 20
    // arguments are written as 14 and the last six are dropped.
    const size_t count = std::min<size_t>(call.m_Arguments.size(), kRpgWordCallArguments);
    bytes.push_back(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
      const RpgWordArg_t& argument = call.m_Arguments[i];
      bytes.push_back(argument.m_uKind);
      switch (argument.m_uKind) {
        case RPG_WORD_ARG_NUMBER: {
          uint32_t raw;
          std::memcpy(&raw, &argument.m_fNumber, sizeof(raw));
          // Shifting fixes the byte order whatever the host's: 1.0f has the bits 0x3F800000 and is
          // written as 00 00 80 3F.
          for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(raw >> (8 * b)));
          break;
        }
        case RPG_WORD_ARG_TEXT: {
          const size_t length = std::min(argument.m_Text.size(), kRpgWordCallText);
          bytes.push_back(static_cast<uint8_t>(length));
          bytes.push_back(static_cast<uint8_t>(length >> 8));
          bytes.insert(bytes.end(), argument.m_Text.begin(), argument.m_Text.begin() + static_cast<ptrdiff_t>(length));
          break;
        }
        case RPG_WORD_ARG_BOOL:
        case RPG_WORD_ARG_CHARACTER:
          bytes.push_back(argument.m_uValue);
          break;
        default:
          break;
      }
    }
  }
  return bytes;
}

std::vector<RpgWordCall_t> RpgWordCallsDecode(const uint8_t* data, size_t size) {
  std::vector<RpgWordCall_t> calls;
  size_t at = 0;
  // Since at never passes size, the subtraction cannot wrap, whereas at + n could for a large n.
  auto left = [&](size_t n) { return size - at >= n; };
  while (static_cast<int>(calls.size()) < kRpgWordCallLimit && left(2)) {
    RpgWordCall_t call;
    call.m_uWord = data[at++];
    // A count byte of 200 is read as 14, and whatever follows those arguments is taken as the next
    // call.
    const int count = std::min<int>(data[at++], kRpgWordCallArguments);
    bool whole = true;
    for (int i = 0; i < count && whole; ++i) {
      if (!left(1)) {
        whole = false;
        break;
      }
      RpgWordArg_t argument;
      argument.m_uKind = data[at++];
      switch (argument.m_uKind) {
        case RPG_WORD_ARG_NUMBER: {
          if (!left(4)) {
            // The break leaves only the switch, so this flag is what ends the argument loop and
            // drops the unfinished call.
            whole = false;
            break;
          }
          uint32_t raw = 0;
          for (int b = 0; b < 4; ++b) raw |= static_cast<uint32_t>(data[at++]) << (8 * b);
          std::memcpy(&argument.m_fNumber, &raw, sizeof(raw));
          break;
        }
        case RPG_WORD_ARG_TEXT: {
          if (!left(2)) {
            whole = false;
            break;
          }
          // Low byte first: 0x90 0x01 gives 400. A stored length of 500 is cut to 400, and the
          // other 100 bytes are then read as further arguments or calls.
          const size_t length = std::min<size_t>(data[at] | (static_cast<size_t>(data[at + 1]) << 8), kRpgWordCallText);
          at += 2;
          if (!left(length)) {
            whole = false;
            break;
          }
          argument.m_Text.assign(reinterpret_cast<const char*>(data + at), length);
          at += length;
          break;
        }
        case RPG_WORD_ARG_BOOL:
        case RPG_WORD_ARG_CHARACTER:
          if (!left(1)) {
            whole = false;
            break;
          }
          argument.m_uValue = data[at++];
          break;
        case RPG_WORD_ARG_TABLE:
          break;
        default:
          argument.m_uKind = RPG_WORD_ARG_NIL;
          break;
      }
      if (whole) call.m_Arguments.push_back(argument);
    }
    if (!whole) break;
    calls.push_back(std::move(call));
  }
  return calls;
}
