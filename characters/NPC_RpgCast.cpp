// NPC_RpgCast.cpp -- a character's cast requests: the checks before a cast, the request to the
// server, and the pending cast that the cast animation makes at its hit frame.
#include <cstdint>

#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"

namespace {
// The spells of the weapon page are weapon attacks: a forced one is cast at once on the server.
constexpr int32_t kWeaponPage = 5;

bool IsOrigin(const D3DXVECTOR4& point) { return point.x == 0.0f && point.y == 0.0f && point.z == 0.0f; }
}  // namespace

bool NPC_Rpg_c::StartCast(int32_t page, int32_t index, NPC_c* target, bool forced, bool animated,
                          bool instant, bool second, const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  int32_t kind = 0;
  uint32_t flags = 0;
  if (m_bNetworkManaged || m_bCastingDisabled || !g_CharacterLinks.m_pfnSpellTableGet ||
      !g_CharacterLinks.m_pfnSpellTableGet(page, index, &kind, &flags))
    return false;
  NPC_c* self = static_cast<NPC_c*>(this);
  if (!forced) {
    if (!g_CharacterLinks.m_pfnCastAllowed || !g_CharacterLinks.m_pfnCastAllowed(self, page, index, target))
      return false;
    if (target ? g_CharacterLinks.m_pfnRpgIsValidTarget &&
                     !g_CharacterLinks.m_pfnRpgIsValidTarget(self, page, index, target)
               : IsOrigin(to))
      return false;
  }
  PendingCast_t cast;
  cast.m_iPage = page, cast.m_iIndex = index, cast.m_vFrom = from, cast.m_vTo = to, cast.m_pTarget = target;
  cast.m_bForced = forced ? 1 : 0, cast.m_bInstant = instant ? 1 : 0, cast.m_bSecond = second ? 1 : 0;
  if (!animated) return SendCastRequest(cast);
  if (forced) {
    if (page == kWeaponPage) cast.m_bInstant = 1;
    if (!SendCastRequest(cast)) return false;
    cast.m_bSent = 1;
    PlayCastAnimation(page, index, kind);
  } else if (!StartCastAnimation(page, index, kind)) {
    return false;
  } else {
    StartCastEffects(page, index);
  }
  // The old pending cast gives way; the new one holds its target until it is made.
  ClearPendingCast();
  if (target) static_cast<SceneObject_c*>(target)->AddRef();
  m_PendingCast = cast;
  return true;
}

bool NPC_Rpg_c::SendCastRequest(const PendingCast_t& cast) {
  if (m_bNetworkManaged || !g_pGameClient) return false;
  NetMsgRequestCast_t request = {};
  request.m_uId = NET_MSG_REQUEST_CAST;
  request.m_iCaster = NPC_c::IdOf(static_cast<NPC_c*>(this));
  request.m_afFirst[0] = cast.m_vFrom.x, request.m_afFirst[1] = cast.m_vFrom.y,
  request.m_afFirst[2] = cast.m_vFrom.z;
  request.m_afSecond[0] = cast.m_vTo.x, request.m_afSecond[1] = cast.m_vTo.y,
  request.m_afSecond[2] = cast.m_vTo.z;
  request.m_iTarget = cast.m_pTarget ? NPC_c::IdOf(cast.m_pTarget) : -1;
  request.m_iPage = cast.m_iPage;
  request.m_iIndex = cast.m_iIndex;
  request.m_bInstant = cast.m_bInstant;
  request.m_bSecond = cast.m_bSecond;
  g_pGameClient->SendMessage(&request);
  return true;
}

bool NPC_Rpg_c::PerformPendingCast() {
  if (!HasPendingCast()) return false;
  const bool sent = !m_PendingCast.m_bSent && SendCastRequest(m_PendingCast);
  ClearPendingCast();
  return sent;
}

void NPC_Rpg_c::ClearPendingCast() {
  NPC_c* target = m_PendingCast.m_pTarget;
  m_PendingCast = PendingCast_t();
  if (target) static_cast<SceneObject_c*>(target)->Release();
}
