// RpgWordCalls.h -- calls of a script library's words as bytes: the encoding the fuzz targets of
// the server's "Rpg" words and the client's "Show" words read and their seed generators write.
//
// An input is a list of calls, each a byte naming the library's row (taken modulo its entries), a
// byte giving the argument count (at most kRpgWordCallArguments), then per argument a kind byte and
// its payload: a number as a little-endian 32-bit float, a text as a little-endian 16-bit length
// (at most kRpgWordCallText) and its bytes, a boolean or a character as one byte (characters: 0
// null, 1 and 2 two live ones, 3 one that has ended). A kind past the last reads as nil. Decoding
// stops at the first call the bytes cannot hold whole, and after kRpgWordCallLimit calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum RpgWordArgKind_e : uint8_t {
  RPG_WORD_ARG_NIL = 0,
  RPG_WORD_ARG_NUMBER,
  RPG_WORD_ARG_TEXT,
  RPG_WORD_ARG_BOOL,
  RPG_WORD_ARG_CHARACTER,
  RPG_WORD_ARG_TABLE,
};

constexpr int kRpgWordCallArguments = 14;
constexpr size_t kRpgWordCallText = 400;
constexpr int kRpgWordCallLimit = 64;
// The characters a call can name: null, two live ones and one that has ended.
constexpr uint8_t kRpgWordCallCharacters = 4;

struct RpgWordArg_t {
  uint8_t m_uKind = RPG_WORD_ARG_NIL;
  float m_fNumber = 0.0f;
  std::string m_Text;
  uint8_t m_uValue = 0;  // a boolean, or the character's number
};

struct RpgWordCall_t {
  uint8_t m_uWord = 0;
  std::vector<RpgWordArg_t> m_Arguments;
};

// The arguments of each kind, as the seed generators write them.
RpgWordArg_t RpgWordArgCharacter(uint8_t which);
RpgWordArg_t RpgWordArgText(const std::string& text);
RpgWordArg_t RpgWordArgNumber(float value);
RpgWordArg_t RpgWordArgFlag(bool value);
RpgWordArg_t RpgWordArgTable();

std::vector<uint8_t> RpgWordCallsEncode(const std::vector<RpgWordCall_t>& calls);
// The calls the bytes hold whole (see above).
std::vector<RpgWordCall_t> RpgWordCallsDecode(const uint8_t* data, size_t size);
// The encoded calls as a file; false when it cannot be written whole.
bool RpgWordCallsWrite(const std::string& path, const std::vector<RpgWordCall_t>& calls);
