// CharacterTestSupport.h -- characters made from real pers files on the null device: a scratch
// media folder with the villager (a body whose tunic has two variants, with two collision
// spheres), a statue without spheres or legs, the two pers of "tel" and a pers of anim speeds 0;
// the character table, the classes "actor" and the role-playing data's maker.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/MeshParts.h"
#include "scene/ModulePers.h"
#include "scene/Pers.h"
#include "scene/TesselActorClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MeshFiles.h"

namespace chartest {

// A name of 70 characters; its first 63 name the long pers.
inline std::string LongName() { return std::string(63, 'l') + "_suffix"; }

// Builds the text of one pers file in a fixed order: version block, body block with its mesh,
// physic block, then the states. The physic text goes inside braces that are written here, so pass
// bare "name = value" pairs. The states are appended as they stand, so pass whole blocks or an
// empty string for a pers without any.
inline std::string Per(const char* mesh, const std::string& physic, const std::string& states) {
  return std::string("pers_version { major = 2 minor = 0 }\npers_body { mesh = \"") + mesh + "\" }\n" +
         "pers_physic { " + physic + " }\n" + states;
}

class CharacterTest : public test::RenderMediaTest {
 protected:
  CharacterTest() : RenderMediaTest("characters", false) {}

  void FillMedia() override {
    test::WriteFile(m_sMedia + "/meshparts.rpg", "@head,colparts\ntunic,outdoor\n");
    MeshSource_t villager = MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.3f, 0.9f, 0.2f), "body", "");
    MeshFilesAppend(&villager,
                    MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.35f, 0.4f, 0.25f), "tunic_red", ""));
    MeshFilesAppend(&villager,
                    MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.35f, 0.4f, 0.25f), "tunic_blue", ""));
    villager.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.5f, 0, 1), 0.3f),
                          BoundingSphere_t(D3DXVECTOR4(0, 1.4f, 0, 1), 0.45f)};
    // The two counts add up to the two entries of m_Spheres, one sphere for each count. Change the
    // list and the counts together.
    villager.m_aSphereCounts[0] = 1;
    villager.m_aSphereCounts[1] = 1;
    // The section list names the spheres explicitly, and its last number is the count of sections
    // listed. The statue is written without such a list.
    const MeshWriteSections_t withSpheres = {{MESH_SECTION_ATTACH, MESH_SECTION_SPHERES}, 2};
    ASSERT_TRUE(MeshFilesWrite(m_sMedia + "/villager.msh", kMeshFileVersion, villager, &withSpheres));
    ASSERT_TRUE(MeshFilesWrite(m_sMedia + "/statue.msh", kMeshFileVersion,
                               MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0.5f, 1, 0.5f), "stone", "")));
    const std::string legs =
        "pers_anim_state { state = \"walk\" }\npers_anim_state { state = \"run \" }\n"
        "pers_anim_state { state = \"talk\" }\n";
    const std::string walker =
        "body_width = 0.8 walk_game_speed = 2 walk_anim_speed = 2 run_game_speed = 4 run_anim_speed = 4 "
        "scale = 1";
    // The five pers share mesh, speeds and states, so tests that use them see differences that
    // come from the name, such as the class and level in the character table.
    for (const char* name : {"villager", "tel", "tel2", "sentry", "hero"})
      test::WriteFile(m_sMedia + "/" + name + ".per", Per("villager.msh", walker, legs));
    test::WriteFile(m_sMedia + "/statue.per", Per("statue.msh", "body_width = 1.5 scale = 2", ""));
    test::WriteFile(
        m_sMedia + "/still.per",
        Per("villager.msh", "walk_game_speed = 0 walk_anim_speed = 0 run_game_speed = 0 run_anim_speed = 0",
            legs));
  }

  // The base sets up first, and the pers commands are registered after the core ones. The links
  // are saved before the rpg data's maker is put in, because TearDown writes the saved copy back
  // over the global.
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    PersRegisterCommands();
    m_pActors = new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
    // The first line names the columns and each further line is one character, with fields split
    // by semicolons. The statue alone has IgnorePushes 1. "tel2" and "still" have pers files but
    // no row here.
    static const char kTable[] =
        "@head;Class;level;StatPoints1;StatPoints99;IgnorePushes\n"
        "villager;INSECT;3;0;0;0\nstatue;INSECT;1;0;0;1\ntel;INSECT;5;0;0;0\nsentry;STORYHERO;4;0;0;0\nhero;"
        "HERO;6;0;0;0\n";
    // The size leaves out the literal's closing null, so the loader is given the text alone.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1));
    m_SavedLinks = g_CharacterLinks;
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    // A fixed seed makes the draws from this generator repeat from one run to the next.
    g_CharacterRandom.SetSeed(12345);
  }
  // Gives back the global state that SetUp changed, so the next test starts from the same links,
  // table and classes. The instance pools are shut down last, after the base's own TearDown.
  void TearDown() override {
    g_CharacterLinks = m_SavedLinks;
    RpgCharacterTableFree();
    PersReleaseAll();
    g_SceneObjectClasses.Clear();
    MeshModuleShutdown();
    RenderMediaTest::TearDown();
    MeshInstancePoolsShutdown();
  }
  // Gives null when the character has no role-playing data or data of another type, so check the
  // result before use.
  static rpgCharacterInfo_c* Rpg(NPC_c* character) {
    return dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData);
  }

  TesselObjectClass_Actor_c* m_pActors = nullptr;
  CharacterLinks_t m_SavedLinks = {};
};

}  // namespace chartest
