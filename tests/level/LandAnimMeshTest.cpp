// LandAnimMeshTest.cpp -- animated meshes, direction signs and levers of a level: the animation's
// rate, signs turned towards a point of their place tag, the lever's id and its message, and the
// scatter modifier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "characters/ObjectIdTables.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandAnimMesh.h"
#include "objects/PlaceTags.h"
#include "objects/hxDirSign.h"
#include "objects/hxLever.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneScatters.h"
#include "tests/level/LandFixture.h"

namespace {
// Runs single landscape commands on a flat level and looks at the objects they spawn. Common
// writes the placement arguments that these commands share, and Run executes a line and then the
// effect it created, without generating the whole level. Place tags and object ids are global
// tables, so they are cleared both before and after each test. The object classes must be
// registered before an effect runs, because the spawned signs, levers and scatters belong to them.
class LandAnimMesh : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    // Flat ground at 1040 matches the height of the tag points in the sign test, so those points
    // differ from the sign's place only in direction.
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 0;
    // The client's object classes of signs and levers (the class list frees them).
    new SceneSpotlitClass_c("hx_dirsign", 21, &g_SceneObjectClasses);
    new SceneSpotlitClass_c("hx_lever", 22, &g_SceneObjectClasses);
    new SceneObjectClass_Scatter_c(23, &g_SceneObjectClasses);
    PlaceTagsClear();
    ResetObjectIdTables();
  }
  void TearDown() override {
    PlaceTagsClear();
    ResetObjectIdTables();
    LandTest::TearDown();
  }
  // A placed mesh's arguments after its name, collision ignored, at the anchor, radius 0.
  static std::string Common(float x, float z) {
    // Flags 1 and drop method 0, then seventeen zeros from the loop, the fixed tail, the anchor
    // and the radius. With a radius of 0 the mesh stands exactly at the anchor, which lets the
    // sign test compare positions directly.
    std::string text = "1 0";
    for (int i = 3; i < 20; ++i) text += " 0";
    return text + " 0 0 1 0 " + std::to_string(x) + " " + std::to_string(z) + " 0";
  }
  template <typename Effect_t>
  static Effect_t* Run(const std::string& line) {
    // An EXPECT and not an ASSERT, because ASSERT macros return without a value and this function
    // returns a pointer.
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    // Gives null if the line made an effect of another type, and such an effect is not run.
    auto* effect = dynamic_cast<Effect_t*>(g_pLastLandEffect);
    if (effect) effect->Exec();
    return effect;
  }
  static float Yaw(const SceneObject_c* object) {
    // In a turn about the vertical axis _11 holds the cosine and _13 the negative sine, so this
    // gives back the angle. A quarter turn has _11 = 0 and _13 = -1, and atan2(1, 0) is half of
    // pi.
    return std::atan2(-object->GetTransform()._13, object->GetTransform()._11);
  }
};

// A speed of 1 stands for 30 frames a second, so 0.5 gives 15. A speed of 2 would give 60 and is
// cut to 30, and -1 is raised to 0. With a spread of 0.25 the speed 0.5 lies between 0.25 and
// 0.75, which gives 7.5 to 22.5.
TEST_F(LandAnimMesh, TheRateIsTheSpeedWithinItsSpreadCutToThirtyFramesASecond) {
  const struct {
    float m_fSpeed, m_fSpread, m_fLow, m_fHigh;
  } cases[] = {{0.5f, 0.0f, 15.0f, 15.0f},
               {2.0f, 0.0f, 30.0f, 30.0f},
               {-1.0f, 0.0f, 0.0f, 0.0f},
               {0.1f, 5.0f, 0.0f, 30.0f},
               {0.5f, 0.25f, 7.5f, 22.5f}};
  for (const auto& each : cases) {
    // The same seed for each case keeps the 50 draws the same from run to run.
    g_LandRandom.SetSeed(11);
    for (int i = 0; i < 50; ++i) {
      const float rate = LandAnimRate(each.m_fSpeed, each.m_fSpread);
      EXPECT_GE(rate, each.m_fLow) << each.m_fSpeed << " " << each.m_fSpread;
      EXPECT_LE(rate, each.m_fHigh) << each.m_fSpeed << " " << each.m_fSpread;
    }
  }
}

