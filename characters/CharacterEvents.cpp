// CharacterEvents.cpp -- the events base's stored form and the events classes' factory.
#include "characters/CharacterEvents.h"

#include "characters/NPC.h"
#include "core/Serializer.h"

namespace {
CharacterEventsFactory_t g_Factory;
}  // namespace

SerializerInstance_c<hxEventsCharacter_c> g_hxEventsCharacterSerializer("hxEventsCharacter_c",
                                                                        hxEventsCharacter_c::Serialize);

CharacterEventsFactory_t& CharacterEventsFactory() { return g_Factory; }

Serializer_c* hxEventsCharacter_c::GetSerializer() { return &g_hxEventsCharacterSerializer; }

const char* hxEventsCharacter_c::GetClassName() { return GetSerializer()->GetClassName(); }

void hxEventsCharacter_c::SerializeBase(Serializeable_c& stream, hxEventsCharacter_c* object) {
  stream.TransferLabel("hxEventsCharacter_c");
  if (!object) {
    stream.SetError();
    return;
  }
  // The character that stores it has been carried already: a stream that names any other object
  // is the stream's error (the character checks it is its own).
  SerializerTransferPointer(stream, object->m_pCharacter);
}

void hxEventsCharacter_c::Serialize(Serializeable_c& stream, hxEventsCharacter_c*& object) {
  if (stream.IsReading() && !object) object = new hxEventsCharacter_c();
  SerializeBase(stream, object);
}
