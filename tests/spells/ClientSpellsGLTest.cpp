// ClientSpellsGLTest.cpp -- the client's spells on the OpenGL device (Mesa, off-screen) against small
// reference images: a ray of frost from the caster's hand to the middle of its target, and a fire
// ball in flight from the caster's attach point 1 toward the target, between two figures whose
// mesh has attach points 1 and 5; a sun burst's touch effects on its target and the two enemies
// beside the caster; a stone spire's target at the top of its toss over its burst; a figure in
// the dire bear form beside its caster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rscreen.h"
#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "objects/hxObjectClasses.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "scene/ModulePers.h"
#include "scene/ModuleScene.h"
#include "scene/Pers.h"
#include "spells/hxCast.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxSpellAreas.h"
#include "spells/hxSpellAttaching.h"
#include "spells/hxSpellEarth.h"
#include "spells/hxSpellShots.h"
#include "spells/hxStunt.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/CollisionMeshes.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and interpolation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

class ClientSpellsGL : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    fxtest::SceneFxTest::SetUp();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
    const float light[3] = {0.8f, 0.8f, 0.8f};
    const float ambient[3] = {0.3f, 0.3f, 0.3f};
    FXSetLight(sun, light, ambient, 0.0f);
    // The effects' fixture files its classes at fixed places (0, 2, 20-23): the ones made here
    // take the places from 3 on.
    while (g_SceneObjectClasses.NextIndex() < 2) {
    }
    new SceneSpotlitClass_c("actor", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
    RegisterGameObjectClasses();
    ResetObjectIdTables();
    // A figure 2 units tall and half a unit wide, standing on y = 0; attach point 1 at its chest
    // in front, attach point 5 at its raised right hand (the ray's), each on a bone of its own.
    MeshSource_t figure =
        MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0.25f, 1, 0.25f), "figure", "checker.tga");
    figure.m_Attach.resize(6);
    figure.m_Attach[1] = {1, {0.4f, 1.3f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};
    figure.m_Attach[5] = {1, {0.4f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};
    WriteMesh("figure.msh", figure);
    // The beam: a thin bar from z 0 to z 1, which the ray stretches along its line.
    WriteMesh("beam.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0.5f), D3DXVECTOR3(0.08f, 0.08f, 0.5f), "beam", "white.tga"));
    WriteMesh("ball.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.2f, 0.2f, 0.2f), "ball", "white.tga"));
    // A figure a unit tall with one sphere for its body, which a toss flies.
    MeshSource_t small =
        MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.25f, 0.5f, 0.25f), "small", "checker.tga");
    small.m_Spheres = {{D3DXVECTOR4(0.0f, 0.5f, 0.0f, 1.0f), 0.45f}};
    small.m_aSphereCounts[0] = 1;
    const MeshWriteSections_t spheres = {{MESH_SECTION_SPHERES}, 1};
    ASSERT_TRUE(MeshFilesWrite(m_sMedia + "/small.msh", kMeshFileVersion, small, &spheres));
    ASSERT_TRUE(FileRegister((m_sMedia + "/small.msh").c_str()));
    // The strong bear: a body wider than a figure and lower, on all fours.
    WriteMesh("bear.msh", MeshFilesBox(D3DXVECTOR3(0, 0.6f, 0), D3DXVECTOR3(0.8f, 0.6f, 0.35f), "bear",
                                       "white.tga"));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/bear_strong.per",
                                "pers_version { major = 2 minor = 0 }\npers_body { mesh = \"bear.msh\" }\n"
                                "pers_physic { body_width = 1.6 scale = 1 }\n"));
    ASSERT_TRUE(FileRegister((m_sMedia + "/bear_strong.per").c_str()));
    PersRegisterCommands();
    Describe(
        "fx_new RAY\nfx_animmesh \"beam.msh\" \"\" 0\nfx_lifetime 0.6\n"
        "fx_new BALL\nfx_animmesh \"ball.msh\" \"\" 0\n");
    m_pCaster = Figure(1, 8.5f);
    m_pTarget = Figure(2, 11.5f);
  }
  void TearDown() override {
    m_Figures.push_back(m_pCaster), m_Figures.push_back(m_pTarget);
    if (g_pCurrentColWorld) static_cast<ColWorld_c*>(g_pCurrentColWorld)->RemoveAllObjects();
    for (ColMesh_t* mesh : m_Floors) mesh->Release();
    for (SceneObject_c* floor : m_FloorSources) floor->Release();
    delete m_pFloorClass;
    for (NPC_c* figure : m_Figures) {
      m_pWorld->RemoveObject(figure);
      figure->Release();
    }
    PersReleaseAll();
    ResetObjectIdTables();
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    fxtest::SceneFxTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }
  // The device is the OpenGL one of the edge, chosen before the fixture starts the render layer.
  void FillMedia() override {
    fxtest::SceneFxTest::FillMedia();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
  }

  // A figure of the id at (x, 0, 10) in the world, facing +x.
  NPC_c* Figure(uint32_t id, float x) {
    auto* figure = new NPC_c(id, "figure", MeshInstanceCreate("figure.msh", 0));
    D3DXMATRIX at;
    figure->SetTransform(*D3DXMatrixTranslation(&at, x, 0.0f, 10.0f));
    figure->AddRef();  // the fixture's, besides the world's
    m_pWorld->AddObject(figure);
    return figure;
  }
  hxCast_c* Cast(hxSpell_c* spell) {
    auto* cast = new hxCast_c(false);
    CastSetSpell(cast, m_pCaster, spell, -1);
    cast->m_fFirst = 1.0f;
    cast->m_Point = m_pCaster->GetScenePosition();
    return cast;
  }
  static rpgSpellInfo_c* Info(int32_t page, int32_t index) {
    auto* info = new rpgSpellInfo_c;
    info->m_iPage = page, info->m_iIndex = index;
    info->m_Record.m_Velocity = {10.0f, 10.0f};
    info->m_Record.m_Radius = {1.0f, 1.0f};
    info->m_Record.m_iTarget = 3;
    return info;
  }
  // The meshes of the world's effects of the templates' class, each updated by the time first.
  std::vector<MeshInstance_c*> EffectMeshes(double seconds) {
    std::vector<MeshInstance_c*> meshes;
    const int index = g_SceneObjectClasses.GetClass("hx_scenefx")->m_iIndex;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[index]; link; link = link->m_pNext) {
      auto* fx = dynamic_cast<SceneFx_c*>(SceneObjectFromClassLink(link));
      if (!fx) continue;
      fx->UpdateInList(seconds);
      if (SceneAnimMesh_c* mesh = fx->GetMesh()) meshes.push_back(mesh->GetInstance());
    }
    return meshes;
  }
  // The figures and the meshes, seen from the front (-z) over 4 units around (10, 1.2).
  void Draw(std::vector<MeshInstance_c*> meshes) {
    D3DXMATRIX view, projection, viewProjection;
    const D3DXVECTOR3 eye(10, 1.2f, 4), at(10, 1.2f, 10), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 4.0f, 4.0f, 0.1f, 20.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    FXSetViewProjMatrix(viewProjection);
    FXSetCameraPosition(eye.x, eye.y, eye.z);
    for (NPC_c* figure : m_Figures) meshes.push_back(figure->SceneStaticMesh_c::GetInstance());
    meshes.push_back(m_pCaster->SceneStaticMesh_c::GetInstance());
    meshes.push_back(m_pTarget->SceneStaticMesh_c::GetInstance());
    test::DrawMeshInstances(meshes);
  }
  static testing::AssertionResult Matches(const char* name) {
    return test::MatchesReferenceImage(std::string("spells/reference/") + name,
                                       test::ReadRenderTarget(RenderDefaultColorBufferObject()), kEdge,
                                       kTolerance);
  }

  // A floor of collision a quarter unit under the figures' feet (y = 0).
  void AddFloor() {
    ColMesh_t* mesh = CollisionMeshReadBack(
        test::ScratchDir() + "/floor.cms",
        CollisionMeshBuild(kColMeshVersion,
                           {{0, CollisionSoupBox(D3DXVECTOR3(6, -1, 8), D3DXVECTOR3(14, -0.25f, 12))}}));
    ASSERT_NE(mesh, nullptr);
    m_Floors.push_back(mesh);
    if (!m_pFloorClass) m_pFloorClass = new ColObjectClass_Mesh_c("colmesh", "mesh");
    auto* source = new Floor_c(g_SceneObjectClasses.GetClass("mesh"));
    m_FloorSources.push_back(source);
    auto* floor = new ColMeshObject_c(source, mesh, nullptr, 1);
    floor->m_Box = BoundingBox_t(D3DXVECTOR4(6, -1, 8, 1.0f), D3DXVECTOR4(14, -0.25f, 12, 1.0f));
    ASSERT_NE(g_pCurrentColWorld, nullptr);
    static_cast<ColWorld_c*>(g_pCurrentColWorld)->AddObject(floor);
  }
  class Floor_c : public SceneObject_c {
   public:
    using SceneObject_c::SceneObject_c;
    void OnTransformChanged() override {}
  };

  NPC_c* m_pCaster = nullptr;
  NPC_c* m_pTarget = nullptr;
  std::vector<NPC_c*> m_Figures;  // others made by a test, held by the fixture
  std::vector<ColMesh_t*> m_Floors;
  std::vector<SceneObject_c*> m_FloorSources;
  ColObjectClass_Mesh_c* m_pFloorClass = nullptr;
};

