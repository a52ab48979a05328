// GameNetTypes.cpp -- the buffer primitives and the shared message field kinds.
#include "net/GameNetTypes.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "core/Sha1.h"

// The kinds here copy values with memcpy and no byte swap, and GameNetTypeVarInt_c takes the first
// bytes of an i32 as its low ones. On a big-endian machine both would change the wire format.
static_assert(std::endian::native == std::endian::little, "raw wire values are the bytes in memory");
// The password record of the messages is the login digest as it lies in memory.
static_assert(sizeof(Sha1Digest_c) == GameNetTypePassword_t::kSize &&
              std::is_standard_layout_v<Sha1Digest_c> && std::is_trivially_copyable_v<Sha1Digest_c>);

namespace {
// Keeps only the low eight bits, so callers must pass a value below 256. A string length is at
// most 255, and indices are checked against their bound first.
bool WriteByte(GameNetBuffer_t* buffer, uint32_t byte) {
  const uint8_t b = static_cast<uint8_t>(byte);
  return buffer->WriteBytes(1, &b);
}
}  // namespace

bool GameNetType_int32_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  int32_t v;
  std::memcpy(&v, value, sizeof(v));
  uint8_t bytes[5];
  // Encode fills the array while the arguments are evaluated, before WriteBytes runs. 100 goes out
  // as 64, 128 as 80 80, and 1024 as 90 04 00, since the writer's two-byte form ends at 1023.
  return buffer->WriteBytes(Encode(v, bytes), bytes);
}

bool GameNetType_int32_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  int32_t v;
  // Decoding goes into a local, so a malformed or cut-off integer leaves both the destination and
  // the buffer position as they were.
  if (!Decode(buffer, &v)) return false;
  std::memcpy(value, &v, sizeof(v));
  return true;
}

// Minimum and maximum size are equal for raw kinds, so m_iMaximumSize is the width, and this one
// body serves widths from 1 byte up to the 12 of a vector. The content is not checked: a NaN float
// passes here.
bool GameNetTypeRaw_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && buffer->WriteBytes(m_iMaximumSize, value);
}

bool GameNetTypeRaw_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && buffer->ReadBytes(m_iMaximumSize, value);
}

bool GameNetType_bool_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && WriteByte(buffer, *static_cast<const uint8_t*>(value) != 0);
}

bool GameNetType_bool_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  uint8_t byte;
  // The order matters: the byte is compared only once it has been read. A refused byte such as 2
  // has already moved the position.
  if (!AcceptsSize(size) || !buffer->ReadBytes(1, &byte) || byte > 1) return false;
  *static_cast<uint8_t*>(value) = byte;
  return true;
}

bool GameNetTypeString_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  const char* text = static_cast<const char*>(value);
  const size_t length = strnlen(text, static_cast<size_t>(size));
  // A length equal to the size means no terminator was found within the field. Passing this test
  // also bounds the length at 255, because the accepted size ends at 256, so it fits the length
  // byte. "OK" travels as 02 4F 4B.
  if (length >= static_cast<size_t>(size)) return false;
  return WriteByte(buffer, static_cast<uint32_t>(length)) &&
         buffer->WriteBytes(static_cast<int32_t>(length), text);
}

bool GameNetTypeString_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  uint8_t length;
  // Strictly less than the size leaves room for the terminator: a 32-byte field takes at most 31
  // characters.
  if (!buffer->ReadBytes(1, &length) || length >= size) return false;
  uint8_t* text = static_cast<uint8_t*>(value);
  if (!buffer->ReadBytes(length, text)) return false;
  // The characters are compared as unsigned bytes, so 0x80 and above do not count as negative. A
  // zero byte is refused too, which keeps the terminated text exactly as long as its length byte
  // says. On failure the field may already hold unterminated characters.
  for (int i = 0; i < length; ++i)
    if (text[i] < 0x20) return false;
  text[length] = 0;
  return true;
}

bool GameNetTypePassword_t::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  const uint8_t* record = static_cast<const uint8_t*>(value);
  // The last byte of the record is the presence mark. An absent password costs one byte on the
  // wire, a present one 21, and any non-zero mark is sent as 1.
  if (!record[kSize - 1]) return WriteByte(buffer, 0);
  return WriteByte(buffer, 1) && buffer->WriteBytes(kSize - 1, record);
}

bool GameNetTypePassword_t::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  uint8_t presence;
  if (!AcceptsSize(size) || !buffer->ReadBytes(1, &presence)) return false;
  uint8_t* record = static_cast<uint8_t*>(value);
  if (presence == 0) {
    // Clears the digest as well as the mark, so no earlier value stays in the record.
    std::memset(record, 0, kSize);
    return true;
  }
  if (presence != 1) return false;
  // The read that follows covers only bytes 0 to 19 and leaves this mark in place.
  record[kSize - 1] = 1;
  return buffer->ReadBytes(kSize - 1, record);
}

bool GameNetTypeEvent_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  const GameNetEvent_t* event = static_cast<const GameNetEvent_t*>(value);
  // The name must come first, as Read takes the parts in the same order; && stops at the first
  // failure. The event "go" with argument 5 is 02 67 6F 05.
  return g_pGameNetTypeString->Write(event->m_szName, sizeof(event->m_szName), buffer) &&
         g_pGameNetType_int32->Write(&event->m_iArgument, sizeof(event->m_iArgument), buffer);
}

