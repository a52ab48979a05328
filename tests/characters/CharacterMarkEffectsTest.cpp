// CharacterMarkEffectsTest.cpp -- the marks over a character: its exclamation plays the effect
// of its value and replaces the one before, and the effects in its exclamation and quest-mark
// slots show only while the character is fully opaque.
#include <gtest/gtest.h>

#include <string>

#include "HXParticles/SceneFx.h"
#include "characters/CharacterClasses.h"
#include "scene/SceneFrame.h"
#include "tests/HXParticles/SceneFxTestSupport.h"

namespace {

// Puts one walker through exclamation values and opacities, then looks at which effects hang on it
// and whether their hidden flag is set. The fixture describes small effects from text, one for
// each value from 0 to 2 and one quest mark, and the tests compare effects by template name. A
// missing effect reads as "", so a table row can expect none.
const char* NameOf(const SceneFx_c* effect) { return effect ? effect->GetTemplate()->m_sName.Get() : ""; }

class CharacterMarkEffectsTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    for (const char* name : {"EXCLAMATION_0", "EXCLAMATION_1", "EXCLAMATION_2"})
      Describe(std::string("fx_new ") + name + "\nfx_slot \"EXCLAMATION\"\nfx_light_color 1 1 1 0 0 0");
    Describe("fx_new QUEST_MARK\nfx_slot \"RPG_MARKS\"\nfx_light_color 1 1 1 0 0 0");
    m_pWalker = new NPC_Walker_c(40, "marked");
    m_pWalker->PlaceAt(D3DXVECTOR4(4.0f, 0.0f, 4.0f, 1.0f));
  }
  void TearDown() override {
    // The base fixture goes down last, because the walker and the effects were made on top of what
    // it set up.
    m_pWalker->Release();
    SceneFxRemoveAll();
    DeferredReleaseFlush();
    SceneFxTest::TearDown();
  }
  static bool Hidden(const SceneFx_c* effect) { return (effect->m_uFlags & SCENE_OBJECT_HIDDEN) != 0; }

  NPC_Walker_c* m_pWalker = nullptr;
};

TEST_F(CharacterMarkEffectsTest, AnExclamationPlaysTheEffectOfItsValueAndReplacesTheOneBefore) {
  struct Case {
    int32_t value;
    const char* effect;  // "" for none
  };
  // Value 2 comes twice, to show that an unchanged value still starts a new effect; -1, 3 and -5
  // lie outside the described effects.
  const Case cases[] = {{1, "EXCLAMATION_1"}, {0, "EXCLAMATION_0"}, {2, "EXCLAMATION_2"}, {2, "EXCLAMATION_2"},
                        {-1, ""},           {3, ""},              {1, "EXCLAMATION_1"}, {-5, ""}};
  SceneFx_c* before = nullptr;
  for (const Case& c : cases) {
    m_pWalker->SetExclamation(c.value);
    EXPECT_EQ(m_pWalker->m_iShownExclamation, c.value);
    SceneFx_c* shown = m_pWalker->m_pExclamation;
    EXPECT_STREQ(NameOf(shown), c.effect) << c.value;
    if (shown) {
      EXPECT_EQ(shown->GetAttacher(), m_pWalker) << c.value;
      // Comparing addresses is sound because the test still holds the old effect, so its memory
      // cannot have been reused for the new one.
      EXPECT_NE(shown, before) << c.value << ": the mark is played anew";
    }
    // The mark before left the world; only the character's reference kept it until now.
    if (before) {
      EXPECT_EQ(before->m_uFlags & SCENE_OBJECT_REMOVED, SCENE_OBJECT_REMOVED) << c.value;
      before->Release();
    }
    before = shown;
    // This extra reference lets the next round read the old effect's flags after the character has
    // dropped it.
    if (before) before->AddRef();
  }
  if (before) before->Release();
}

TEST_F(CharacterMarkEffectsTest, TheMarksShowOnlyWhileTheCharacterIsFullyOpaque) {
  m_pWalker->SetExclamation(0);
  SceneFx_c* exclamation = m_pWalker->m_pExclamation;
  SceneFx_c* quest = SceneFxNewAttached("QUEST_MARK", m_pWalker, 0.0, nullptr, 0);
  ASSERT_NE(exclamation, nullptr);
  ASSERT_NE(quest, nullptr);
  struct Case {
    float opacity;
    bool hidden;
  };
  // 0.99 hides the marks as fully as 0 does, and the repeated 1 shows that a second opaque update
  // leaves them visible.
  const Case cases[] = {{1.0f, false}, {0.99f, true}, {0.0f, true}, {1.0f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    // Both ends of the fade are equal, so the opacity does not depend on how far the fade has run.
    m_pWalker->FadeBetween(c.opacity, c.opacity, 0.0);
    m_pWalker->AnimatedUpdate(0.0);
    EXPECT_EQ(Hidden(exclamation), c.hidden) << c.opacity;
    EXPECT_EQ(Hidden(quest), c.hidden) << c.opacity;
  }
  // An effect of another slot is left as it is.
  Describe("fx_new OTHER_MARK\nfx_slot \"STUN\"\nfx_light_color 1 1 1 0 0 0");
  SceneFx_c* other = SceneFxNewAttached("OTHER_MARK", m_pWalker, 0.0, nullptr, 0);
  ASSERT_NE(other, nullptr);
  m_pWalker->FadeBetween(0.5f, 0.5f, 0.0);
  m_pWalker->AnimatedUpdate(0.0);
  EXPECT_TRUE(Hidden(exclamation));
  EXPECT_FALSE(Hidden(other));
}

}  // namespace
