// GivingSpellsTestSupport.h -- what the tests of the modifier, healing and attaching behaviours
// share: the played map of the cast-object tests, behaviours over the spells' own information
// classes (whose records keep their defaults without a spells table), constant parameters, and the
// effects a character carries.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "rpg/RpgSpellLinks.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "tests/spells/CastObjectsTestSupport.h"

namespace test {

class GivingSpellsTest : public CastObjectsTest {
 protected:
  void SetUp() override {
    CastObjectsTest::SetUp();
    // Deaths of the rules, as the game's start installs them.
    g_RpgSpellLinks.m_pfnDie = [](rpgCharacter_c* victim) { victim->Die(); };
  }
  void TearDown() override {
    for (rpgCast_c* cast : m_Casts) cast->Release();
    m_Casts.clear();
    CastObjectsTest::TearDown();
    m_Spells.clear();
    RpgSpellLinksReset();
  }
  // A behaviour of the class over a new information of its class; the test keeps it.
  template <class Behaviour, class Info>
  Behaviour* Make() {
    auto* spell = new Behaviour(new Info);
    m_Spells.emplace_back(spell);
    return spell;
  }
  template <class Behaviour>
  Behaviour* Keep(Behaviour* spell) {
    m_Spells.emplace_back(spell);
    return spell;
  }
  // The lettered parameters A, B, ... with the same value at every level.
  static void Params(rpgSpell_c* spell, std::initializer_list<float> values) {
    spell->m_pInfo->m_Record.m_Params.Resize(0);
    for (float value : values) spell->m_pInfo->m_Record.m_Params.Push(rpgLevelPair_t{value, value});
  }
  static void Constant(rpgLevelPair_t& pair, float value) { pair = rpgLevelPair_t{value, value}; }
  // A cast of the spell by the caster at the caster's place (level 5, every coefficient 1.0); the
  // fixture releases it.
  rpgCast_c* Cast(rpgSpell_c* spell, rpgCharacter_c* caster) {
    rpgCast_c* cast = MakeCast(spell, caster, caster ? caster->GetPosition() : D3DXVECTOR4(0, 0, 0, 1));
    m_Casts.push_back(cast);
    return cast;
  }
  bool Apply(rpgSpell_c* spell, rpgCharacter_c* caster, rpgCharacter_c* target) {
    rpgCast_c* cast = Cast(spell, caster);
    const D3DXVECTOR4 at = target ? target->GetPosition() : cast->m_pCaster->GetPosition();
    return spell->Apply(cast, target, at);
  }
  // The effects the character carries, in binding order.
  static std::vector<rpgAttachedCast_c*> Effects(const rpgCharacter_c* character) {
    std::vector<rpgAttachedCast_c*> effects;
    for (rpgCastIntersect_t* at = character->m_pCastIntersects; at; at = at->m_pNextCharacter)
      if (at->m_pAttached) effects.push_back(at->m_pAttached);
    return effects;
  }
  static bool Carries(const rpgCharacter_c* character, const rpgSpell_c* spell) {
    for (rpgAttachedCast_c* effect : Effects(character))
      if (effect->GetSpell() == spell) return true;
    return false;
  }

  std::vector<std::unique_ptr<rpgSpell_c>> m_Spells;
  std::vector<rpgCast_c*> m_Casts;
};

}  // namespace test
