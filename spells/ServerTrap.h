// ServerTrap.h -- a trap zone of a server world (the object class "server_trigger"): a trigger
// zone that casts its spell, nobody casting it, at every character that comes into it, each time
// it comes in. Main thread only.
#pragma once
#include <cstdint>

#include "objects/ServerTrigger.h"

class ServerTrap_c : public ServerTrigger_c {
 public:
  // A zone of the box, never turned; the spell comes from the box minimum + the offset.
  ServerTrap_c(const BoundingBox_t& box, const D3DXVECTOR4& sourceOffset);

  // The spell of the tech name at the level, when the server's spell table knows the name; else
  // nothing changes.
  void SetSpell(const char* techName, float level);
  void SetSourceOffset(const D3DXVECTOR4& offset) { m_vSourceOffset = offset; }
  // The spell (when there is one and the table still holds it) cast at the character from the
  // source point; the rules refuse what the world may not cast.
  void OnEnter(ServerObject_c* character) override;
  // "ServerTrap_c": "TrapGeom" with the world box and the source offset (reading makes the trap
  // from them), "TrapSpells" with the spell's page, index and level, "TrapDone", then the trigger
  // part. A spell place off the pages (other than none, -1 -1) or a level that is no number is the
  // stream's error.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerTrap_c*& trap);

  D3DXVECTOR4 m_vSourceOffset;
  int32_t m_iSpellPage = -1;
  int32_t m_iSpellIndex = -1;
  float m_fLevel = 0.0f;
};
