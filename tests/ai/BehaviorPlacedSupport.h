// BehaviorPlacedSupport.h -- the fixture of the behaviours that need standing room: villagers and
// heroes made from real pers files on a flat land of 256 x 256 units with its collision, so that
// free standing points can be found around a place, each character's brain context at hand.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterFootprint.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/MoveController.h"
#include "characters/NavGrid.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/SenseCache.h"
#include "core/NamedRandomGenerators.h"
#include "scene/ColWorld.h"
#include "tests/characters/CharacterTestSupport.h"

namespace behaviortest {
// Lays level ground with collision under the base character fixture and removes both after each
// test. SetUp registers the object classes before it creates the world, and levels the land before
// it builds collision from the patches. Made gives a character health, place, facing and movement
// control and records it in m_Made; TearDown walks that list while the world still stands, then
// takes the world down. Select, SetEnemy and SetParent write a character's brain context directly,
// so a test chooses whom its behaviours act on.
class PlacedTest : public chartest::CharacterTest {
 protected:
  static constexpr int kTiles = 16;
  static constexpr float kLandY = 1.0f;

  void SetUp() override {
    CharacterTest::SetUp();
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    new ColObjectClass_Land_c();
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    SetLand([](int32_t, int32_t) { return kLandY; });
    ColWorld_c* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        // A patch spans 16 by 16 cells and gets four collision pieces at 8-cell offsets: piece 0
        // at (0, 0), 1 at (8, 0), 2 at (0, 8) and 3 at (8, 8).
        for (int piece = 0; piece < 4; ++piece)
          collision->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
    GetCharacterFootprintRecord() = {};
    ResetObjectIdTables();
    // Fixed seeds make the random draws the same on each run.
    g_CharacterRandom.SetSeed(99);
    g_BehaviorRandom.SetSeed(5);
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* character : m_Made) {
      // The senses, the movement control and the id table are cleared while the character is still
      // held; Release comes last because the calls before it use the character.
      character->m_AIContext.SenseReset();
      MoveCtlRelease(&character->m_MoveCtl);
      IdTableRemoveCharacter(character->GetNetworkId());
      character->Release();
    }
    ResetObjectIdTables();
    m_pWorld->RemoveCollisionEntries();
    g_pCurrentColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_ColObjectClasses.Clear();
    NavGridFree();
    CharacterTest::TearDown();
  }
  // Every land cell at the height the function gives (in world units).
  void SetLand(float (*height)(int32_t cx, int32_t cz)) {
    // Heights are stored in sixteenths of a unit, so 1.0 becomes 16, and a finer fraction is cut
    // off by the cast.
    for (int z = 0; z < kTiles * 16; ++z)
      for (int x = 0; x < kTiles * 16; ++x)
        LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16.0f * height(x, z));
    m_pWorld->RefreshLandObjects();
  }
  // A living character of the pers standing at the point, facing +x, registered under the id.
  NPC_c* Made(uint32_t id, const D3DXVECTOR4& at, const char* pers = "villager") {
    NPC_c* character = CreateCharacter(pers, "", std::string(pers) == "hero" ? 9 : 2, 0.0f, false);
    EXPECT_NE(character, nullptr);
    character->m_pRpgData->SetHealthValue(10.0f);
    character->PlaceAt(at);
    character->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
    character->TesselActor_c::Update(0.0);
    character->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    MoveCtlInit(&character->m_MoveCtl, character);
    m_Made.push_back(character);
    return character;
  }
  static void Select(NPC_c* owner, SceneObject_c* target) {
    owner->m_AIContext.SenseClearTarget();
    if (target) owner->m_AIContext.SenseSetTarget(target);
  }
  static void SetEnemy(NPC_c* owner, NPC_c* enemy) {
    AIContext& context = owner->m_AIContext;
    // The new enemy gains its reference before the old one loses its own, so setting the same
    // enemy again cannot drop the last reference in between.
    if (enemy) enemy->AddRef();
    if (context.m_pEnemy) context.m_pEnemy->Release();
    context.m_pEnemy = enemy;
    context.m_Computed |= SENSE_TARGETS | SENSE_ACTORS;
  }
  static void SetParent(NPC_c* owner, NPC_c* parent) {
    AIContext& context = owner->m_AIContext;
    if (parent) parent->AddRef();
    if (context.m_pParent) context.m_pParent->Release();
    context.m_pParent = parent;
    context.m_Computed |= SENSE_PARENT;
  }

  static bool Idle(NPC_c* character) { return character->m_MoveCtl.Has(MOVECTL_IDLE); }

  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Made;
};
}  // namespace behaviortest