// The ray leaves the caster's raised hand (attach point 5, 1.8 up) and its beam runs to the middle
// of the target's box (1 up): a bar slanting down from the left figure's hand into the right one.
TEST_F(ClientSpellsGL, ARayOfFrostRunsFromTheCastersHandToTheMiddleOfItsTarget) {
  hxSpell_Ray_c<rpgSpellInfo_water_ray_of_frost_c> frost(Info(1, 1), "RAY", nullptr);
  D3DXVECTOR4 hand;
  ASSERT_TRUE(CharacterAttachPoint(m_pCaster, 5, &hand));
  EXPECT_NEAR(hand.x, 8.9f, 1e-4f);
  EXPECT_NEAR(hand.y, 1.8f, 1e-4f);
  hxCast_c* cast = Cast(&frost);
  frost.Apply(cast, m_pTarget, CharacterBoxCentre(m_pTarget));
  cast->Release();
  hxStunt_Ray_c* ray = nullptr;
  const int stunts = g_SceneObjectClasses.GetClass("hx_stuntman")->m_iIndex;
  if (QLink_T<0>* link = m_pWorld->m_apClassLists[stunts])
    ray = dynamic_cast<hxStunt_Ray_c*>(SceneObjectFromClassLink(link));
  ASSERT_NE(ray, nullptr);
  EXPECT_NEAR(ray->m_vRayStart.x, 8.9f, 1e-4f);
  EXPECT_NEAR(ray->m_vRayStart.y, 1.8f, 1e-4f);
  // Its first frame shows the beam along the line (the target has no collision to stop it, so the
  // beam is as long as the ray; the picture shows its part between the figures).
  ray->UpdateInList(0.05);
  const std::vector<MeshInstance_c*> beams = EffectMeshes(0.05);
  ASSERT_EQ(beams.size(), 1u);
  Draw(beams);
  EXPECT_TRUE(Matches("ray_of_frost.ppm"));
  WorldDeleteObject(ray);
}

