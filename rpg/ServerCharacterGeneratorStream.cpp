// ServerCharacterGeneratorStream.cpp -- the character generators in a saved game: the generator
// part both forms share, the zone generator among its world's objects and the event generator
// among the game server's script events.
#include <cmath>
#include <cstring>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// Each instance ties a class name to the static Serialize that handles it, and that class's
// GetSerializer hands back the same object. Serialize transfers the same text first as its label,
// so the name is part of the stored form.
SerializerInstance_c<ServerCharacterGeneratorZone_c> g_GeneratorZoneSerializer(
    "ServerCharacterGeneratorZone_c", ServerCharacterGeneratorZone_c::Serialize);
SerializerInstance_c<ServerCharacterGeneratorEvent_c> g_GeneratorEventSerializer(
    "ServerCharacterGeneratorEvent_c", ServerCharacterGeneratorEvent_c::Serialize);
SerializerInstance_c<EventHandlerGeneratorZone_c> g_GeneratorZoneHandlerSerializer(
    "EventHandlerGeneratorZone_c", EventHandlerGeneratorZone_c::Serialize);

// A flag as one byte; reading refuses any other value than 0 and 1.
void TransferFlag(Serializeable_c& stream, bool& flag) {
  // The byte is prepared for writing. When reading, the stream overwrites it, and a value such as
  // 2 sets the stream's error. The caller's flag is changed only after a read without an earlier
  // error.
  uint8_t value = flag ? 1 : 0;
  stream.TransferValue(value);
  if (!stream.IsReading() || stream.HasError()) return;
  if (value > 1) stream.SetError();
  flag = value != 0;
}

// An event name of its 32 bytes; one without its end is the stream's error.
void TransferName(Serializeable_c& stream, char (&name)[32]) {
  // All 32 bytes go through, whatever the length of the name. The search for an end matters
  // because EventHandlerGeneratorZone_c::Serialize later hands these names to strcmp, which would
  // run past the array without one.
  stream.Transfer(name, sizeof(name));
  if (stream.IsReading() && !stream.HasError() && !std::memchr(name, '\0', sizeof(name))) stream.SetError();
}

// Float arguments widen to double, so one list can mix both kinds. A single NaN or infinity makes
// the result false, and an empty list gives true.
bool FiniteAll(std::initializer_list<double> values) {
  for (const double value : values)
    if (!std::isfinite(value)) return false;
  return true;
}
}  // namespace

