// BuildingDecorationsTest.cpp -- the decorations a building manages: animated meshes and scatters
// following the roof's fade down to invisible and back, a fire that stops emitting while the roof
// is hidden and starts again when it shows, and the stored forms of the three kinds and of the
// direction sign, with damaged forms refused and a missing particle description fatal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HXParticles/Particles.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxDirSign.h"
#include "scene/MeshInstance.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tests/spells/SpellTestSupport.h"
#include "tools/ParticleFiles.h"

namespace {

// Builds one house with a fading roof, hangs decorations on it and checks that they follow the
// roof and survive being stored. A test sets the roof's state, lets the fade run and then updates
// the object, which finds the roof through its m_pBuilding pointer. Stored forms go through Store
// into a byte vector and through ReadBack into a new object, and the damage checks overwrite bytes
// that Find has located. The house and the particle module last for one test, from SetUp to
// TearDown.
class BuildingDecorationsTest : public test::MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    new SceneObjectClass_Scatter_c(13, &g_SceneObjectClasses);
    new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
    new SceneObjectClass_ParticleSystem_c(nullptr, 20, &g_SceneObjectClasses);
    ASSERT_TRUE(GetModuleParticles()->Init());
    const std::string fire = m_sMedia + "/fire.prt";
    // The script is compiled into a real particle file, which is registered below so that
    // hxParticleSystem_c::Create finds it by its bare name, fire.prt.
    ASSERT_TRUE(ParticleCompileScript("particle_effect_declare flame\nparticle_effect flame\n"
                                      "particle_emissionrate 30\nparticle_spawn_boxposition 0 1 0 0 0 0",
                                      fire));
    ParticleEffectFreeAll();
    ASSERT_TRUE(FileRegister(fire.c_str()));
    // A house whose main building is the crate: the roof fades over 0.5 s.
    BoundingBox_t bounds(D3DXVECTOR4(-1, 0, -1, 1), D3DXVECTOR4(1, 2, 1, 1));
    m_pHouse = new TesselBuildingInfo_c(bounds);
    // The house has to hold its own reference to the crate, because the fixture gives up the one
    // from SceneMeshCreate right after handing the mesh over.
    SceneStaticMesh_c* main = SceneMeshCreate("crate.msh", 0, nullptr);
    m_pHouse->SetMainBuilding(main);
    main->Release();
  }
  void TearDown() override {
    m_pHouse->Release();
    GetModuleParticles()->Shutdown();
    MeshObjectTest::TearDown();
  }
  // The roof's fade goes on by the time step.
  void Frame(double dt, SceneSpotlitObject_c* object) {
    // The roof moves first, so the object sees this step's alpha. The other way round it would lag
    // a step: after the first 0.125 s of fading it would still show 1 instead of 0.75.
    m_pHouse->UpdateRoofFade(dt);
    object->Update(dt);
  }
  // The roof of the state, its fade run to the end.
  void Roof(int state) {
    m_pHouse->SetRoofState(state, true);
    // One second is twice the fade's 0.5 s, so the fade is complete wherever it started.
    m_pHouse->UpdateRoofFade(1.0);
  }
  static std::vector<uint8_t> Store(SceneObject_c* object) {
    std::vector<uint8_t> bytes;
    test::spells::BytesStream_c out(&bytes, false);
    SerializerTransferObject(out, object);
    // The serializer's table lives outside the stream. It is cleared after a transfer so that the
    // next one starts without the objects of this one.
    SerializerTableClear();
    return bytes;
  }
  // An object read back from the bytes (null when the stream refused it; its error goes out).
  static SceneObject_c* ReadBack(std::vector<uint8_t> bytes, bool* error) {
    // The stream works on a vector it can change, so the bytes are taken by value and the caller's
    // copy stays as it was for the next damage.
    test::spells::BytesStream_c in(&bytes, true);
    in.SetRefusesDamage();
    // Stays null if the stream makes no object. An object can also come back along with an error,
    // so callers release whatever they get, even after a refusal.
    SceneObject_c* read = nullptr;
    SerializerTransferObject(in, read);
    SerializerTableClear();
    *error = in.HasError();
    return read;
  }
  static size_t Find(const std::vector<uint8_t>& bytes, const void* what, size_t size) {
    // Adding on the left keeps the test right when the sought bytes are longer than the vector;
    // size() - size would wrap round to a huge number. No match gives size(), which callers check
    // with ASSERT_LT.
    for (size_t i = 0; i + size <= bytes.size(); ++i)
      if (std::memcmp(bytes.data() + i, what, size) == 0) return i;
    return bytes.size();
  }

  TesselBuildingInfo_c* m_pHouse = nullptr;
};