// The fire ball leaves the caster's attach point 1 (its chest, 1.3 up) toward the target's aim
// point (1 up) and, 0.1 s later at 10 units a second, is a unit on its way between the figures.
TEST_F(ClientSpellsGL, AFireBallInFlightBetweenTheFigures) {
  rpgSpellInfo_c* info = Info(4, 8);
  info->m_Record.m_aEffects[SPELL_EFFECTS_PROJECTILE].Push(String256_c("BALL"));
  hxSpell_Fire_Ball_c<rpgSpellInfo_fire_ball_c> ball(info);
  hxCast_c* cast = Cast(&ball);
  ball.Apply(cast, m_pTarget, CharacterBoxCentre(m_pTarget));
  cast->Release();
  hxProjectile_c* projectile = nullptr;
  const int projectiles = g_SceneObjectClasses.GetClass("hx_projectile")->m_iIndex;
  if (QLink_T<0>* link = m_pWorld->m_apClassLists[projectiles])
    projectile = dynamic_cast<hxProjectile_c*>(SceneObjectFromClassLink(link));
  ASSERT_NE(projectile, nullptr);
  projectile->UpdateInList(0.1);
  const D3DXMATRIX& at = projectile->GetTransform();
  EXPECT_GT(at._41, 9.0f);
  EXPECT_LT(at._41, 11.0f);
  const std::vector<MeshInstance_c*> balls = EffectMeshes(0.0);
  ASSERT_EQ(balls.size(), 1u);
  Draw(balls);
  EXPECT_TRUE(Matches("fire_ball_flight.ppm"));
  WorldDeleteObject(projectile);
}