// The same sequence of transfers serves writing and reading, so the order of the lines is the
// stored format: a field added, removed or moved changes what an existing save means. The
// characters argument says whether a list of living characters may follow. What is read of that
// list goes to read and not into m_Spawned; the caller attaches it once the rest has proved valid.
bool ServerCharacterGenerator_c::TransferGeneratorPart(Serializeable_c& stream, bool characters,
                                                       GrowArray_T<rpgCharacter_c*, 8>* read) {
  if (stream.HasError() || !stream.TransferLabel("ServerCharacterGenerator_c")) return false;
  const bool reading = stream.IsReading();
  TransferFlag(stream, m_bFlagA);
  TransferFlag(stream, m_bSingleKind);
  TransferFlag(stream, m_bNoAreaScale);
  // The count is checked as unsigned, so a stored -1 becomes 4294967295 and fails the upper bound.
  // The check must come before the loop, which writes that many entries into m_aiKinds.
  uint32_t kinds = static_cast<uint32_t>(m_iKindCount);
  stream.TransferValue(kinds);
  if (reading && (stream.HasError() || kinds > static_cast<uint32_t>(kGeneratorMaxKinds))) {
    stream.SetError();
    return false;
  }
  for (uint32_t i = 0; i < kinds; ++i) stream.TransferValue(m_aiKinds[i]);
  stream.TransferString(m_QuestName);
  stream.TransferString(m_Text64);
  stream.TransferString(m_Text256);
  stream.TransferValue(m_iBase);
  stream.TransferValue(m_iSpread);
  stream.TransferValue(m_iPerPlayer);
  stream.TransferValue(m_fCentreX);
  stream.TransferValue(m_fCentreZ);
  stream.TransferValue(m_fRadius);
  stream.TransferValue(m_iValueA);
  stream.TransferValue(m_iValueB);
  stream.TransferValue(m_iState);
  stream.TransferValue(m_fTimer);
  stream.TransferValue(m_fInterval);
  stream.TransferValue(m_iRemaining);
  stream.TransferValue(m_iTotal);
  TransferFlag(stream, m_bQuestVup);
  stream.TransferValue(m_iChosenKind);
  stream.TransferValue(m_dFromHour);
  stream.TransferValue(m_dToHour);
  stream.TransferValue(m_iRespawnRate);
  TransferFlag(stream, m_bRespawn);
  if (reading) {
    // Numbers are checked together once all are read. The chosen kind must be an index below the
    // kind count, with 0 also allowed for an empty list: with 3 kinds, 0 to 2 pass and 3 fails;
    // with no kinds, only 0 passes.
    m_iKindCount = static_cast<int32_t>(kinds);
    bool valid = !stream.HasError() && m_iState >= SERVER_GENERATOR_IDLE && m_iState <= SERVER_GENERATOR_DONE &&
                 FiniteAll({m_fCentreX, m_fCentreZ, m_fRadius, m_fTimer, m_fInterval, m_dFromHour, m_dToHour}) &&
                 m_fRadius >= 0.0f && m_fInterval >= 0.0f && m_iChosenKind >= 0 &&
                 (m_iChosenKind < m_iKindCount || m_iChosenKind == 0);
    // Every stored kind must still name a row of the character table. One that has none makes the
    // whole generator invalid, not just that kind.
    for (int32_t i = 0; valid && i < m_iKindCount; ++i) valid = RpgCharacterRecordAt(m_aiKinds[i]) != nullptr;
    if (!valid) {
      stream.SetError();
      return false;
    }
  }
  // The living characters: those the stream carried already (a world writes its characters
  // before its zones).
  GrowArray_T<rpgCharacter_c*, 8> written;
  // A spawned character that the stream has not written yet is left out without an error. For an
  // event generator characters is false, so the list stays empty and a count of 0 is written.
  if (!reading && characters)
    for (rpgCharacter_c* character : m_Spawned)
      if (SerializerWrittenHolds(character)) written.Push(character);
  uint32_t count = static_cast<uint32_t>(written.Count());
  stream.TransferValue(count);
  if (!reading) {
    for (rpgCharacter_c* character : written) {
      ServerObject_c* object = character;
      SerializerTransferPointer(stream, object);
    }
    return !stream.HasError();
  }
  // The count is refused before any pointer is read when the stream rejects it, or when it is not
  // 0 for a generator that stores no characters.
  if (stream.HasError() || (!characters && count != 0) || !stream.CheckCount(count, 4)) {
    stream.SetError();
    return false;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    ServerObject_c* object = nullptr;
    SerializerTransferPointer(stream, object);
    auto* character = dynamic_cast<rpgCharacter_c*>(object);
    // A character may belong to one generator only. The m_pGenerator test catches one that is
    // already owned, and Find catches one listed twice here, since this loop does not set the
    // owner.
    if (stream.HasError() || !character || character->m_pGenerator || (read && read->Find(character) >= 0)) {
      stream.SetError();
      return false;
    }
    if (read) read->Push(character);
  }
  return !stream.HasError();
}

Serializer_c* ServerCharacterGeneratorZone_c::GetSerializer() { return &g_GeneratorZoneSerializer; }

void ServerCharacterGeneratorZone_c::Serialize(Serializeable_c& stream, ServerCharacterGeneratorZone_c*& zone) {
  if (!stream.TransferLabel("ServerCharacterGeneratorZone_c")) return;
  const bool reading = stream.IsReading();
  // Box and names pass through locals because there is no zone to read into yet. The constructor
  // needs the box, so these three are transferred ahead of all other fields.
  BoundingBox_t box = zone ? zone->m_LocalBox : BoundingBox_t();
  char start[32] = {}, stop[32] = {};
  if (zone) {
    std::memcpy(start, zone->m_szStartEvent, sizeof(start));
    std::memcpy(stop, zone->m_szStopEvent, sizeof(stop));
  }
  ServerBoxTransfer(stream, box);
  TransferName(stream, start);
  TransferName(stream, stop);
  if (reading) {
    if (stream.HasError() || zone) {
      stream.SetError();  // a zone is made from its stored form, never read into
      return;
    }
    zone = new ServerCharacterGeneratorZone_c(box);
    std::memcpy(zone->m_szStartEvent, start, sizeof(start));
    std::memcpy(zone->m_szStopEvent, stop, sizeof(stop));
  }
  stream.TransferValue(zone->m_dUnused);
  TransferFlag(stream, zone->m_bActive);
  stream.TransferValue(zone->m_fPresence);
  stream.TransferValue(zone->m_iDesired);
  TransferFlag(stream, zone->m_bHourFade);
  stream.TransferValue(zone->m_fFadeRamp);
  stream.TransferValue(zone->m_fFadeHold);
  // From here on the zone exists, so an error leaves the caller with a partly filled zone as well
  // as the stream's error.
  if (reading && (stream.HasError() || !FiniteAll({zone->m_dUnused, zone->m_fPresence, zone->m_fFadeRamp,
                                                    zone->m_fFadeHold}))) {
    stream.SetError();
    return;
  }
  GrowArray_T<rpgCharacter_c*, 8> characters;
  // The characters wait in a local list until the trigger part has been transferred too. Writing
  // ends after that part; the checks and the attachment below are for reading.
  if (!zone->TransferGeneratorPart(stream, true, &characters)) return;
  if (!zone->TransferTriggerPart(stream) || !reading) return;
  // Its characters are of its world, and hold it.
  for (rpgCharacter_c* character : characters)
    if (!zone->m_pWorld || character->m_pWorld != zone->m_pWorld) {
      stream.SetError();
      return;
    }
  // Attachment starts only after every character has passed the world check, so a bad one in the
  // middle does not leave half the list attached.
  for (rpgCharacter_c* character : characters) {
    zone->m_Spawned.Push(character);
    zone->OnSpawned(character);
  }
}

