// hxSpellTeleportTest.cpp -- the teleport skill on the client: a living caster that may move goes to
// the point raised by 0.2; a dead one, one held by a stop, or a cast without a caster goes nowhere.
#include <gtest/gtest.h>

#include "spells/hxCast.h"
#include "spells/hxSpellShots.h"
#include "spells/hxSpellTeleport.h"
#include "tests/spells/ClientCastObjectsSupport.h"

namespace {
// Two tests apply the teleport skill and look at where the caster ends up. The first uses a plain
// NPC_c, whose position changes during Apply, so the rows of a table can compare coordinates. The
// second uses a walker, which enters its teleport-out state and stores the target, so the test
// reads those fields instead. In both, CastSetSpell must come before Apply, since the skill learns
// its caster from the cast record alone.
class hxSpellTeleportTest : public test::ClientCastObjectsTest {};

TEST_F(hxSpellTeleportTest, OnlyALivingCasterThatMayMoveGoesToThePointRaisedByATiny) {
  hxSpell_Skill_Teleport_c teleport(new rpgSpellInfo_Skill_Teleport_c);
  // The box spans y 1 to 3, so its middle is y 2 and a caster sent to the target lands at y 2.2;
  // the middle in x and z is 20.
  BoundingBox_t box(D3DXVECTOR4(19.5f, 1.0f, 19.5f, 1.0f), D3DXVECTOR4(20.5f, 3.0f, 20.5f, 1.0f));
  NPC_Walker_c* target = Walker(2);
  target->m_pBox = &box;
  struct Case {
    bool caster;
    float health;
    int32_t stops;
    bool toTarget, moved;
    const char* why;
  } const cases[] = {
      {true, 10.0f, 0, false, true, "living and free: the point + 0.2"},
      {true, 10.0f, 0, true, true, "at a target: the middle of its box + 0.2"},
      {true, 0.0f, 0, false, false, "dead"},
      {true, 10.0f, 1, false, false, "stopped"},
      {false, 10.0f, 0, false, false, "no caster"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A plain character moves at once, so the move shows in its position.
    NPC_c caster(1, "plain");
    caster.m_pRpgData = new rpgCharacterInfo_c;
    Rpg(&caster)->m_fHealth = c.health;
    caster.m_iStops = c.stops;
    caster.m_AnimCaps = NPC_ANIM_CAN_MOVE;
    caster.PlaceAt(D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f));
    auto* cast = new hxCast_c;
    CastSetSpell(cast, c.caster ? &caster : nullptr, &teleport, -1);
    const D3DXVECTOR4 point = c.toTarget ? CharacterBoxCentre(target) : D3DXVECTOR4(30.0f, 4.0f, 31.0f, 1.0f);
    teleport.Apply(cast, c.toTarget ? target : nullptr, point);
    cast->Release();
    const D3DXVECTOR4 at = caster.GetScenePosition();
    if (c.moved) {
      EXPECT_FLOAT_EQ(at.x, point.x);
      EXPECT_FLOAT_EQ(at.y, point.y + 0.2f);
      EXPECT_FLOAT_EQ(at.z, point.z);
    } else {
      // The start (1, 1, 1) differs from both destinations, so a refused teleport cannot pass for
      // a completed one.
      EXPECT_FLOAT_EQ(at.x, 1.0f);
      EXPECT_FLOAT_EQ(at.y, 1.0f);
    }
  }
  EXPECT_FLOAT_EQ(CharacterBoxCentre(target).y, 2.0f);
}

TEST_F(hxSpellTeleportTest, AWalkersOwnTeleportTakesTheRaisedPointAndAStopHoldsIt) {
  hxSpell_Skill_Teleport_c teleport(new rpgSpellInfo_Skill_Teleport_c);
  NPC_Walker_c* walker = Walker(1);
  Rpg(walker)->m_fHealth = 10.0f;
  walker->m_AnimCaps = NPC_ANIM_CAN_MOVE;
  auto* cast = new hxCast_c;
  CastSetSpell(cast, walker, &teleport, -1);
  walker->m_iStops = 1;
  teleport.Apply(cast, nullptr, D3DXVECTOR4(30.0f, 4.0f, 31.0f, 1.0f));
  // The stopped attempt comes first on the same cast, so the state seen later can only come from
  // the second Apply.
  EXPECT_NE(walker->m_MainState, WALKER_STATE_TELEPORT_OUT);
  walker->m_iStops = 0;
  teleport.Apply(cast, nullptr, D3DXVECTOR4(30.0f, 4.0f, 31.0f, 1.0f));
  cast->Release();
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_TELEPORT_OUT);
  EXPECT_FLOAT_EQ(walker->m_vTeleportTarget.y, 4.2f);
}
}  // namespace