TEST_F(BuildingDecorationsTest, MeshesOfABuildingFollowItsRoofDownToInvisibleAndComeBackWhole) {
  struct Step_t {
    // A state of 0 or more is set before the step's time passes.
    int m_iRoof;  // -1: unchanged
    double m_dTime;
    float m_fOpacity;
    bool m_bVisible;
  };
  // The camera's focus goes inside (the roof fades out), then out again (it fades back in).
  const Step_t steps[] = {
      {-1, 0.1, 1.0f, true},
      {TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, 0.125, 0.75f, true},
      {-1, 0.25, 0.25f, true},
      {-1, 0.125, 0.0f, false},
      {-1, 0.125, 0.0f, false},
      {TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE, 0.25, 0.5f, true},
      {-1, 0.2, 1.0f, true},  // the roof at 0.9: full opacity
      {-1, 0.1, 1.0f, true},
  };
  // Both kinds run through the same steps. The roof is shown again at the start of a pass because
  // the pass before leaves it hidden.
  for (bool scatter : {false, true}) {
    SCOPED_TRACE(scatter ? "scatter" : "animated mesh");
    Roof(TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
    SceneStaticMesh_c* mesh;
    // The two classes are handled through SceneStaticMesh_c from here on, so the address of the
    // flag is taken while the concrete type is known. It points into the object and is dead after
    // the Release.
    bool* visible;
    if (scatter) {
      hxScatter_c* object = hxScatter_c::Create(MeshInstanceCreate("figure.msh", 0));
      mesh = object;
      visible = &object->m_bVisible;
    } else {
      hxAnimMesh_c* object = hxAnimMesh_c::Create(MeshInstanceCreate("figure.msh", 0));
      mesh = object;
      visible = &object->m_bVisible;
    }
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetClass()->GetName(), scatter ? "scatter" : "mesh");
    mesh->m_pBuilding = m_pHouse;
    for (const Step_t& s : steps) {
      if (s.m_iRoof >= 0) m_pHouse->SetRoofState(s.m_iRoof, true);
      Frame(s.m_dTime, mesh);
      SCOPED_TRACE(m_pHouse->GetRoofAlpha());
      EXPECT_NEAR(mesh->m_fOpacity, s.m_fOpacity, 1e-5f);
      // The instance holds the opacity as a whole number with the fraction cut off: 0.75 * 255 =
      // 191.25 gives 191, and 0.5 gives 127.
      EXPECT_EQ(mesh->GetInstance()->GetOpacity(), static_cast<uint32_t>(s.m_fOpacity * 255.0f));
      EXPECT_EQ(*visible, s.m_bVisible);
      EXPECT_EQ((mesh->m_uFlags & SCENE_OBJECT_HIDDEN) == 0, s.m_bVisible) << "drawn only while visible";
    }
    // A mesh of no building keeps its opacity whatever a roof does.
    mesh->m_pBuilding = nullptr;
    // The roof is hidden completely here, so a mesh that still followed it would drop to 0.
    Roof(TesselBuildingInfo_c::ROOF_FOCUS_INSIDE);
    Frame(0.5, mesh);
    EXPECT_EQ(mesh->m_fOpacity, 1.0f);
    EXPECT_TRUE(*visible);
    mesh->Release();
  }
}

