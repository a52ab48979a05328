// ClientSpellSerializers.cpp -- the stored forms of the client's spell objects and their factories.
#include <cmath>

#include "characters/NPC.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"

// The label, the spell as its place, the level, the caster, the position, the parent, the spare
// flag, the reference count, the spare value and the time of day.
void hxCast_c::Serialize(Serializeable_c& stream, hxCast_c*& cast) {
  stream.BeginChunk("hxCast_c");
  if (stream.IsReading() && !cast) cast = new hxCast_c;
  SerializeSpellRef(cast->m_pSpell, stream);
  stream.TransferValue(cast->m_fFirst);
  NPC_c* caster = cast->m_pCaster;
  SerializerTransferPointer(stream, caster);
  stream.Transfer12(&cast->m_Point);
  stream.TransferValue(cast->m_iFirst);
  stream.TransferValue(cast->m_iSecond);
  stream.TransferValue(cast->m_bFirstFlag);
  uint32_t references = cast->GetRefCount();
  stream.TransferValue(references);
  stream.TransferValue(cast->m_fValue);
  stream.TransferValue(cast->m_iLast);
  if (stream.IsReading()) {
    cast->m_Point.w = 1.0f;
    if (caster != cast->m_pCaster) {
      if (caster) caster->AddRef();
      if (cast->m_pCaster) cast->m_pCaster->Release();
      cast->m_pCaster = caster;
    }
    // A count below 1 or past what any holder could give, or a level or position that is no
    // number, is damage: the record keeps the one reference of its reader.
    if (references < 1 || references > 0x10000u || !std::isfinite(cast->m_fFirst) ||
        !std::isfinite(cast->m_Point.x) || !std::isfinite(cast->m_Point.y) || !std::isfinite(cast->m_Point.z))
      stream.SetError();
    else if (!stream.HasError())
      cast->SetRefCount(references);
  }
  stream.EndChunk();
}

namespace {
SerializerInstance_c<hxCast_c> g_hxCastSerializer("hxCast_c", hxCast_c::Serialize);
}  // namespace

Serializer_c* hxCast_c::GetSerializer() { return &g_hxCastSerializer; }
Serializer_c* hxCastSerializer() { return &g_hxCastSerializer; }