bool GameNetTypeEvent_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  GameNetEvent_t* event = static_cast<GameNetEvent_t*>(value);
  return g_pGameNetTypeString->Read(event->m_szName, sizeof(event->m_szName), buffer) &&
         g_pGameNetType_int32->Read(&event->m_iArgument, sizeof(event->m_iArgument), buffer);
}

bool GameNetTypeIndex_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  uint32_t index;
  std::memcpy(&index, value, sizeof(index));
  // The bound is tested on the full 32 bits before narrowing; otherwise an index of 256 would be
  // sent as 0.
  return index < m_uBound && WriteByte(buffer, index);
}

bool GameNetTypeIndex_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  uint8_t byte;
  if (!AcceptsSize(size) || !buffer->ReadBytes(1, &byte) || byte >= m_uBound) return false;
  // Widened first, so that the copy sets all four bytes of the destination and not just the low
  // one.
  const uint32_t index = byte;
  std::memcpy(value, &index, sizeof(index));
  return true;
}

bool GameNetTypeCharacterSubclass_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  if (!AcceptsSize(size)) return false;
  uint32_t index;
  std::memcpy(&index, value, sizeof(index));
  const uint8_t bytes[2] = {0, 0};
  // The two bytes are constant because 0 is the only index accepted; any other one fails with
  // nothing written.
  return index == 0 && buffer->WriteBytes(2, bytes);
}

bool GameNetTypeCharacterSubclass_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  uint8_t bytes[2];
  if (!AcceptsSize(size) || !buffer->ReadBytes(2, bytes) || bytes[0] || bytes[1]) return false;
  std::memset(value, 0, sizeof(uint32_t));
  return true;
}

namespace {
// The constructors are constexpr, so these objects are set up before any dynamic initialization
// and static initializers elsewhere can already use them. Nothing in them changes after
// construction, which lets one object serve every field of its kind.
GameNetType_int32_c g_Int32;
GameNetType_BYTE_c g_Byte;
GameNetType_WORD_c g_Word;
GameNetTypeDWORD_c g_Dword;
GameNetType_float_c g_Float;
GameNetType_double_c g_Double;
GameNetTypeVector3slow_c g_Vector3;
GameNetType_bool_c g_Bool;
GameNetTypeString_c g_String;
GameNetTypePassword_t g_Password;
GameNetTypeEvent_c g_Event;
GameNetTypeNote_c g_Note;
GameNetTypeCharacterStats_c g_CharacterStats;
GameNetTypeCharacterClass_c g_CharacterClass;
GameNetTypeCharacterSubclass_c g_CharacterSubclass;
}  // namespace

// A const pointer at namespace scope would be local to this file; the extern declarations in the
// header give these external linkage.
GameNetType_c* const g_pGameNetType_int32 = &g_Int32;
GameNetType_c* const g_pGameNetType_BYTE = &g_Byte;
GameNetType_c* const g_pGameNetType_WORD = &g_Word;
GameNetType_c* const g_pGameNetTypeDWORD = &g_Dword;
GameNetType_c* const g_pGameNetType_float = &g_Float;
GameNetType_c* const g_pGameNetType_double = &g_Double;
GameNetType_c* const g_pGameNetTypeVector3slow = &g_Vector3;
GameNetType_c* const g_pGameNetType_bool = &g_Bool;
GameNetType_c* const g_pGameNetTypeString = &g_String;
GameNetType_c* const g_pGameNetTypePassword = &g_Password;
GameNetType_c* const g_pGameNetTypeEvent = &g_Event;
GameNetType_c* const g_pGameNetTypeNote = &g_Note;
GameNetType_c* const g_pGameNetTypeCharacterStats = &g_CharacterStats;
GameNetType_c* const g_pGameNetTypeCharacterClass = &g_CharacterClass;
GameNetType_c* const g_pGameNetTypeCharacterSubclass = &g_CharacterSubclass;

String256_c GameNetNoteText(uint32_t noteId) {
  // The position in the table is the note id: a text inserted in the middle would renumber all
  // later notes for the other side.
  static const char* const kTexts[] = {
      "OK",
      "Connection closed",
      "Player profile is banned",
      "Unable to create new game",
      "Unable to load player profile",
      "Player profile was already joined to game",
      "Client account is banned",
      "Unable to create client account",
      "Unable to load client account info",
      "Client account was already logged in",
      "Invalid password specified",
      "Invalid E-mail address specified",
      "Game already started",
      "Game not found",
      "No more players allowed in the game",
      "No players of that type allowed in the game",
      "Level difference of player character is too large",
      "New client account was created",
      "New player game was created",
      "Client account logged in",
      "Player profile was completely sent",
      "Player profile saved",
      "New client account password was sent",
      "Client account password was changed",
      "Client account e-mail address was changed",
  };
  // The same 25 is the bound in GameNetTypeNote_c and in the test below, so a new text means
  // changing all three.
  static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == 25);
  String256_c text;
  // The id is unsigned, so one comparison is enough. 25 gives "NoteId=25"; the cast suits %d, and
  // 4294967295 prints as "NoteId=-1".
  if (noteId < 25)
    text = kTexts[noteId];
  else
    text.Format("NoteId=%d", static_cast<int>(noteId));
  return text;
}