TEST_F(BuildingDecorationsTest, AFireInAHouseStopsEmittingWhileTheRoofIsHiddenAndStartsAgainWhenShown) {
  // Creating from a missing file just gives null, unlike reading a stored fire whose file is
  // missing, which ends the program.
  EXPECT_EQ(hxParticleSystem_c::Create("missing.prt"), nullptr);
  hxParticleSystem_c* fire = hxParticleSystem_c::Create("fire.prt");
  ASSERT_NE(fire, nullptr);
  EXPECT_STREQ(fire->GetClass()->GetName(), "particles");
  EXPECT_TRUE(fire->m_bRunning);
  Emitter_t* system = fire->GetSystem();
  // Both bits are compared as a pair: a stopped fire must have the two set and a running one
  // neither, so a single bit left over fails the check.
  constexpr uint32_t kStopped = PSYS_EMISSION_ENDED | PSYS_KEPT;
  struct Step_t {
    bool m_bInHouse;
    int m_iRoof;
    bool m_bRunning;
  };
  // The hidden roof comes twice in a row to show that a second update leaves a stopped fire
  // stopped.
  const Step_t steps[] = {
      {true, TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE, true},
      {true, TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, false},
      {true, TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, false},
      {true, TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE, true},
      // Out of a building the roof is nobody's business.
      {false, TesselBuildingInfo_c::ROOF_FOCUS_INSIDE, true},
  };
  for (const Step_t& s : steps) {
    SCOPED_TRACE(testing::Message() << s.m_iRoof << (s.m_bInHouse ? " in the house" : " outside"));
    fire->m_pBuilding = s.m_bInHouse ? m_pHouse : nullptr;
    Roof(s.m_iRoof);
    system->m_iAge = 7;
    fire->Update(0.1);
    EXPECT_EQ(fire->m_bRunning, s.m_bRunning);
    EXPECT_EQ(system->m_uFlags & kStopped, s.m_bRunning ? 0u : kStopped);
  }
  // Shown again, the emission starts over.
  fire->m_pBuilding = m_pHouse;
  // The loop leaves the fire running, so it has to be stopped once more before a restart can be
  // seen.
  Roof(TesselBuildingInfo_c::ROOF_FOCUS_INSIDE);
  fire->Update(0.1);
  Roof(TesselBuildingInfo_c::ROOF_FOCUS_OUTSIDE);
  // Any age but 0 would do as a mark: the restart has to put it back to 0.
  system->m_iAge = 7;
  fire->Update(0.1);
  EXPECT_EQ(system->m_iAge, 0);
  fire->Release();
}

