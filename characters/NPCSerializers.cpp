// NPCSerializers.cpp -- the stored form of a client character: its NPC_c part, its physical
// layer's flag and its role-playing part.
#include "characters/CharacterEvents.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/Serializer.h"

namespace {
// The raw block of the NPC_c part, in its stored order.
template <typename T>
void Raw(Serializeable_c& stream, T& value) {
  stream.Transfer(&value, sizeof(T));
}

// The events object as an owning pointer. Read, it goes to the character only when this read
// made it (a stream that names one already carried would give two owners) and it serves this
// character; another is the stream's error.
void TransferEvents(Serializeable_c& stream, NPC_c* object) {
  if (!stream.IsReading()) {
    SerializerTransferObject(stream, object->m_pEvents);
    return;
  }
  hxEventsCharacter_c* events = nullptr;
  const bool made = SerializerReadObject(stream, events);
  if (events && !made) {
    stream.SetError();
    return;
  }
  const bool own = !events || events->m_pCharacter == object;
  object->SetEvents(events);
  if (!own) stream.SetError();
}
}  // namespace

void NPC_Rpg_c::Serialize(Serializeable_c& stream, NPC_Rpg_c* object) {
  stream.TransferLabel("NPC_Rpg_c");
  TesselAnimatedActor_c* actor = object;
  TesselAnimatedActor_c::Serialize(stream, actor);
  if (stream.HasError()) return;
  stream.TransferValue(object->m_vNetPosition);
  stream.TransferValue(object->m_dReplicationTimer);
  stream.TransferLabel("hxCharacterInfo_c");
  uint8_t hasData = object->m_pRpgData ? 1 : 0;
  stream.TransferValue(hasData);
  if (stream.IsReading() && hasData && !object->m_pRpgData && g_CharacterLinks.m_pfnCreateRpgData)
    object->m_pRpgData = g_CharacterLinks.m_pfnCreateRpgData();
  if (hasData) {
    if (!object->m_pRpgData) {
      // Data this program cannot hold.
      stream.SetError();
      return;
    }
    object->m_pRpgData->TransferSaved(stream);
  }
  stream.TransferValue(object->m_aiSelectedSpell);
  stream.TransferValue(object->m_iSummonCount);
  stream.TransferValue(object->m_bProduceRequested);
  stream.TransferValue(object->m_bCastingDisabled);
  if (stream.IsReading()) {
    // Stored values outside their ranges are taken as none.
    if (object->m_iSummonCount < 0) object->m_iSummonCount = 0;
    const int32_t page = object->m_aiSelectedSpell[0], index = object->m_aiSelectedSpell[1];
    if (page < 0 || page >= kCharacterSpellPages || index < 0 || index >= kCharacterSpellsPerPage)
      object->m_aiSelectedSpell[0] = object->m_aiSelectedSpell[1] = -1;
  }
}

void NPC_c::Serialize(Serializeable_c& stream, NPC_c*& object) {
  stream.TransferLabel("NPC_c");
  if (stream.IsReading() && !object) object = new NPC_c(0xFFFFFFFFu, "");
  SerializerTransferRegistered(stream, object);
  // The controller comes with the player's character; a character without one stores null.
  uint32_t controller = kSerializerNullId;
  stream.Transfer(&controller, 4);
  stream.TransferLabel("just a pointer");
  if (controller != kSerializerNullId) {
    stream.SetError();
    return;
  }
  Raw(stream, object->m_bHitReaction);
  Raw(stream, object->m_bKnockDown);
  Raw(stream, object->m_aBlockCounters);
  Raw(stream, object->m_bMoving);
  Raw(stream, object->m_iTurnPriority);
  Raw(stream, object->m_bTurnRequested);
  Raw(stream, object->m_iAnimRequest);
  Raw(stream, object->m_iAnimPlaying);
  Raw(stream, object->m_AnimRequestFlags);
  Raw(stream, object->m_fSpeedMultiplier);
  Raw(stream, object->m_AnimCaps);
  stream.TransferLabel("NPC_Physic_c");
  Raw(stream, object->m_bSavedFlag);
  if (stream.HasError()) return;
  if (stream.GetVersion() >= kNpcEventsStreamVersion) TransferEvents(stream, object);
  if (stream.HasError()) return;
  // A multiplier that is no number or below 0 would stop every speed: taken as none.
  if (stream.IsReading() && !(object->m_fSpeedMultiplier >= 0.0f && object->m_fSpeedMultiplier <= 100.0f))
    object->m_fSpeedMultiplier = 1.0f;
  NPC_Rpg_c::Serialize(stream, object);
}

SerializerInstance_c<NPC_c> g_NpcSerializer("NPC_c", NPC_c::Serialize);