// A sun burst of radius 3.5 by a GOOD caster at an EVIL target: its glow rides on the target and
// on the two EVIL figures between them, not on the caster.
TEST_F(ClientSpellsGL, ASunBurstsTouchEffectsRideOnItsTargetAndTheEnemiesAroundTheCaster) {
  const auto rpg = [](NPC_c* figure, int32_t alignment) {
    auto* info = new rpgCharacterInfo_c;
    info->m_iAlignment = alignment, info->m_uNetworkId = figure->m_uNetworkId, info->m_fHealth = 50.0f;
    figure->m_pRpgData = info;
  };
  rpg(m_pCaster, RPG_ALIGNMENT_GOOD);
  rpg(m_pTarget, RPG_ALIGNMENT_EVIL);
  for (const float x : {9.6f, 10.5f}) {
    NPC_c* enemy = Figure(static_cast<uint32_t>(3 + m_Figures.size()), x);
    rpg(enemy, RPG_ALIGNMENT_EVIL);
    m_Figures.push_back(enemy);
  }
  rpgSpellInfo_c* info = Info(4, 12);
  info->m_Record.m_Radius = {3.5f, 3.5f};
  info->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH].Push(String256_c("BALL"));
  hxSpell_AreaInstantDamage_c<rpgSpellInfo_fire_sun_burst_c> burst(info);
  hxCast_c* cast = Cast(&burst);
  burst.Apply(cast, m_pTarget, CharacterBoxCentre(m_pTarget));
  cast->Release();
  const std::vector<MeshInstance_c*> glows = EffectMeshes(0.05);
  ASSERT_EQ(glows.size(), 3u);
  Draw(glows);
  EXPECT_TRUE(Matches("sun_burst_touch.ppm"));
}

// A stone spire at a small figure standing on the floor: its burst stays at the figure's feet
// while the tosser throws the figure up by 8 against a gravity of 19.6; at the top of its flight
// (8 x 8 / (2 x 19.6) = 1.63 up) the figure hangs over the burst.
TEST_F(ClientSpellsGL, AStoneSpiresTargetAtTheTopOfItsTossOverItsBurst) {
  AddFloor();
  auto* tossed = new NPC_Walker_c(9, "tossed", MeshInstanceCreate("small.msh", 0));
  tossed->SetPosition(D3DXVECTOR4(10.0f, 0.0f, 10.0f, 1.0f));
  tossed->AddRef();
  m_pWorld->AddObject(tossed);
  m_Figures.push_back(tossed);
  tossed->m_bOnGround = 1;
  rpgSpellInfo_c* info = Info(3, 8);
  info->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH].Push(String256_c("BALL"));
  hxSpell_Earth_StoneSpire_c<rpgSpellInfo_earth_stone_spire_c> spire(info);
  hxCast_c* cast = Cast(&spire);
  auto* tosser = dynamic_cast<hxAC_Tosser_c*>(spire.CreateAttachedCast(cast, tossed));
  cast->Release();
  ASSERT_NE(tosser, nullptr);
  ASSERT_DOUBLE_EQ(tosser->m_dDuration, 2.0);
  WorldAddObject(tosser);
  tosser->PerformAction(tossed, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_FLOAT_EQ(tossed->m_vTossVelocity.y, 8.0f);
  // Up to the frame its climb ends.
  for (int frame = 0; frame < 100 && tossed->m_vTossVelocity.y > 0.0f; ++frame) {
    tossed->MotionStep(0.01);
    tosser->UpdateInList(0.01);
  }
  EXPECT_NEAR(tossed->GetPosition()->y, 1.63f, 0.1f);
  EXPECT_EQ(tossed->m_bOnGround, 0);
  const std::vector<MeshInstance_c*> bursts = EffectMeshes(0.0);
  ASSERT_EQ(bursts.size(), 1u);
  Draw(bursts);
  EXPECT_TRUE(Matches("stone_spire_toss.ppm"));
  WorldDeleteObject(tosser);
}

// The dire bear transformation's effect attached to the target turns it into the strong bear's
// pers: a low, wide body beside its caster's figure.
TEST_F(ClientSpellsGL, TheDireBearFormStandsBesideItsCaster) {
  hxSpell_Transmutate_c<rpgSpellInfo_bear_dire_bear_transformation_c> bear(
      new rpgSpellInfo_bear_dire_bear_transformation_c);
  // The new body is placed from the actor's own position (the figure's transform left it at 0):
  // half a unit in, so that the wide body shows whole.
  m_pTarget->SetPosition(D3DXVECTOR4(11.0f, 0.0f, 10.0f, 1.0f));
  // A character's new body varies in size by the rules' generator: one seed, one size.
  const auto seed = g_CharacterRandom.GetSeed();
  g_CharacterRandom.SetSeed(1234);
  hxCast_c* cast = Cast(&bear);
  hxAttachedCast_c* form = bear.CreateAttachedCast(cast, m_pTarget);
  cast->Release();
  ASSERT_NE(form, nullptr);
  form->OnAttached(m_pTarget);
  g_CharacterRandom.SetSeed(seed);
  m_pTarget->OnTransformChanged();
  EXPECT_STREQ(m_pTarget->SceneStaticMesh_c::GetInstance()->GetMesh()->GetName(), "bear.msh");
  Draw({});
  EXPECT_TRUE(Matches("dire_bear_form.ppm"));
  form->OnDetached(m_pTarget);
  form->Release();
}

}  // namespace
