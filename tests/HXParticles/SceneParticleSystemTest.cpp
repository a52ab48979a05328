// SceneParticleSystemTest.cpp -- particle objects: creation, bounds, running with the view or
// enabled, clear-on-stop, their stored form and a level world stream holding them.
#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWorld.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "tests/HXParticles/ParticleTestSupport.h"
#include "tools/ParticleFiles.h"
#include "tools/WorldFixtures.h"

namespace {

using test::ParticleTest;

// Adds the particle object class and a one-effect file to the particle fixture. The effect puff
// spawns at y = 2 with no spread, so counts and bounds can be foretold exactly.
class SceneParticleSystemTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // The null name makes the class take its own, "particles", which TearDown looks it up by.
    new SceneObjectClass_ParticleSystem_c(nullptr, 20, &g_SceneObjectClasses);
    ASSERT_TRUE(
        ParticleCompileScript("particle_effect_declare puff\nparticle_effect puff\n"
                              "particle_emissionrate 1\nparticle_spawn_boxposition 0 2 0 0 0 0",
                              m_sRoot + "/puff.prt"));
    // Drops the effects loaded so far; after the rescan the tests can create objects from the new
    // file by its bare name.
    ParticleEffectFreeAll();
    Rescan();
  }
  void TearDown() override {
    // The class goes before the base fixture is taken down. No pointer to it was kept, so it is
    // found by name.
    delete g_SceneObjectClasses.GetClass("particles");
    ParticleTest::TearDown();
  }
  // A pure translation, which Direct3D matrices keep in the fourth row.
  static D3DXMATRIX At(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._41 = x, m._42 = y, m._43 = z;
    return m;
  }
};

TEST_F(SceneParticleSystemTest, CreationAndBounds) {
  EXPECT_EQ(SceneParticleSystemCreate("missing.prt"), nullptr);
  SceneParticleSystem_c* object = SceneParticleSystemCreate("puff.prt");
  ASSERT_NE(object, nullptr);
  EXPECT_STREQ(object->GetClass()->GetName(), "particles");
  // Masked, so that the class may carry other flags besides these.
  EXPECT_EQ(object->GetClass()->m_uFlags & 0x50B, 0x50Bu);
  Emitter_t* system = object->GetSystem();
  // Effects are filed under the file name and the effect name run together: "puff.prt" and "puff".
  EXPECT_EQ(system->m_pEffect, ParticleEffectFind("puff.prtpuff"));
  // A new object does not emit until it is enabled or comes into view.
  EXPECT_TRUE(system->m_uFlags & PSYS_STOPPED);
  EXPECT_EQ(system->m_uDrawMask, 2u);
  // The box pointer leads into the object itself, so it has to be set anew for each object, also
  // after loading.
  EXPECT_EQ(object->m_pBox, &object->m_Bounds);
  EXPECT_EQ(object->m_Bounds.min.x, -1.0f) << "the file's bounds until the first refresh";

  // No particles yet: a zero box at the object's place.
  object->SetTransform(At(5, 0, -3));
  EXPECT_EQ(object->m_Bounds.min.x, 5.0f);
  EXPECT_EQ(object->m_Bounds.max.x, 5.0f);
  EXPECT_EQ(object->m_Bounds.max.z, -3.0f);
  EXPECT_EQ(system->m_World._41, 5.0f);

  object->SetEnabled(true);
  EXPECT_FALSE(system->m_uFlags & PSYS_STOPPED);
  Step();
  // Asked for by hand, as the particle was born after the last move. It sits 2 above the object
  // and its size adds 1, hence 3.
  object->RefreshBounds();
  EXPECT_FLOAT_EQ(object->m_Bounds.max.y, 3.0f) << "the particle at y = 2 with its size";
  object->Release();
}

TEST_F(SceneParticleSystemTest, RunsWhileInViewOrEnabled) {
  SceneParticleSystem_c* object = SceneParticleSystemCreate("puff.prt");
  Emitter_t* system = object->GetSystem();
  // The test sets the view flag and calls SetVisible() together each time; the call is what starts
  // or stops the emitter.
  object->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  object->SetVisible(true);
  EXPECT_FALSE(system->m_uFlags & PSYS_STOPPED);
  Step();
  EXPECT_EQ(system->m_iLiveCount, 1);
  // Out of view: stopped and, with clear-on-stop, emptied.
  object->m_uFlags &= ~SCENE_OBJECT_NOTIFY_NOW;
  object->SetVisible(false);
  EXPECT_TRUE(system->m_uFlags & PSYS_STOPPED);
  // Emptied by the default setting, as the test has not touched m_bClearOnStop yet.
  EXPECT_EQ(system->m_iLiveCount, 0);
  // Without clear-on-stop the particles stay.
  object->m_bClearOnStop = 0;
  object->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  object->SetVisible(true);
  Step();
  object->m_uFlags &= ~SCENE_OBJECT_NOTIFY_NOW;
  object->SetVisible(false);
  // The list was emptied before, so this one is the particle born in the step just above.
  EXPECT_EQ(system->m_iLiveCount, 1);
  // Enabled, it keeps running out of view; hidden, it is paused.
  object->SetEnabled(true);
  // The view flag is still clear from before, so only the enabled switch can keep the emitter
  // running.
  object->SetVisible(false);
  EXPECT_FALSE(system->m_uFlags & PSYS_STOPPED);
  object->m_uFlags |= SCENE_OBJECT_HIDDEN;
  // Called again so that the hidden flag is taken into account; it outranks the enabled switch.
  object->SetVisible(false);
  EXPECT_TRUE(system->m_uFlags & PSYS_STOPPED);
  object->Release();
}

