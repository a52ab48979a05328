// BuildingScriptFixture.h -- the building script tests' fixture: a 64 x 64 level at height 1040
// with the building, mover and particle classes, the building commands, a logged-in game client
// with a script system whose requests the test reads back at the link's server end, and a
// building whose script the test writes and runs through the generation.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXWorld/TesselBuildingInfo.h"
#include "level/LandBuilding.h"
#include "level/LandRegion.h"
#include "level/LevelSounds.h"
#include "net/GameNetDescriptor.h"
#include "scene/SceneLight.h"
#include "scene/SceneWorld.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/level/LandFixture.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace test {

class BuildingScriptTest : public LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    LandBuildingRegisterCommands();
    BuildingBoundsCacheClear();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("hx_mover", 20, &g_SceneObjectClasses);
    new SceneObjectClass_Light_c(21, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("hx_lever", 22, &g_SceneObjectClasses);
    ASSERT_TRUE(StartLoggedInClient());
    g_pGameClient->m_pScripts = new RecordingScriptSystem;
  }
  void TearDown() override {
    StopLoggedInClient();
    LandBuildContextReset();
    BuildingBoundsCacheClear();
    LevelSoundsClear();
    LandTest::TearDown();
  }
  // A building of the script near (20, 20), run through the generation.
  void Build(const std::string& script, int flags = 1, int drop = 2,
             const char* command = "landscape_building", const char* tail = "") {
    WriteText("hut.bld", script);
    std::string line =
        std::string(command) + " \"hut.bld\" " + std::to_string(flags) + " " + std::to_string(drop);
    for (int i = 3; i < 20; ++i) line += " 0";
    line += " 0 0 1 0 20 20 1";
    line += tail;
    ASSERT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    ASSERT_TRUE(LandGenerate());
  }
  // Every object of the level's world, in class order.
  static std::vector<SceneObject_c*> WorldObjects() {
    std::vector<SceneObject_c*> objects;
    if (!g_pSceneWorld) return objects;
    for (QLink_T<0>* head : g_pSceneWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext)
        objects.push_back(static_cast<SceneObject_c*>(link));
    return objects;
  }
  EventManager_c* Events() const { return g_pGameClient->m_pScripts->GetEventManager(); }

  // A request the client sent, unpacked as its record.
  struct Sent_t {
    int32_t m_iId;
    std::vector<uint8_t> m_Record;
    template <typename R>
    const R& As() const {
      return *reinterpret_cast<const R*>(m_Record.data());
    }
  };
  static std::vector<Sent_t> Sent() {
    std::vector<Sent_t> sent;
    uint8_t packet[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, packet, sizeof(packet))) > 0;) {
      GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(packet[1]);
      if (!descriptor) continue;
      Sent_t entry{packet[1], std::vector<uint8_t>(static_cast<size_t>(descriptor->GetRecordSize()) + 16)};
      const uint32_t id = packet[1];
      std::memcpy(entry.m_Record.data(), &id, sizeof(id));
      GameNetBuffer_t buffer = GameNetReadBuffer(0, packet + 2, n - 2);
      if (descriptor->Read(entry.m_Record.data(), descriptor->GetRecordSize(), &buffer))
        sent.push_back(entry);
    }
    return sent;
  }
  static std::vector<int32_t> SentIds() {
    std::vector<int32_t> ids;
    for (const Sent_t& s : Sent()) ids.push_back(s.m_iId);
    return ids;
  }
};

}  // namespace test