TEST_F(LandAnimMesh, ASignPointsAtOneOfItsTagsPointsAndKeepsItsPlace) {
  // Seen from the sign at (20, 20), one point lies 20 units away along x and the other 25 along z,
  // so their directions cannot be confused.
  const D3DXVECTOR4 east(40.0f, 1040.0f, 20.0f, 1.0f), north(20.0f, 1040.0f, 45.0f, 1.0f);
  ASSERT_TRUE(PlaceTagAdd("market", east));
  ASSERT_TRUE(PlaceTagAdd("market", north));
  int seen[2] = {};
  // The sign picks one of the tag's points, so several are made and either direction is accepted
  // for each.
  for (int i = 0; i < 8; ++i) {
    // The tag is written "Market" here and was added as "market", so the lookup ignores case while
    // the sign keeps the spelling of the script.
    auto* sign = Run<LandDirSign_c>("landscape_dirsign \"crate.msh\" " + Common(20, 20) + " \"Market\"");
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(dynamic_cast<hxDirSign_c*>(sign->m_pSpawned), nullptr);
    EXPECT_STREQ(static_cast<hxDirSign_c*>(sign->m_pSpawned)->m_szPlaceTag.Get(), "Market");
    const D3DXMATRIX& at = sign->m_pSpawned->GetTransform();
    EXPECT_FLOAT_EQ(at._41, 20.0f);
    EXPECT_FLOAT_EQ(at._43, 20.0f);
    const float yaw = Yaw(sign->m_pSpawned);
    const D3DXVECTOR4 place(at._41, at._42, at._43, 1.0f);
    // The remainder brings the difference into the range from -pi to pi, so two angles a full turn
    // apart count as equal.
    const bool toEast = std::fabs(std::remainder(yaw - LandSignYaw(place, east), 6.2831853f)) < 1e-4f;
    const bool toNorth = std::fabs(std::remainder(yaw - LandSignYaw(place, north), 6.2831853f)) < 1e-4f;
    EXPECT_TRUE(toEast || toNorth) << yaw;
    ++seen[toEast ? 0 : 1];
  }
  EXPECT_GT(seen[0] + seen[1], 0);
  // No tag: the sign stands with its drawn turn, and each kind says so in its own words.
  Warnings().clear();
  // The script says "Nowhere" but the warnings below print it in lower case, so the text is
  // compared in that form. The two kinds differ in the first letter of the message and in the
  // class they name.
  Run<LandDirSign_c>("landscape_dirsign \"crate.msh\" " + Common(20, 20) + " \"Nowhere\"");
  Run<LandAnimDirSign_c>("landscape_animdirsign \"crate.msh\" " + Common(20, 20) + " \"\" 0.5 0 \"Nowhere\"");
  std::string said;
  for (const std::string& warning : Warnings()) said += warning + "\n";
  ASSERT_EQ(Warnings().size(), 2u) << said;
  EXPECT_EQ(Warnings()[0], "Landscape error: no place tag nowhere for direction sign [LandDirSign_c::Exec]");
  EXPECT_EQ(Warnings()[1],
            "Landscape error: No place tag nowhere for direction sign [LandAnimDirSign_c::Exec]");
}

