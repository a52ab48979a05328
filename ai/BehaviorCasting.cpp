// BehaviorCasting.cpp -- the fighting and casting behaviours' shared targets, turns, aim points and
// spell selection.
#include "ai/BehaviorCasting.h"

#include <cmath>

#include "ai/BehaviorMoves.h"
#include "ai/PerceptionReads.h"
#include "characters/ApproachOrders.h"
#include "characters/CharacterBrain.h"
#include "characters/CharacterLinks.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/Pers.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"

namespace ai {
// Gives the fighting behaviours their targets, turns, aim points and spell choice. A page and
// index are first looked up in the spell table, and a selection goes on to the role-playing data
// and the character only when that lookup finds a spell. The aim points read the character's
// position at once, so their caller must pass a real character. The counted field takes its new
// reference before it drops the old one, so storing the same character again never lets its count
// touch zero in between.
void HoldCharacter(NPC_c*& field, NPC_c* character) {
  if (character) character->AddRef();
  NPC_c* old = field;
  field = character;
  if (old) old->Release();
}

NPC_c* FixedSelectedOrEnemy(AIContext* context, NPC_c* fixed) {
  return fixed ? fixed : SelectedOrNearestEnemy(context);
}

float FullTurnTime(NPC_c* character) {
  Pers_c* pers = character ? character->GetPers() : nullptr;
  const PersPhysic_t* physic = pers ? pers->GetPhysic() : nullptr;
  // A speed of 0.5 turns per second gives 2.0 seconds. A missing pers or physic record leaves 0,
  // which fails the test below just as a negative or NaN speed does.
  const float speed = physic ? physic->m_fRotationGameSpeed : 0.0f;
  // A speed that is no positive number would give a time of no meaning: the turn is made at once.
  return speed > 0.0f && std::isfinite(speed) ? 1.0f / speed : 0.0f;
}

bool FaceCharacter(NPC_c* character, NPC_c* target) {
  if (!character || !target || character == target) return true;
  const D3DXVECTOR4& to = *target->GetPosition();
  const D3DXVECTOR4& at = *character->GetPosition();
  // The fourth component is 0 because this is a direction, the difference of two positions; the
  // aim points below carry 1.
  return TurnCharacterTowards(character, D3DXVECTOR4(to.x - at.x, to.y - at.y, to.z - at.z, 0.0f),
                              FullTurnTime(character), kBehaviorTurnKind);
}

D3DXVECTOR4 AimAhead(NPC_c* character) {
  D3DXVECTOR4 facing;
  character->GetDirection(&facing);
  // The facing is brought to length one first, so its own length does not stretch the aim: from
  // (10, 0, 5) with facing (0, 0, 2) the point is (10, 0, 6).
  const D3DXVECTOR4 unit = UnitOrX(D3DXVECTOR4(facing.x, facing.y, facing.z, 0.0f));
  const D3DXVECTOR4& at = *character->GetPosition();
  return D3DXVECTOR4(at.x + unit.x, at.y + unit.y, at.z + unit.z, 1.0f);
}

D3DXVECTOR4 Raised(NPC_c* character, float height) {
  const D3DXVECTOR4& at = *character->GetPosition();
  return D3DXVECTOR4(at.x, at.y + height, at.z, 1.0f);
}

hxSpell_c* TableSpell(int32_t page, int32_t index) { return SpellTableGet(page, index); }

hxSpell_c* SelectedSpell(NPC_c* character) {
  return character ? TableSpell(character->m_aiSelectedSpell[0], character->m_aiSelectedSpell[1]) : nullptr;
}

int32_t WeaponSpellIndex(NPC_c* character) {
  int32_t page = -1, index = -1;
  if (!character || !g_CharacterLinks.m_pfnWeaponSpell || !g_CharacterLinks.m_pfnWeaponSpell(character, &page, &index))
    return -1;
  // The page the link reports is dropped, so callers pair this index with kWeaponSpellPage. The -1
  // answer can go straight to SelectCharacterSpell, whose table check turns it down.
  return index;
}

float SpellLevel(NPC_c* character, const hxSpell_c* spell) {
  const rpgCharacterInfo_c* rpg = RpgOf(character);
  if (!spell || !rpg || !rpg->m_bHasSpellBook) return 0.0f;
  return rpg->m_SpellBook.Level(spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex);
}

bool SpellInBook(NPC_c* character, const hxSpell_c* spell) { return SpellLevel(character, spell) > 0.0f; }

bool CanCastNow(const hxSpell_c* spell, NPC_c* character) {
  rpgCharacterInfo_c* rpg = RpgOf(character);
  return spell && rpg && RpgCanCastNow(spell->m_pInfo, rpg, GameTimeOfDay());
}

bool SelectCharacterSpell(NPC_c* character, int32_t page, int32_t index) {
  if (!character || !TableSpell(page, index)) return false;
  // The server and the role-playing data hear of the selection; the character casts what it holds
  // selected itself.
  SelectSpell(character, page, index);
  // This comes after the table check, so a refused place leaves the earlier selection as it was.
  character->SetSpell(page, index, true);
  return true;
}

bool SelectCharacterSpell(NPC_c* character, const hxSpell_c* spell) {
  return spell && SelectCharacterSpell(character, spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex);
}

bool NoticeIsOf(const CharacterBrainNotice_t& notice, const hxSpell_c* spell) {
  // Records are compared by address, not by page and index. The null test keeps a notice without a
  // record from matching a spell whose own record is null.
  return spell && notice.m_pRecord && notice.m_pRecord == spell->m_pInfo;
}

bool IsNotHeld(NPC_c* character) {
  const auto* walker = dynamic_cast<const NPC_Walker_c*>(character);
  // The cast gives null both for a null character and for one that is no walker, and both count as
  // not held.
  return !walker || !walker->IsHeld();
}

void ForgetApproachKeepMoving(NPC_c* character) {
  if (!character) return;
  MoveController_t* ctl = &character->m_MoveCtl;
  if (SceneObject_c* followed = ctl->m_pFollowTarget) {
    // The field is emptied before the release, so nothing that runs during the release can find
    // the old pointer through it.
    ctl->m_pFollowTarget = nullptr;
    followed->Release();
  }
  ClearApproach(character, true);
}
}  // namespace ai
