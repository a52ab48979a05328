// GameNetDescriptor.h -- the descriptor of one game message: its record size and typed field list,
// packing a record into a message packet's body and unpacking it again.
//
// A message record is a plain structure whose first member is the u32 message id, followed by
// the message's fields in declaration order; a counted array is preceded by its i32 count member.
// Each message has a subclass of GameNetMsgHandler_c whose constructor sets the record size, id
// and name and lists the fields and arrays in declaration order (GAMENET_FIELD, GAMENET_ARRAY).
// On the wire, after the tag and the id: the boolean fields as one bit stream, every other field
// in order (a count member is an ordinary i32 field), then each array's elements. Descriptors are
// built once at start, owned by the message module and shared read-only afterwards.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/PointerArray.h"
#include "net/GameNetTypes.h"

// The message ids 0..196 of every side.
constexpr int32_t kGameNetMessageIds = 197;
// The record area of a dispatcher; no record is larger.
constexpr int32_t kGameNetRecordAreaSize = 65536;

// How a field travels, chosen once when the field is listed: the common kinds are encoded in
// place, the rest through their type.
enum GameNetFieldCode_t : uint8_t {
  GAMENET_FIELD_TYPED,    // the type's own Write and Read
  GAMENET_FIELD_BOOLEAN,  // a bit of the bit field
  GAMENET_FIELD_INT32,    // the variable-length integer, m_uCount of them 4 bytes apart
  GAMENET_FIELD_RAW,      // m_uRawBytes bytes as they lie in memory
  GAMENET_FIELD_REFUSED,  // a size the type does not accept: packing and unpacking fail here
  GAMENET_FIELD_STRING,   // the short text: a length byte, then the bytes without the terminator
};

struct GameNetField_t {
  GameNetType_c* m_pType;
  int32_t m_iOffset;  // of the member within the record
  int32_t m_iSize;    // the member's declared size
  GameNetFieldCode_t m_eCode = GAMENET_FIELD_TYPED;
  uint8_t m_uRawBytes = 0;
  uint8_t m_uCount = 1;
};

struct GameNetArray_t {
  GameNetType_c* m_pType;   // of one element; elements lie the type's maximum size apart
  int32_t m_iOffset;        // of the first element
  int32_t m_iCountOffset;   // of the i32 count member
  int32_t m_iMaximumCount;  // the array's length
};

class GameNetMsgHandler_c : public GameNetType_c {
 public:
  GameNetMsgHandler_c(int32_t recordSize, int32_t id, const char* name);

  // Packs the record (of the record size) after the tag and id; false when a field fails or an
  // array's count lies outside 0..maximum.
  bool Write(const void* record, int32_t size, GameNetBuffer_t* buffer) override;
  // Unpacks into the record; false on any field's failure, non-zero spare bits of the bit field,
  // or a received count outside 0..maximum (before any element is read).
  bool Read(void* record, int32_t size, GameNetBuffer_t* buffer) override;
  // The same for a record of the record size, without the call through the type. Packing may
  // write scratch bytes past the final position, within the buffer's capacity.
  bool WriteRecord(const void* record, GameNetBuffer_t* buffer) const {
    if (m_iWireBound >= 0 && buffer->BytesLeft() - kWriteScratch >= m_iWireBound)
      return WriteBounded(static_cast<const uint8_t*>(record), buffer);
    return WriteChecked(static_cast<const uint8_t*>(record), buffer);
  }
  bool ReadRecord(void* record, GameNetBuffer_t* buffer) const;

  // True when the table fits its record: a size of 4..65536 bytes holding the id, an id of
  // 0..196, a name, and every field and array (all its elements and its count) inside the record
  // with sizes its type accepts.
  bool IsSound() const;

  int32_t GetId() const { return m_iId; }
  const char* GetName() const { return m_pName; }
  int32_t GetRecordSize() const { return m_iMinimumSize; }
  int32_t GetFieldCount() const { return m_Fields.Count(); }
  int32_t GetArrayCount() const { return m_Arrays.Count(); }

 protected:
  void AddField(GameNetType_c* type, size_t offset, size_t size);
  void AddArray(GameNetType_c* type, size_t offset, size_t countOffset, size_t maximumCount);

 private:
  GrowArray_T<GameNetField_t, 20> m_Fields;
  // What the fields' pass writes and reads, in order: the fields without the booleans, raw
  // members that lie side by side in the record taken as one copy and integers that follow each
  // other in the record as one run (the wire form is the same).
  GrowArray_T<GameNetField_t, 20> m_Wire;
  GrowArray_T<GameNetArray_t, 10> m_Arrays;
  GrowArray_T<int32_t, 8> m_BooleanOffsets;  // the bit field's members, in order
  // The most bytes the fields' wire form can take, or -1 while a field of its own type or an
  // array makes it open: a buffer with that much room left, and eight bytes of scratch after it,
  // is written without a check per field.
  int32_t m_iWireBound = 0;
  int32_t m_iFieldWireBytes = 0;
  // The bounded writer's integers store eight bytes for a form of at most five.
  static constexpr int32_t kWriteScratch = 8;
  bool WriteBounded(const uint8_t* record, GameNetBuffer_t* buffer) const;
  // Field by field, each checked against the room left.
  bool WriteChecked(const uint8_t* record, GameNetBuffer_t* buffer) const;
  int32_t m_iId;
  const char* m_pName;
};

// In a descriptor's constructor: a member of the record, by its offset and size.
#define GAMENET_FIELD(type, Record, member) AddField(type, offsetof(Record, member), sizeof(Record::member))
// A counted array member of the record and its count member; its length is the maximum count.
#define GAMENET_ARRAY(type, Record, member, countMember)                  \
  AddArray(type, offsetof(Record, member), offsetof(Record, countMember), \
           sizeof(Record::member) / sizeof(Record::member[0]))
