// SceneFxTest.cpp -- scene effects: start delay, lifetime and stretching, slots, dying, chains,
// dying with the attacher, lights, the id table and message 189.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HXParticles/SfxLight.h"
#include "core/Crc32.h"
#include "core/CurrentWorld.h"
#include "scene/SceneCharacter.h"
#include "scene/SceneMeshLinks.h"
#include "tools/ParticleFiles.h"
#include "tests/HXParticles/SceneFxTestSupport.h"

namespace {

using fxtest::SceneFxTest;

// An attacher that is a character.
class Character_c : public SceneAnimMesh_c, public SceneCharacter_i {
 public:
  // Registered under the ordinary mesh class it is given, so what sets it apart from the other
  // attachers is the SceneCharacter_i base.
  Character_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
      : SceneAnimMesh_c(instance, objectClass) {}
  // Answers from a plain flag, so a test can kill the character without touching its object flags
  // or taking it out of the world.
  bool IsAlive() override { return m_bAlive; }
  bool m_bAlive = true;
};

// Keeps an effect alive past its own end, to look at it.
struct Held {
  // Takes null as well, so a failed creation reaches the test's own ASSERT_NE; operator-> makes no
  // such check, so that assertion has to come before the first use.
  explicit Held(SceneFx_c* fx) : m_pFx(fx) {
    if (fx) fx->AddRef();
  }
  // Runs at the end of the test body, before TearDown lets go of the world and shuts the effects
  // down.
  ~Held() {
    if (m_pFx) m_pFx->Release();
  }
  SceneFx_c* operator->() const { return m_pFx; }
  // Reads the flag from the object itself, which the held reference keeps in memory after its
  // removal from the world.
  bool Removed() const { return m_pFx->m_uFlags & SCENE_OBJECT_REMOVED; }
  SceneFx_c* m_pFx;
};

// Two steps of 0.3 against a delay of 0.5: after the first, 0.2 of the wait is left and no mesh
// exists; the second ends the wait and passes on 0.6 - 0.5 = 0.1 as the first step of the fade.
TEST_F(SceneFxTest, StartDelayRunsTheOvershoot) {
  Describe("fx_new delayed\nfx_delay 0.5\nfx_animmesh \"crate.msh\" \"\" 30\nfx_anim_fade 1 1 10 0 0 0");
  Held fx(SceneFxNew("delayed", D3DXVECTOR4(5, 0, 5, 1), 0.0, nullptr, 0));
  ASSERT_NE(fx.m_pFx, nullptr);
  EXPECT_TRUE(fx->IsWaiting());
  fx->Update(0.3);
  EXPECT_TRUE(fx->IsWaiting());
  EXPECT_EQ(fx->m_pMesh, nullptr);
  fx->Update(0.3);
  EXPECT_FALSE(fx->IsWaiting());
  ASSERT_NE(fx->m_pMesh, nullptr);
  EXPECT_NEAR(fx->m_MeshFade.m_dTime, 0.1, 1e-9) << "the second update runs with its overshoot";
  EXPECT_EQ(SceneFxNew("missing", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0), nullptr);
  // The template exists here, so the null comes from the missing attacher and not from the name.
  EXPECT_EQ(SceneFxNewAttached("delayed", nullptr, 0.0, nullptr, 0), nullptr);
}

TEST_F(SceneFxTest, LifetimeAndStretching) {
  // The last four numbers of the fade are durations of 1 each, so unstretched its sustain ends at
  // 3 and its release at 4.
  Describe("fx_new timed\nfx_lifetime 7\nfx_anim_fade 1 1 1 1 1 1\nfx_animmesh \"crate.msh\" \"\" 30");
  Held keeps(SceneFxNew("timed", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0));
  EXPECT_DOUBLE_EQ(keeps->m_dLifetimeLeft, 7.0) << "a lifetime of 0 keeps the template's";
  struct Case {
    // A lifetime moves the sustain's end so that the release finishes with the effect: 5 gives 4
    // and 5, and 3 gives 2 and 3 with no sustain left. A lifetime of 2 would put the sustain's end
    // at 1, before the first two phases are over at 2, so the envelope keeps its own 3 and 4.
    double lifetime, sustainEnd, releaseEnd;
  } const cases[] = {{5.0, 4.0, 5.0}, {3.0, 2.0, 3.0}, {2.0, 3.0, 4.0}};
  for (const Case& c : cases) {
    Held fx(SceneFxNew("timed", D3DXVECTOR4(0, 0, 0, 1), c.lifetime, nullptr, 0));
    EXPECT_DOUBLE_EQ(fx->m_dLifetimeLeft, c.lifetime);
    // Read before any update: the stretching is done when the effect is created.
    EXPECT_DOUBLE_EQ(fx->m_MeshFade.m_dSustainEnd, c.sustainEnd) << c.lifetime;
    EXPECT_DOUBLE_EQ(fx->m_MeshFade.m_dReleaseEnd, c.releaseEnd) << c.lifetime;
  }
  // The lifetime runs out: without a dying time the effect is deleted at once.
  Held fx(SceneFxNew("timed", D3DXVECTOR4(0, 0, 0, 1), 1.0, nullptr, 0));
  // 0.5 + 0.6 = 1.1 passes the lifetime of 1 on the second step only.
  fx->Update(0.5);
  EXPECT_FALSE(fx.Removed());
  SceneAnimMesh_c* mesh = fx->m_pMesh;
  ASSERT_NE(mesh, nullptr);
  // The effect clears its mesh pointer when it ends, so the pointer is taken beforehand, and the
  // reference keeps the mesh readable for the flag check.
  mesh->AddRef();
  fx->Update(0.6);
  EXPECT_TRUE(fx.Removed());
  EXPECT_EQ(fx->m_pMesh, nullptr);
  EXPECT_TRUE(mesh->m_uFlags & SCENE_OBJECT_REMOVED) << "its mesh leaves the world with it";
  mesh->Release();
}

// With no lifetime to run down and no mesh, light or particles to wait for, nothing would ever end
// such an effect, so the update itself has to.
TEST_F(SceneFxTest, AnEndlessEffectWithoutPartsEndsOnItsFirstUpdate) {
  Describe("fx_new empty");
  Held fx(SceneFxNew("empty", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0));
  EXPECT_TRUE(fx->QLink_T<0>::IsLinked());
  fx->Update(0.01);
  EXPECT_TRUE(fx.Removed());
}

// A new effect takes the slot at creation, before its first update. The one it replaced notices on
// its own next update and begins to die, here over fx_agony 1. Effects without an fx_slot line
// share no such place and leave each other alone.
TEST_F(SceneFxTest, SlottedEffectsGiveWayOnTheSameMesh) {
  Describe(
      "fx_new stun\nfx_slot \"stun\"\nfx_animmesh \"crate.msh\" \"\" 30\nfx_agony 1\n"
      "fx_new common\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* target = Attacher();
  Held first(SceneFxNewAttached("stun", target, 0.0, nullptr, 0));
  first->Update(0.1);
  EXPECT_EQ(target->m_apEffectSlots[1], first.m_pFx);
  Held second(SceneFxNewAttached("stun", target, 0.0, nullptr, 0));
  EXPECT_EQ(target->m_apEffectSlots[1], second.m_pFx);
  Held a(SceneFxNewAttached("common", target, 0.0, nullptr, 0));
  Held b(SceneFxNewAttached("common", target, 0.0, nullptr, 0));
  // Only now does the first effect find another in its slot; the creation of the second did not
  // touch it.
  first->Update(0.1);
  EXPECT_TRUE(first->IsDying());
  second->Update(0.1);
  a->Update(0.1);
  b->Update(0.1);
  EXPECT_FALSE(second->IsDying());
  EXPECT_FALSE(a->IsDying());
  EXPECT_FALSE(b->IsDying()) << "two COMMON effects coexist";
  // The first one's end leaves the second's slot entry alone.
  first->Update(2.0);
  EXPECT_TRUE(first.Removed());
  EXPECT_EQ(target->m_apEffectSlots[1], second.m_pFx);
  // Gives back the caller's reference from Attacher(); the world still has its own.
  target->Release();
}

// The fade holds 0.8 through a sustain of 100, far past the lifetime of 1, so the fall in alpha
// comes from the dying alone.
TEST_F(SceneFxTest, DyingFadesTheMeshThenDeletes) {
  Describe(
      "fx_new fading\nfx_lifetime 1\nfx_agony 2\nfx_changefadelifetime 0\n"
      "fx_anim_fade 0.8 0.8 0 0 100 0\nfx_animmesh \"crate.msh\" \"\" 30");
  Held fx(SceneFxNew("fading", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0));
  fx->Update(0.5);
  fx->Update(0.6);
  ASSERT_TRUE(fx->IsDying());
  // The fade's value is kept at the moment of dying, and the dying time scales it down from there.
  EXPECT_FLOAT_EQ(fx->m_fFadeAtDeath, 0.8f);
  fx->Update(0.5);
  // After 0.5 of the 2 dying seconds, 0.8 * (1 - 0.5 / 2) = 0.6. The 0.1 by which the lifetime was
  // overrun is not counted, or this would be 0.56.
  EXPECT_NEAR(*fx->m_pMesh->GetAlpha(), 0.6f, 1e-6f);
  // Brings the dying time to exactly 2.0: reaching the end is enough, it need not be passed.
  fx->Update(1.5);
  EXPECT_TRUE(fx.Removed());
}

TEST_F(SceneFxTest, SinBlendAndEndlessEffects) {
  Describe(
      "fx_new blended\nfx_lifetime 10\nfx_sinblend 2 0 255\nfx_animmesh \"crate.msh\" \"\" 30\n"
      "fx_new endless\nfx_sinblend 2 0 255\nfx_animmesh \"crate.msh\" \"\" 30");
  Held fx(SceneFxNew("blended", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0));
  fx->Update(1.0);
  // So the blend sees all 10 seconds: |sin(20 / pi)| is about 0.083. Were the lifetime run down
  // first, 9 would be left and the alpha about 0.526.
  const float left = 10.0f;  // the mesh steps before the lifetime runs down
  // The remaining time is divided by pi, not multiplied by it; the absolute value keeps the alpha
  // from going negative.
  EXPECT_NEAR(*fx->m_pMesh->GetAlpha(), std::fabs(std::sin(2.0f * left / 3.14159265f)), 1e-5f);
  Held endless(SceneFxNew("endless", D3DXVECTOR4(0, 0, 0, 1), 0.0, nullptr, 0));
  endless->Update(1.0);
  EXPECT_FLOAT_EQ(*endless->m_pMesh->GetAlpha(), 1.0f) << "an endless lifetime takes no blend";
}

// Components are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, where
// cutting off would give 127.
TEST_F(SceneFxTest, LightColourBytes) {
  struct Case {
    float c;
    uint8_t byte;
  } const cases[] = {{1.5f, 255}, {1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {-0.5f, 0}, {0.2f, 51}};
  for (const Case& c : cases) EXPECT_EQ(SceneFxColourByte(c.c), c.byte) << c.c;
  // Alpha sits in the top byte, then red, green and blue: FF, FF, 80, 00.
  EXPECT_EQ(SceneFxPackColour(D3DXVECTOR4(1, 0.5f, 0, 1)), 0xFFFF8000u);
}

// Range and brightness each rise for 1 second to their first number, so at 0.5 both stand halfway:
// the range at 2 of 4, the brightness at 0.5 of 1.
TEST_F(SceneFxTest, TheLightFollowsItsEnvelopes) {
  Describe(
      "fx_new lit\nfx_light_color 1 0.5 0.25 0 0 0\nfx_light_range 4 2 1 1 1 1\n"
      "fx_light_brightness 1 0.5 1 1 1 1");
  Held fx(SceneFxNew("lit", D3DXVECTOR4(3, 0, 4, 1), 0.0, nullptr, 0));
  fx->Update(0.5);
  SfxLight_c* light = fx->GetFxLight();
  ASSERT_NE(light, nullptr);
  // Null starts the walk over the lights, so this also shows that the light has joined that list.
  EXPECT_EQ(SfxLightNext(nullptr), light);
  EXPECT_FLOAT_EQ(light->GetRange(), 2.0f);
  // The brightness scales the three colour components and also becomes the alpha.
  EXPECT_EQ(light->GetColour(), SceneFxPackColour(D3DXVECTOR4(0.5f, 0.25f, 0.125f, 0.5f)));
  EXPECT_FLOAT_EQ(light->m_Sphere.centre.x, 3.0f);
  // Both envelopes last four times 1 second, and 0.5 + 3.6 = 4.1 is past that. The light goes from
  // the effect and from the list together.
  fx->Update(3.6);
  EXPECT_EQ(fx->GetFxLight(), nullptr) << "both envelopes ended";
  EXPECT_EQ(SfxLightNext(nullptr), nullptr);
}

// Creating the rider creates the carrier too, and one update of the rider drives both. The carrier
// has to go first, because its mesh is what the rider attaches to.
TEST_F(SceneFxTest, ChainedEffectsRideOnTheFirstOnesMesh) {
  Describe(
      "fx_new carrier\nfx_animmesh \"crate.msh\" \"\" 30\n"
      "fx_new rider\nfx_attach2effect \"carrier\"\nfx_offset 0 2 0\nfx_light_color 1 1 1 0 0 0");
  Held fx(SceneFxNew("rider", D3DXVECTOR4(1, 0, 1, 1), 0.0, nullptr, 0));
  ASSERT_NE(fx->GetChained(), nullptr);
  fx->Update(0.1);
  EXPECT_FALSE(fx->GetChained()->IsWaiting()) << "started first";
  EXPECT_EQ(fx->GetAttacher(), fx->GetChained()->m_pMesh);
  // The carrier stands at height 0, so the whole 2 comes from fx_offset.
  EXPECT_FLOAT_EQ(fx->GetTransform()._42, 2.0f) << "the offset on top of the carrier's mesh";
  // The chained effect's end ends the rider.
  Held chained(fx->GetChained());
  // Removes the carrier alone; the rider learns of it on its next update. The holder keeps the
  // carrier readable until then.
  SceneRemoveObject(chained.m_pFx);
  fx->Update(0.1);
  EXPECT_TRUE(fx->IsDying());
}

TEST_F(SceneFxTest, DiesWithItsAttacher) {
  Describe(
      "fx_new aura\nfx_animmesh \"crate.msh\" \"\" 30\nfx_new loyal\nfx_diewithattacher 0\n"
      "fx_animmesh \"crate.msh\" \"\" 30");
  auto* hero = new Character_c(MeshInstanceCreate("crate.msh", 0), g_SceneObjectClasses.GetClass("mesh"));
  // AddObject takes over the reference from creation, so this one is the test's own, given back by
  // the last Release.
  hero->AddRef();
  m_pWorld->AddObject(hero);
  Held aura(SceneFxNewAttached("aura", hero, 0.0, nullptr, 0));
  Held loyal(SceneFxNewAttached("loyal", hero, 0.0, nullptr, 0));
  aura->Update(0.1);
  EXPECT_FALSE(aura->IsDying());
  // The hero stays in the world with its flags unchanged, so only IsAlive() can tell the effect.
  // The one with fx_diewithattacher 0 goes on.
  hero->m_bAlive = false;
  aura->Update(0.1);
  loyal->Update(0.1);
  EXPECT_TRUE(aura->IsDying());
  EXPECT_FALSE(loyal->IsDying());
  // The stopped flag ends every effect on the object.
  hero->m_uFlags |= SCENE_OBJECT_STOPPED;
  loyal->Update(0.1);
  EXPECT_TRUE(loyal->IsDying());
  hero->Release();
}

// Particles attached to the attacher's mesh hold a reference on its instance; the effect's end
// gives it back, so the mesh or character that carried the effect can go.
TEST_F(SceneFxTest, TheParticlesGiveTheAttachersMeshBackAtTheEnd) {
  ASSERT_TRUE(ParticleCompileScript(
      "particle_effect_declare sparks\nparticle_effect sparks\nparticle_emissionrate 2\n",
      m_sMedia + "/sparks.prt"));
  // The script was compiled after the media folder was set up, so the new file has to be
  // registered before the description can name it.
  ASSERT_TRUE(FileRegister((m_sMedia + "/sparks.prt").c_str()));
  Describe("fx_new sparkle\nfx_particles \"sparks.prt\" 1");
  SceneAnimMesh_c* target = Attacher();
  MeshInstance_c* instance = target->GetInstance();
  ASSERT_NE(instance, nullptr);
  // The mesh holds its instance as well, so the test compares with this count rather than with a
  // fixed number.
  const int32_t before = instance->GetRefCount();
  // A bare pointer instead of a Held: the test keeps no reference of its own and does not touch
  // the effect after its deletion.
  SceneFx_c* fx = SceneFxNewAttached("sparkle", target, 0.0, nullptr, 0);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->GetParticles(), nullptr);
  fx->Update(0.1);
  ASSERT_EQ(fx->GetParticles()->GetSystem()->m_pMesh, instance);
  EXPECT_EQ(instance->GetRefCount(), before + 1);
  WorldDeleteObject(fx);
  EXPECT_EQ(instance->GetRefCount(), before) << "the particles' reference went with the effect's parts";
  // Lets the world's reference go first, then the caller's.
  m_pWorld->DeleteObject(target);
  target->Release();
}

TEST_F(SceneFxTest, AttachPointsWithoutBonesLeaveThePlacement) {
  Describe("fx_new pointed\nfx_attachtransform \"custom3\"\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* target = Attacher(4, 0, 6);
  Held fx(SceneFxNewAttached("pointed", target, 0.0, nullptr, 0));
  fx->Update(0.1);
  // "custom3" is resolved to an index even though the crate has nothing at that point; the effect
  // then takes the attacher's own place, x = 4.
  EXPECT_EQ(fx->GetAttachPoint(), 8);
  EXPECT_FLOAT_EQ(fx->GetTransform()._41, 4.0f);
  // A ninth extra reference is ignored.
  std::vector<SceneAnimMesh_c*> refs;
  for (int i = 0; i < 9; ++i) {
    refs.push_back(Attacher());
    fx->AddReference(refs.back());
  }
  EXPECT_EQ(fx->m_iReferenceCount, 8);
  // The ninth was turned away at the cap of 8, so its removal must not matter, while refs[3] is
  // one the effect watches.
  SceneRemoveObject(refs[8]);
  fx->Update(0.1);
  EXPECT_FALSE(fx->IsDying());
  SceneRemoveObject(refs[3]);
  fx->Update(0.1);
  EXPECT_TRUE(fx->IsDying()) << "a removed extra reference ends it";
  for (SceneAnimMesh_c* r : refs) r->Release();
  target->Release();
}

// Message id and value of each message sent. It is global because the send hook is a plain
// function pointer, so the lambda set there can capture nothing.
std::vector<std::pair<int32_t, int32_t>> g_Sent;

TEST_F(SceneFxTest, AnnouncedEffectsAndMessage189) {
  g_Sent.clear();
  g_pfnGameClientSendMessage = [](int32_t id, const void* fields, int32_t size) {
    int32_t value = 0;
    // Only a four-byte message is read as a number; one of another size is recorded with the value
    // 0.
    if (size == 4) std::memcpy(&value, fields, 4);
    g_Sent.emplace_back(id, value);
  };
  Describe("fx_new announced\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* a = Attacher();
  SceneAnimMesh_c* b = Attacher();
  // Set beforehand to show that announcing an effect clears it. Left set, it would end the new
  // effect on its next update.
  a->m_uFlags |= SCENE_OBJECT_STOPPED;
  SceneObject_c* tagged[] = {a, b};
  // One effect is made for each object and both are counted, though they share the id 77.
  EXPECT_EQ(SceneFxCreateAnnounced(77, "announced", tagged, 2), 2);
  EXPECT_FALSE(a->m_uFlags & SCENE_OBJECT_STOPPED);
  EffectIdTable_t& table = EffectIdTableGet();
  EffectIdTable_t::Entry_t* entry = table.Lookup(77);
  ASSERT_NE(entry, nullptr);
  SceneFx_c* first = entry->m_Value;
  EXPECT_EQ(first->m_iNetworkId, 77);
  EXPECT_EQ(table.Count(), 1) << "the first effect of an id stays in the table";
  // The table hashes the id as its four bytes, lowest first, and masks the CRC to one of 4096
  // slots.
  const uint8_t idBytes[4] = {77, 0, 0, 0};
  EXPECT_EQ(EffectIdTable_t::StartSlot(77), Crc32(idBytes, 4) & 4095u);

  // Deleting runs OnDelete, the last release the destructor: the message goes once.
  first->AddRef();
  SceneRemoveObject(first);
  EXPECT_TRUE(g_Sent.empty());
  first->Release();
  ASSERT_EQ(g_Sent.size(), 1u);
  EXPECT_EQ(g_Sent[0], std::make_pair(189, 77));
  EXPECT_EQ(table.Lookup(77), nullptr);
  EXPECT_EQ(table.Count(), 0);
  // The entry stays deleted, not free: an id further along the same path is still found.
  const EffectIdTable_t::Entry_t& slot = table.GetEntries()[EffectIdTable_t::StartSlot(77)];
  EXPECT_TRUE(slot.m_bDeleted);
  EXPECT_FALSE(slot.m_bEmpty);
  // The second effect never entered the table and is still in the world, so it is cleared here.
  SceneFxRemoveAll();
  // The hook is global and would otherwise go on recording in later tests.
  g_pfnGameClientSendMessage = nullptr;
  a->Release();
  b->Release();
}

}  // namespace

namespace {

// The meshes in the order their lights were applied, which shows what each callback drew. Global
// for the same reason as g_Sent.
std::vector<SceneObject_c*> g_Lit;

// Pass 2 defers up to 512 visible effect meshes, each held by one reference, skipping hidden ones
// and those past the cap; other passes queue them at once and hold nothing. The opaque callback
// draws the deferred ones at full opacity, the blended one those below it, and only the blended
// one lets them go.
TEST_F(SceneFxTest, EffectMeshesAreDeferredToTheirTwoCallbacks) {
  SceneObjectClass_c* meshClass = FxMeshClassGet();
  ASSERT_NE(meshClass, nullptr);
  // Two more than the cap of 512: the hidden mesh takes no place, so 513 are visible and exactly
  // one is left over.
  const int n = kFxDeferredMeshes + 2;
  std::vector<SceneObject_c*> objects;
  std::vector<SceneAnimMesh_c*> meshes;
  for (int i = 0; i < n; ++i) {
    SceneAnimMesh_c* mesh = SceneAnimMeshCreate("crate.msh", 0, meshClass);
    ASSERT_NE(mesh, nullptr);
    meshes.push_back(mesh);
    objects.push_back(mesh);
  }
  meshes[1]->m_uFlags |= SCENE_OBJECT_HIDDEN;
  *meshes[2]->GetAlpha() = 0.5f;
  *meshes[3]->GetAlpha() = 0.999f;
  std::vector<int> references;
  // Taken before any drawing, so that heldBy() counts only what the deferral adds.
  for (SceneAnimMesh_c* mesh : meshes) references.push_back(mesh->GetRefCount());
  auto heldBy = [&](int i) {
    return meshes[static_cast<size_t>(i)]->GetRefCount() - references[static_cast<size_t>(i)];
  };
  const auto applyLights = g_SceneMeshLinks.m_pfnApplyLights;
  g_SceneMeshLinks.m_pfnApplyLights = [](SceneObject_c* object) { g_Lit.push_back(object); };
  g_Lit.clear();

  // g_Lit is not cleared between here and the opaque callback, so the count checked there also
  // shows that neither DrawArray call applied lights itself.
  meshClass->DrawArray(1, nullptr, objects.data(), n);
  EXPECT_EQ(FxMeshDeferredCount(), 0);
  EXPECT_EQ(heldBy(0), 0);
  meshClass->DrawArray(2, nullptr, objects.data(), n);
  // Deferred: 0 and 2..512; the hidden 1 and the 513th, past the cap, are not.
  EXPECT_EQ(FxMeshDeferredCount(), kFxDeferredMeshes);
  struct Held {
    int mesh, references;
  };
  // The first mesh, the hidden one, a blended one, the last that fits and the one past the cap.
  const Held held[] = {{0, 1}, {1, 0}, {2, 1}, {512, 1}, {513, 0}};
  for (const Held& h : held) EXPECT_EQ(heldBy(h.mesh), h.references) << h.mesh;

  FxMeshDrawDeferred(false);
  // 512 deferred less the two with an alpha below 1, so 510.
  EXPECT_EQ(g_Lit.size(), static_cast<size_t>(kFxDeferredMeshes - 2)) << "the opaque ones";
  EXPECT_EQ(std::count(g_Lit.begin(), g_Lit.end(), meshes[2]), 0);
  // An alpha of 0.999 already counts as blended: there is no tolerance below full opacity.
  EXPECT_EQ(std::count(g_Lit.begin(), g_Lit.end(), meshes[3]), 0);
  EXPECT_EQ(std::count(g_Lit.begin(), g_Lit.end(), meshes[1]), 0);
  EXPECT_EQ(FxMeshDeferredCount(), kFxDeferredMeshes) << "kept for the blended callback";
  EXPECT_EQ(heldBy(0), 1);
  g_Lit.clear();
  // Has to come after the opaque callback, since it empties the list. The blended meshes are drawn
  // in the order they were deferred.
  FxMeshDrawDeferred(true);
  EXPECT_EQ(g_Lit, (std::vector<SceneObject_c*>{meshes[2], meshes[3]}));
  EXPECT_EQ(FxMeshDeferredCount(), 0);
  // The 510 opaque meshes are let go here too, although this callback did not draw them.
  for (const Held& h : held) EXPECT_EQ(heldBy(h.mesh), 0) << h.mesh;

  // Put back because the link is shared by the whole program.
  g_SceneMeshLinks.m_pfnApplyLights = applyLights;
  for (SceneAnimMesh_c* mesh : meshes) mesh->Release();
}

}  // namespace
