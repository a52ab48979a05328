// NPCBlast.cpp -- a blast on a character: the living are pushed away, the dead burn.
#include <cmath>
#include <cstring>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "characters/CharacterFootprint.h"
#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"

namespace {
// How far a blast pushes, and how many places it tries.
constexpr float kBlastDistance = 2.0f;
constexpr int kBlastCandidates = 9;

// Stops the character's effects of the template.
void StopAttachedEffects(SceneObject_c* character, const char* name) {
  for (SceneFx_c* effect = SceneFxNext(nullptr); effect;) {
    SceneFx_c* next = SceneFxNext(effect);
    if (effect->GetAttacher() == character && effect->GetTemplate() &&
        std::strcmp(effect->GetTemplate()->m_sName.Get(), name) == 0)
      SceneRemoveObject(effect);
    effect = next;
  }
}
}  // namespace

void NPC_c::OnBlast(SceneObject_c*, const D3DXVECTOR4& direction, bool pushNow) {
  if (!IsLiving()) {
    // A corpse burns away, and the server is asked to let it go.
    AddRef();
    StopAttachedEffects(this, "FIRE_BURNINGMAN_0");
    SceneFxNewAttached("FIRE_BURNINGMAN_1", this, 0.0, nullptr, 0);
    if (IsOwner() && g_pGameClient) {
      NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, IdOf(this)};
      g_pGameClient->SendMessage(&remove);
    }
    Release();
    return;
  }
  if (m_bNoKnockback || !HasNoPush()) return;

  const D3DXVECTOR4 at = GetScenePosition();
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A blast without a direction tries random places only.
  const bool directed = length > 1e-6f && std::isfinite(length);
  const D3DXVECTOR4 unit =
      directed ? D3DXVECTOR4(direction.x / length, direction.y / length, direction.z / length, 0.0f)
               : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  auto randomCandidate = [&at]() {
    const float a = RandomLcgFloatRange(g_CharacterRandom.State(), 0.0f, 6.2831855f);
    return D3DXVECTOR4(at.x + kBlastDistance * std::cos(a), at.y, at.z + kBlastDistance * std::sin(a), 1.0f);
  };
  D3DXVECTOR4 candidate = directed
                              ? D3DXVECTOR4(at.x + kBlastDistance * unit.x, at.y + kBlastDistance * unit.y,
                                            at.z + kBlastDistance * unit.z, 1.0f)
                              : randomCandidate();
  bool taken = false;
  for (int i = 0; i < kBlastCandidates && !taken; ++i) {
    // A place the movement can start a route to is one the character can be pushed to.
    taken = MoveCtlGoTo(&m_MoveCtl, candidate);
    if (!taken) candidate = randomCandidate();
  }
  if (pushNow) {
    NavGridMarkCharacter(this, 0);
    PushBy(unit);
  }
  if (taken) {
    m_uMoveStateFlags |= 0x8u;
    m_vPush = D3DXVECTOR4(candidate.x, candidate.y, candidate.z, 1.0f);
  } else {
    m_vPush = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  }
}
