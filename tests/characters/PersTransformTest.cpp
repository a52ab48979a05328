// PersTransformTest.cpp -- a character turned into other pers and back: what it remembers, what
// it keeps, and the calls that change nothing.
#include <string>

#include "tests/characters/CharacterTestSupport.h"

namespace {
class PersTransformTest : public chartest::CharacterTest {
 protected:
  // EXPECT_NE is used because an ASSERT cannot stand in a function that returns a value, so a
  // failed creation hands null on to the test. The caller owns the reference it gets and ends with
  // Release.
  NPC_c* Villager() {
    NPC_c* villager = CreateCharacter("villager", "", 2, 0.0f, false);
    EXPECT_NE(villager, nullptr);
    return villager;
  }
};

TEST_F(PersTransformTest, APersThatCannotBeHadChangesNothing) {
  NPC_c* villager = Villager();
  // Compared by address below: a refused change must leave the very same body, not an equal one
  // built anew.
  const void* body = villager->GetBody();
  villager->TransformToPers("nobody", false);
  EXPECT_STREQ(villager->GetPersName(), "villager");
  EXPECT_STREQ(villager->m_OwnPersName.Get(), "");
  EXPECT_EQ(villager->GetBody(), body);
  EXPECT_TRUE(villager->m_bEquipmentShown);

  villager->RestoreTransform();  // not transformed: nothing
  EXPECT_EQ(villager->m_iTransforms, 0);
  EXPECT_STREQ(villager->GetPersName(), "villager");
  villager->Release();
}

TEST_F(PersTransformTest, KeepReturnsToTheFirstPersAndClearRemembersTheIntermediate) {
  NPC_c* villager = Villager();
  D3DXVECTOR4 facing(1.0f, 0.0f, 0.0f, 0.0f);
  villager->SetDirection(facing);

  villager->TransformToPers("statue", false);
  EXPECT_STREQ(villager->GetPersName(), "statue");
  EXPECT_STREQ(villager->m_OwnPersName.Get(), "villager");
  EXPECT_FALSE(villager->m_bEquipmentShown);
  EXPECT_EQ(villager->m_AnimCaps & NPC_ANIM_CAN_WALK, 0u) << "the statue's animations";
  D3DXVECTOR4 kept;
  villager->GetDirection(&kept);
  EXPECT_FLOAT_EQ(kept.x, 1.0f);

  // With true the remembered name stays villager instead of becoming statue, so one restore goes
  // back past both changes.
  villager->TransformToPers("sentry", true);
  EXPECT_STREQ(villager->GetPersName(), "sentry");
  EXPECT_STREQ(villager->m_OwnPersName.Get(), "villager");
  villager->RestoreTransform();
  EXPECT_STREQ(villager->GetPersName(), "villager");
  EXPECT_STREQ(villager->m_OwnPersName.Get(), "");
  EXPECT_TRUE(villager->m_bEquipmentShown) << "the items show again";
  EXPECT_NE(villager->m_AnimCaps & NPC_ANIM_CAN_WALK, 0u);

  // The same two steps, with false the second time: the name remembered is that of the pers just
  // left, so statue replaces villager.
  villager->TransformToPers("statue", false);
  villager->TransformToPers("sentry", false);
  EXPECT_STREQ(villager->m_OwnPersName.Get(), "statue");
  villager->Release();
}

TEST_F(PersTransformTest, TheRememberedNameHoldsAWholeNameFieldAndARestoreThatCannotLockChangesNothing) {
  NPC_c* villager = Villager();
  const std::string name = chartest::LongName();
  // The remembered name must hold all 63 characters that survive the cut. No pers has this name,
  // so the restore below fails and has to leave both the statue and the remembered name in place.
  villager->m_szPersName = name.c_str();  // cut to the field's 63 characters
  villager->TransformToPers("statue", false);
  EXPECT_EQ(std::string(villager->m_OwnPersName.Get()), name.substr(0, 63));
  villager->RestoreTransform();  // no such pers
  EXPECT_STREQ(villager->GetPersName(), "statue");
  EXPECT_EQ(std::string(villager->m_OwnPersName.Get()), name.substr(0, 63));
  villager->Release();
}
}  // namespace
