// PartyEffects.cpp -- the selection and target effects of party members.
#include "characters/PartyEffects.h"

#include "HXParticles/SceneFx.h"
#include "characters/KeptEffect.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "scene/SceneObject.h"

namespace {
// A living member in play whose marks this client draws.
Player_c* ShowsMarks(NPC_c* character) {
  // A character that is no Player_c, or a null one, gives null here, and the callers then leave
  // the effects alone.
  auto* player = dynamic_cast<Player_c*>(character);
  if (!player || player->m_bDead || player->m_bNetworkManaged || player->m_bDugIn) return nullptr;
  // Health at or below 0 hides the marks even while m_bDead is not set; a player without RPG data
  // passes this test.
  if (player->m_pRpgData && !(player->m_pRpgData->GetHealth() > 0.0f)) return nullptr;
  return PartyIndexOf(player) >= 0 ? player : nullptr;
}

D3DXVECTOR4 PositionOf(SceneObject_c* object) {
  const D3DXMATRIX& at = object->GetTransform();
  return D3DXVECTOR4(at._41, at._42, at._43, 1.0f);
}
}  // namespace

void UpdateSelectionFx(NPC_c* character) {
  Player_c* player = ShowsMarks(character);
  if (!player) return;
  // Dropped before the selection is tested, so a member that was just deselected loses its mark.
  // The party bits must be changed before the call.
  KeptEffectDrop(player->m_pSelectFx);
  if (!(player->m_uPartyFlags & NPC_PARTY_SELECTED)) return;
  const char* name = PartyGetActiveCharacter() == player ? "SELECT_CUR_FX" : "SELECT_FX";
  KeptEffectKeep(player->m_pSelectFx, SceneFxNewAttached(name, player, 0.0, nullptr, 0));
}

void UpdateTargetFx(NPC_c* character) {
  Player_c* player = ShowsMarks(character);
  if (!player || !player->m_pCerebellum) return;
  const int32_t kind = player->m_pCerebellum->GetStateKind();
  // Idle returns before the drop, so an effect already shown stays until RemoveTargetFx or
  // ReleaseFx takes it.
  if (kind == PLAYER_STATE_IDLE) return;
  KeptEffectDrop(player->m_pTargetFx);
  const PlayerOrder_t& order = player->CurrentOrder();
  SceneFx_c* effect = nullptr;
  // A state without a fitting target in its order leaves the effect null, the old one being gone
  // already.
  switch (kind) {
    case PLAYER_STATE_WALK:
      if (order.HasPosition()) effect = SceneFxNew("TARGET_MOVE_FX", order.m_vPosition, 0.0, nullptr, 1);
      break;
    case PLAYER_STATE_BASH:
    case PLAYER_STATE_TALK:
      if (order.m_pCharacter)
        effect = SceneFxNewAttached("TARGET_NPC_FX", order.m_pCharacter, 0.0, nullptr, 0);
      break;
    case PLAYER_STATE_PICK_ITEMS:
    case PLAYER_STATE_BREAK_CONTAINERS:
    case PLAYER_STATE_CLICK_LEVER:
    case PLAYER_STATE_CLICK_MOVER:
      // Placed where the object stands now, whereas the effect on a character is attached to it.
      if (order.m_pObject) effect = SceneFxNew("TARGET_OBJ_FX", PositionOf(order.m_pObject), 0.0, nullptr, 0);
      break;
    default:
      break;
  }
  KeptEffectKeep(player->m_pTargetFx, effect);
}

void RemoveTargetFx(NPC_c* character) {
  if (auto* player = dynamic_cast<Player_c*>(character)) KeptEffectDrop(player->m_pTargetFx);
}

// ShowsMarks is not asked here, so a dead, dug-in or departed member can still be stripped of its
// effects, cast effects included.
void ReleaseFx(NPC_c* character) {
  auto* player = dynamic_cast<Player_c*>(character);
  if (!player) return;
  KeptEffectDrop(player->m_pTargetFx);
  KeptEffectDrop(player->m_pSelectFx);
  player->ReleaseCastFx();
}