TEST_F(LandAnimMesh, ALeverTakesTheNextLeverIdAndItsMessageCutsTheTagTo31Characters) {
  ObjectIdSetNext(OBJECT_IDS_LEVERS, 12);
  // The script asks for crate.msh while the lever loads crate.hxs, so the file is written under
  // the second name.
  WriteMesh("crate.hxs", test::Box());
  // Forty characters are longer than the message can carry, which separates the lever's own copy
  // of the tag from the one that is sent.
  const std::string tag(40, 'g');
  auto* lever = Run<LandLever_c>("landscape_lever \"crate.msh\" " + Common(20, 20) + " \"" + tag + "\"");
  ASSERT_NE(lever, nullptr);
  auto* spawned = dynamic_cast<hxLever_c*>(lever->m_pSpawned);
  ASSERT_NE(spawned, nullptr);
  EXPECT_STREQ(spawned->m_Name.Get(), "crate") << "made from crate.hxs";
  EXPECT_EQ(spawned->m_iId, 12);
  EXPECT_EQ(lever->m_uId, 12u);
  // The id leads back to the spawned object, so the lever was entered in the table and not merely
  // given a number.
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_LEVERS, 12), lever->m_pSpawned);
  EXPECT_EQ(lever->m_szPlaceTag.Get(), tag) << "the client keeps the whole tag";
  const BoundingBox_t box(D3DXVECTOR4(-0.5f, 0, -0.5f, 1), D3DXVECTOR4(0.5f, 1, 0.5f, 1));
  const NetMsgLeverCreate_t message = LandLeverCreateMessage(box, 12, tag.c_str());
  EXPECT_EQ(message.m_uId, 70u);
  EXPECT_EQ(message.m_iLever, 12);
  // The name is read up to its closing zero, so this also shows that the cut tag is still
  // terminated: 31 of its 40 characters remain.
  EXPECT_EQ(std::string(message.m_Event.m_szName), tag.substr(0, 31));
  EXPECT_EQ(message.m_Event.m_iArgument, -1);
  EXPECT_EQ(message.m_afBoxMin[0], -0.5f);
  EXPECT_EQ(message.m_afBoxMax[1], 1.0f);
  // A lever of a mesh that cannot be had: nothing, and the file named.
  Warnings().clear();
  auto* missing = Run<LandLever_c>("landscape_lever \"nothing.msh\" " + Common(20, 20) + " \"g\"");
  EXPECT_EQ(missing->m_pSpawned, nullptr);
  EXPECT_NE(std::find(Warnings().begin(), Warnings().end(),
                      "Can't spawn lever in cause of static mesh \"nothing.hxs\" creation error in "
                      "hxLever::Spawn()"),
            Warnings().end());
  // The first lever took 12 and moved the next id to 13. The failed one left it there, so an id is
  // taken only once the mesh has been made.
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_LEVERS), 13u) << "no id was used";
}

TEST_F(LandAnimMesh, TheScatterModifierMakesAnAnimatedMeshAScatterButAnAnimatedSignStaysASign) {
  ASSERT_TRUE(
      ConsoleExecuteLine(("landscape_animmesh \"crate.msh\" " + Common(20, 20) + " \"\" 0.5 0").c_str()));
  auto* animated = dynamic_cast<LandAnimMesh_c*>(g_pLastLandEffect);
  ASSERT_NE(animated, nullptr);
  EXPECT_EQ(animated->m_bScatter, 0);
  // The modifier changes the last effect created, and it has to come before Exec, which decides
  // what kind of object to spawn.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_animmesh_scatter 0.75"));
  EXPECT_EQ(animated->m_bScatter, 1);
  EXPECT_EQ(animated->m_fScatter, 0.75f);
  animated->Exec();
  EXPECT_NE(dynamic_cast<SceneScatters_c*>(animated->m_pSpawned), nullptr);

  ASSERT_TRUE(ConsoleExecuteLine(
      ("landscape_animdirsign \"crate.msh\" " + Common(20, 20) + " \"\" 0.5 0 \"market\"").c_str()));
  auto* sign = dynamic_cast<LandAnimDirSign_c*>(g_pLastLandEffect);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_animmesh_scatter 1"));
  // The sign's effect accepts the modifier and stores it, but Exec still makes a sign object, as
  // the two casts below show.
  EXPECT_EQ(sign->m_bScatter, 1);
  sign->Exec();
  EXPECT_NE(dynamic_cast<hxDirSign_c*>(sign->m_pSpawned), nullptr) << "no scatter object for a sign";
  EXPECT_EQ(dynamic_cast<SceneScatters_c*>(sign->m_pSpawned), nullptr);
}

// Uses no fixture, so it registers the commands itself. The line runs in a child process, which
// must end with the given text in its error output, and the test program itself goes on.
TEST(LandAnimMeshDeathTest, AScatterAfterAnythingButAnAnimatedMeshEndsTheProgram) {
  LandCommandsRegister();
  EXPECT_DEATH(ConsoleExecuteLine("landscape_animmesh_scatter 1"), "animmesh_scatter without animmesh");
}
}  // namespace