Serializer_c* EventHandlerGeneratorZone_c::GetSerializer() { return &g_GeneratorZoneHandlerSerializer; }

void EventHandlerGeneratorZone_c::Serialize(Serializeable_c& stream, EventHandlerGeneratorZone_c*& handler) {
  if (!stream.TransferLabel("EventHandlerGeneratorZone_c")) return;
  const bool reading = stream.IsReading();
  String_T<32> name(handler ? handler->GetName() : "");
  stream.TransferString(name);
  if (reading) {
    if (stream.HasError() || handler) {
      stream.SetError();  // a handler is made from its stored form, never read into
      return;
    }
    // The handler starts without a zone or slot. Both are set at the end, and only if the stored
    // zone and event name fit it.
    handler = new EventHandlerGeneratorZone_c(name.Get(), nullptr, nullptr);
  }
  ServerCharacterGeneratorZone_c* own = reading ? nullptr : handler->m_pZone;
  // The zone is referred to only if the stream has written it already; otherwise a null pointer is
  // stored. When it is read back, the zone's event names are therefore there to compare with.
  ServerObject_c* zone = own && SerializerWrittenHolds(static_cast<ServerObject_c*>(own)) ? own : nullptr;
  SerializerTransferPointer(stream, zone);
  // The address of the slot cannot be stored, so a number stands for it: 1 for the zone's stop
  // handler, 0 for its start handler and for a handler without a zone.
  int32_t slot = own && handler->m_ppSlot == &own->m_pStopHandler ? 1 : 0;
  stream.TransferValue(slot);
  uint32_t kind = handler->GetKind();
  stream.TransferValue(kind);
  if (!reading || stream.HasError()) return;
  handler->SetKind(kind);
  // A null zone is valid, and the handler then stays detached.
  if (!zone) return;
  auto* owner = dynamic_cast<ServerCharacterGeneratorZone_c*>(zone);
  EventHandlerGeneratorZone_c** place = nullptr;
  const char* event = "";
  if (owner && (slot == 0 || slot == 1)) {
    place = slot ? &owner->m_pStopHandler : &owner->m_pStartHandler;
    event = slot ? owner->m_szStopEvent : owner->m_szStartEvent;
  }
  // Zone and handler must agree before they are linked. A slot of 1, for example, needs an empty
  // m_pStopHandler and a stop event that is not empty and equals the handler's name. A slot other
  // than 0 or 1 leaves place null and fails here too.
  if (!place || *place || !event[0] || std::strcmp(event, name.Get()) != 0) {
    stream.SetError();
    return;
  }
  handler->m_pZone = owner;
  handler->m_ppSlot = place;
  *place = handler;
}

Serializer_c* ServerCharacterGeneratorEvent_c::GetSerializer() { return &g_GeneratorEventSerializer; }

// Name and world come first because the constructor takes them. When writing, the generator must
// not be null, as the steps after this header use it directly. It stores no living characters, and
// its kind is transferred last.
void ServerCharacterGeneratorEvent_c::Serialize(Serializeable_c& stream,
                                                ServerCharacterGeneratorEvent_c*& generator) {
  if (!stream.TransferLabel("ServerCharacterGeneratorEvent_c")) return;
  const bool reading = stream.IsReading();
  String_T<32> name(generator ? generator->GetName() : "");
  int32_t world = generator ? generator->m_iWorld : -1;
  stream.TransferString(name);
  stream.TransferValue(world);
  if (reading) {
    // A world id below 0 is refused, as is a generator passed in by the caller: reading always
    // makes a new one.
    if (stream.HasError() || generator || world < 0) {
      stream.SetError();
      return;
    }
    generator = new ServerCharacterGeneratorEvent_c(name.Get(), nullptr, world);
  }
  if (!generator->TransferGeneratorPart(stream, false, nullptr)) return;
  uint32_t kind = generator->GetKind();
  stream.TransferValue(kind);
  if (reading && !stream.HasError()) generator->SetKind(kind);
}
