// ClientLeverMoverTest.cpp -- what a character's use does to the client's movers and levers: a
// mover's click event fires with the character, a lever counts its pulls and their last user.
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterLinks.h"
#include "core/LuaFuncArgs.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

namespace {
std::string g_sEvent;
int g_iEvents = 0;
}  // namespace

TEST(ClientMover, AClickFiresTheMoversEventWithTheCharacterAndNothingWithoutOne) {
  const CharacterLinks_t saved = g_CharacterLinks;
  g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c*) {
    g_sEvent = name;
    ++g_iEvents;
  };
  auto* moverClass = new SceneSpotlitClass_c("hx_mover", 20, &g_SceneObjectClasses);
  auto* mover = new hxMover_c(nullptr);
  g_iEvents = 0;
  EXPECT_FALSE(mover->OnClick(nullptr)) << "no click event";
  mover->m_szClickEvent = "gate_open";
  EXPECT_TRUE(mover->OnClick(nullptr));
  EXPECT_EQ(g_sEvent, "gate_open");
  g_CharacterLinks.m_pfnClientRaiseEvent = nullptr;
  EXPECT_FALSE(mover->OnClick(nullptr)) << "no scripts to tell";
  EXPECT_EQ(g_iEvents, 1);
  mover->Release();
  delete moverClass;
  g_CharacterLinks = saved;
}

TEST(ClientLever, EachPullIsCountedWithItsUser) {
  auto* leverClass = new SceneSpotlitClass_c("hx_lever", 21, &g_SceneObjectClasses);
  auto* lever = new hxLever_c(nullptr);
  EXPECT_EQ(lever->GetClass(), leverClass);
  lever->StartUse(7);
  lever->StartUse(9);
  EXPECT_EQ(lever->m_iUses, 2);
  EXPECT_EQ(lever->m_iLastUserId, 9);
  lever->Release();
  delete leverClass;
}