TEST_F(SceneParticleSystemTest, StoredFormReadsBackAndClearsTheParticles) {
  SceneParticleSystem_c* object = SceneParticleSystemCreate("puff.prt");
  object->SetTransform(At(1, 2, 3));
  // This switch, the scale and the culling flag all get values a new object does not have, so a
  // field lost on the way would show.
  object->m_bClearOnStop = 0;
  ParticleSystemSetScale(object->GetSystem(), 2.5f);
  object->GetSystem()->m_uFlags |= PSYS_NEVER_CULLED;
  object->SetEnabled(true);
  // Gives the original a live particle, without which the count of 0 after reading would prove
  // nothing.
  Step();
  const std::string path = m_sRoot + "/object.bin";
  {
    Writeable_c stream(path.c_str(), 0x00010000);
    ASSERT_TRUE(stream.Open());
    // The registry goes first and the object second, and the reader has to follow the same order.
    SerializerTransferRegistry(stream, false);
    // The transfer takes the pointer by reference, since reading fills it in, so it needs a
    // variable of the base type.
    SceneObject_c* stored = object;
    SerializerTransferObject(stream, stored);
    ASSERT_TRUE(stream.Close());
  }
  // object.bin was written and closed just now; the rescan lets FileOpen find it by its bare name.
  Rescan();
  SceneParticleSystem_c* read = nullptr;
  {
    // The serializer keeps its state outside the stream, so it is reset before reading, to forget
    // the writing, and again afterwards.
    SerializerReset();
    Readable_c stream(FileOpen("object.bin"), 0x00010000);
    ASSERT_TRUE(stream.Open());
    SerializerTransferRegistry(stream, false);
    SceneObject_c* loaded = nullptr;
    SerializerTransferObject(stream, loaded);
    EXPECT_FALSE(stream.HasError());
    read = static_cast<SceneParticleSystem_c*>(loaded);
    SerializerReset();
  }
  ASSERT_NE(read, nullptr);
  // The same record, not merely an equal one: both objects share the one loaded file.
  EXPECT_EQ(read->GetRecord(), object->GetRecord());
  EXPECT_EQ(read->m_bClearOnStop, 0);
  EXPECT_EQ(read->GetSystem()->m_fScale, 2.5f);
  EXPECT_TRUE(read->GetSystem()->m_uFlags & PSYS_NEVER_CULLED);
  EXPECT_EQ(read->GetTransform()._42, 2.0f);
  EXPECT_EQ(read->GetSystem()->m_iLiveCount, 0);
  read->Release();
  object->Release();
}

// A particle object of a level world goes out with the world and comes back in its class list,
// filed again, with its file, place, box and switches, its particles cleared.
TEST_F(SceneParticleSystemTest, ObjectsGoThroughALevelWorldStream) {
  WorldFixtureRegisterClasses();
  TesselWorld_c* world = WorldFixtureBuild(WorldFixtureSpec_t{});
  SceneParticleSystem_c* object = SceneParticleSystemCreate("puff.prt");
  ASSERT_NE(object, nullptr);
  // The world takes over the reference from creation, so the test does not release the object
  // itself.
  world->AddObject(object);
  object->SetTransform(At(20, 1000, 30));
  // Files the object again after the move, so that its place in the world matches its new
  // position.
  world->UpdateObject(object);
  object->m_bClearOnStop = 0;
  object->SetEnabled(true);
  Step();
  // Makes sure there is something to clear, or the zero after reading would say nothing.
  ASSERT_GT(object->GetSystem()->m_iLiveCount, 0);
  const std::string path = m_sRoot + "/world.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, world));
  // The original is gone before the file is read, so nothing found below can come from it.
  world->Release();

  TesselWorld_c* read = WorldFixtureRead(path);
  ASSERT_NE(read, nullptr);
  // Class lists are indexed by the class's own index, looked up by name here.
  const int index = g_SceneObjectClasses.GetClass("particles")->m_iIndex;
  ASSERT_NE(read->m_apClassLists[index], nullptr);
  EXPECT_EQ(read->m_apClassLists[index]->m_pNext, nullptr) << "one object";
  // The list holds links inside the objects, so the object has to be worked out from its link.
  auto* back = static_cast<SceneParticleSystem_c*>(SceneObjectFromClassLink(read->m_apClassLists[index]));
  EXPECT_STREQ(back->GetRecord()->m_szName, "puff.prt");
  // A stored address would be of no use in a new object; the pointer must lead to this object's
  // own bounds.
  EXPECT_EQ(back->m_pBox, &back->m_Bounds);
  EXPECT_EQ(back->GetTransform()._43, 30.0f);
  EXPECT_EQ(back->m_Position, D3DXVECTOR4(20, 1000, 30, 1));
  EXPECT_EQ(back->m_bClearOnStop, 0);
  // Having tile entries means that reading has filed the object in the world again, not just
  // listed it by class.
  EXPECT_NE(back->m_pTileEntries, nullptr);
  EXPECT_EQ(back->GetSystem()->m_iLiveCount, 0);
  // No particles yet: the refresh after reading gives a zero box at the object's place.
  EXPECT_EQ(back->m_Bounds.min, D3DXVECTOR4(20, 1000, 30, 1));
  EXPECT_EQ(back->m_Bounds.max, D3DXVECTOR4(20, 1000, 30, 1));
  // Cleared before the release, so that the current world cannot be left pointing to a freed one.
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
}

}  // namespace
