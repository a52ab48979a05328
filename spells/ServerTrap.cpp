// ServerTrap.cpp -- the game server's trap zones.
#include "spells/ServerTrap.h"

#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

// Turns a trigger zone into a trap that casts a spell at each character entering it. The spell is
// held as a page and index, not a pointer: SetSpell resolves a tech name to that place, Serialize
// saves the place, and OnEnter looks the behaviour up again on each entry. A new trap has no
// spell, so entering it does nothing until SetSpell or a read supplies one.
ServerTrap_c::ServerTrap_c(const BoundingBox_t& box, const D3DXVECTOR4& sourceOffset)
    : ServerTrigger_c(box, nullptr), m_vSourceOffset(sourceOffset) {}

void ServerTrap_c::SetSpell(const char* techName, float level) {
  const rpgSpell_c* spell = ServerSpellFindByName(techName ? techName : "");
  // An unknown name leaves the earlier spell and level both in force, so the two never come from
  // different calls.
  if (!spell || !spell->m_pInfo) return;
  m_iSpellPage = spell->m_pInfo->m_iPage;
  m_iSpellIndex = spell->m_pInfo->m_iIndex;
  m_fLevel = level;
}

void ServerTrap_c::OnEnter(ServerObject_c* character) {
  auto* target = dynamic_cast<rpgCharacter_c*>(character);
  // Page -1 means no spell. A place whose slot is empty gives null, and the entry is then ignored.
  rpgSpell_c* spell = m_iSpellPage >= 0 ? ServerSpellGet(m_iSpellPage, m_iSpellIndex) : nullptr;
  if (!target || !spell || !m_pWorld) return;
  // The offset counts from the box's minimum corner, not its centre: minimum (10, 20, 0) with
  // offset (1, 2, 3) casts from (11, 22, 3).
  const D3DXVECTOR4 source(m_Box.min.x + m_vSourceOffset.x, m_Box.min.y + m_vSourceOffset.y,
                           m_Box.min.z + m_vSourceOffset.z, 1.0f);
  rpgCast_c::CastWithoutCaster(m_pWorld, spell, m_fLevel, target, source, target->GetPosition());
}

namespace {
SerializerInstance_c<ServerTrap_c> g_TrapSerializer("ServerTrap_c", ServerTrap_c::Serialize);
}  // namespace

Serializer_c* ServerTrap_c::GetSerializer() { return &g_TrapSerializer; }

void ServerTrap_c::Serialize(Serializeable_c& stream, ServerTrap_c*& trap) {
  if (!stream.TransferLabel("ServerTrap_c") || !stream.TransferLabel("TrapGeom")) return;
  const bool reading = stream.IsReading();
  BoundingBox_t box = trap ? trap->m_Box : BoundingBox_t();
  float offset[3] = {};
  if (trap) offset[0] = trap->m_vSourceOffset.x, offset[1] = trap->m_vSourceOffset.y, offset[2] = trap->m_vSourceOffset.z;
  ServerBoxTransfer(stream, box);
  stream.Transfer(offset, sizeof(offset));
  if (reading) {
    // Reading makes its own trap, so a pointer that already holds one is refused rather than
    // overwritten.
    if (stream.HasError() || !std::isfinite(offset[0]) || !std::isfinite(offset[1]) || !std::isfinite(offset[2]) ||
        trap) {
      stream.SetError();
      return;
    }
    trap = new ServerTrap_c(box, D3DXVECTOR4(offset[0], offset[1], offset[2], 1.0f));
  }
  // From here on a trap must exist: the one just made when reading, the caller's when writing.
  int32_t page = trap->m_iSpellPage, index = trap->m_iSpellIndex;
  float level = trap->m_fLevel;
  stream.TransferLabel("TrapSpells");
  stream.TransferValue(page);
  stream.TransferValue(index);
  stream.TransferValue(level);
  stream.TransferLabel("TrapDone");
  if (reading) {
    const bool none = page == -1 && index == -1;
    // Only -1 in both halves counts as none; any other pair must pass the place check. The level
    // must be finite even without a spell. On refusal the new trap stays in the caller's pointer,
    // its spell still unset.
    if (stream.HasError() || (!none && !SpellPlaceValid(page, index)) || !std::isfinite(level)) {
      stream.SetError();
      return;
    }
    trap->m_iSpellPage = page;
    trap->m_iSpellIndex = index;
    trap->m_fLevel = level;
  }
  trap->TransferTriggerPart(stream);
}