TEST_F(BuildingDecorationsTest, StoredDecorationsComeBackOfTheirKindVisibleAndDamagedOnesAreRefused) {
  // The sign is made in this test alone, so its class is registered here and not in SetUp.
  new SceneObjectClass_Mesh_c("hx_dirsign", 21, &g_SceneObjectClasses);
  hxAnimMesh_c* mesh = hxAnimMesh_c::Create(MeshInstanceCreate("figure.msh", 0));
  hxScatter_c* scatter = hxScatter_c::Create(MeshInstanceCreate("crate.msh", 0));
  for (SceneStaticMesh_c* object : {static_cast<SceneStaticMesh_c*>(mesh), static_cast<SceneStaticMesh_c*>(scatter)})
    object->m_fOpacity = 0.5f;
  // Stored while invisible, so that the visible objects read back below show that this flag does
  // not come from the stream.
  mesh->m_bVisible = scatter->m_bVisible = false;
  hxDirSign_c* sign = hxDirSign_c::Create("crate.msh", "Market");
  hxParticleSystem_c* fire = hxParticleSystem_c::Create("fire.prt");
  // Create starts a fire running, so a stopped one read back must have got its state from the
  // stream.
  fire->m_bRunning = false;
  ASSERT_TRUE(mesh && scatter && sign && fire);

  struct Kind_t {
    SceneObject_c* m_pObject;
    const char* m_pszMesh;
  };
  for (const Kind_t& k : {Kind_t{mesh, "figure.msh"}, Kind_t{scatter, "crate.msh"}, Kind_t{sign, "crate.msh"},
                          Kind_t{fire, nullptr}}) {
    const std::vector<uint8_t> bytes = Store(k.m_pObject);
    // Starts as the wrong answer, so the check below passes only if ReadBack has set it.
    bool error = true;
    SceneObject_c* read = ReadBack(bytes, &error);
    SCOPED_TRACE(k.m_pObject->GetSerializer()->GetClassName());
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(error);
    EXPECT_EQ(read->GetSerializer(), k.m_pObject->GetSerializer()) << "of its own kind";
    EXPECT_STREQ(read->GetClass()->GetName(), k.m_pObject->GetClass()->GetName());
    // The casts pick the checks that fit the object. A scatter passes through this block and its
    // own one; the fire skips this one, which is why its mesh name may be null.
    if (auto* m = dynamic_cast<SceneStaticMesh_c*>(read)) {
      ASSERT_NE(m->GetInstance(), nullptr);
      EXPECT_STREQ(m->GetInstance()->GetMeshName(), k.m_pszMesh);
    }
    if (auto* m = dynamic_cast<hxAnimMesh_c*>(read)) {
      EXPECT_EQ(m->m_fOpacity, 0.5f);
      EXPECT_TRUE(m->m_bVisible) << "a read object is visible";
    }
    if (auto* m = dynamic_cast<hxScatter_c*>(read)) {
      EXPECT_EQ(m->m_fOpacity, 0.5f);
      EXPECT_TRUE(m->m_bVisible);
      EXPECT_EQ(m->m_uFlags & SCENE_OBJECT_HIDDEN, 0u);
    }
    if (auto* s = dynamic_cast<hxDirSign_c*>(read)) {
      EXPECT_STREQ(s->m_szPlaceTag.Get(), "Market");
    }
    if (auto* p = dynamic_cast<hxParticleSystem_c*>(read)) {
      EXPECT_FALSE(p->m_bRunning);
      EXPECT_STREQ(p->GetRecord()->m_szName, fire->GetRecord()->m_szName);
    }
    read->Release();

    // Cut anywhere, the form is refused.
    for (size_t cut : {size_t{4}, bytes.size() / 2, bytes.size() - 1}) {
      std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      SceneObject_c* refused = ReadBack(shorter, &error);
      EXPECT_TRUE(error) << cut;
      if (refused) refused->Release();
    }
  }

  // A mesh of no file, an opacity that is no number or past 1: no stored form.
  const std::vector<uint8_t> bytes = Store(mesh);
  const float half = 0.5f;
  // Finds the opacity by its bytes, which works because the mesh was given 0.5 above. The first
  // match is taken.
  const size_t opacityAt = Find(bytes, &half, sizeof(half));
  ASSERT_LT(opacityAt, bytes.size());
  const size_t nameAt = Find(bytes, "figure.msh", 10);
  ASSERT_LT(nameAt, bytes.size());
  struct Damage_t {
    const char* m_pszWhat;
    size_t m_uAt;
    std::vector<uint8_t> m_Bytes;
  };
  const float nan = std::nanf(""), past = 1.5f;
  std::vector<uint8_t> nanBytes(4), pastBytes(4);
  std::memcpy(nanBytes.data(), &nan, 4);
  std::memcpy(pastBytes.data(), &past, 4);
  // The four letters overwrite the start of the name and leave its length alone, so figure.msh
  // becomes gonere.msh and the rest of the form stays in place.
  const Damage_t damages[] = {{"no such mesh", nameAt, {'g', 'o', 'n', 'e'}},
                              {"opacity no number", opacityAt, nanBytes},
                              {"opacity 1.5", opacityAt, pastBytes}};
  for (const Damage_t& d : damages) {
    SCOPED_TRACE(d.m_pszWhat);
    // A fresh copy for each damage, so that one fault at a time reaches the reader.
    std::vector<uint8_t> damaged = bytes;
    std::memcpy(damaged.data() + d.m_uAt, d.m_Bytes.data(), d.m_Bytes.size());
    bool error = false;
    SceneObject_c* refused = ReadBack(damaged, &error);
    EXPECT_TRUE(error);
    if (refused) refused->Release();
  }

  // A stored fire whose description is gone ends the program.
  std::vector<uint8_t> fireBytes = Store(fire);
  const size_t fileAt = Find(fireBytes, "fire.prt", 8);
  ASSERT_LT(fileAt, fireBytes.size());
  std::memcpy(fireBytes.data() + fileAt, "gone", 4);
  // The statement runs in a child process, so the test itself goes on and still has its four
  // objects to release. The overwritten name reads gone.prt, as in the message.
  EXPECT_DEATH(
      {
        bool error = false;
        ReadBack(fireBytes, &error);
      },
      "Can't load gone.prt particle system");
  for (SceneObject_c* object : {static_cast<SceneObject_c*>(mesh), static_cast<SceneObject_c*>(scatter),
                                static_cast<SceneObject_c*>(sign), static_cast<SceneObject_c*>(fire)})
    object->Release();
}

}  // namespace
