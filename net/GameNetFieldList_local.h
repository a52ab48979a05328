// GameNetFieldList_local.h -- a message descriptor made from a list of its record's fields, for the
// catalogue files whose messages share record shapes.
#pragma once
#include <cstddef>
#include <initializer_list>

#include "net/GameNetDescriptor.h"

struct GameNetFieldSpec_t {
  GameNetType_c* m_pType;
  size_t m_uOffset;
  size_t m_uSize;
};

// A member of the record, by its offset and size.
#define GAMENET_SPEC(type, Record, member) \
  GameNetFieldSpec_t { type, offsetof(Record, member), sizeof(Record::member) }

class GameNetListedDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameNetListedDescriptor_c(size_t recordSize, int32_t id, const char* name,
                            std::initializer_list<GameNetFieldSpec_t> fields)
      : GameNetMsgHandler_c(static_cast<int32_t>(recordSize), id, name) {
    for (const GameNetFieldSpec_t& field : fields) AddField(field.m_pType, field.m_uOffset, field.m_uSize);
  }
  // A counted array of the record after the fields, with its count member and maximum count.
  GameNetListedDescriptor_c* WithArray(GameNetType_c* type, size_t offset, size_t countOffset,
                                       size_t maximum) {
    AddArray(type, offset, countOffset, maximum);
    return this;
  }
};

// A descriptor of the record type R listing its fields.
template <typename R>
GameNetListedDescriptor_c* GameNetDescribe(int32_t id, const char* name,
                                           std::initializer_list<GameNetFieldSpec_t> fields) {
  return new GameNetListedDescriptor_c(sizeof(R), id, name, fields);
}
