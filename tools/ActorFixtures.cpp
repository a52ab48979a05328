// ActorFixtures.cpp -- the stored-actor fixtures and their character kind.
#include "tools/ActorFixtures.h"

#include <filesystem>

#include "core/Serializer.h"
#include "scene/ModuleScene.h"
#include "scene/PackedAnimationKeys.h"
#include "scene/RawAnimation.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneSound.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselAnimatedActor.h"
#include "tools/AnimationFiles.h"

namespace {

// Builds three stored actors and writes each to its own stream file. Walks made in memory become
// animations, these fill a named-state storage, and the two animated actors are set up from that
// storage. The classes and the attachment pool are set up before an actor is made, and each actor
// is released once its file has been tried. Two of the actors are stepped part way through their
// movements, so the files hold unfinished transitions as well as a fresh state.
Animation_c* MemoryWalk(int frames) {
  RawAnimationData_c* raw = AnimationFilesMakeRaw(AnimationFilesFigureWalk(frames), nullptr);
  Animation_c* animation = raw->CreateAnimation();
  raw->Release();
  return animation;
}

bool WriteObject(const std::string& path, SceneObject_c* object) {
  Writeable_c out(path.c_str(), kActorFixtureVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  SerializerTransferObject(out, object);
  return out.Close();
}

}  // namespace

bool ActorFixturesStart() {
  static bool s_started = false;
  if (s_started) return true;
  AnimInitializeUnpacker();
  SceneAttachPoolCreate();
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  // A class the process has already registered is kept; otherwise the new one takes the registry's
  // next index.
  if (!registry->FindClass("sound")) new SceneObjectClass_Sound_c(registry->NextIndex(), registry);
  if (!registry->FindClass("actor")) new TesselObjectClass_Actor_c(registry->NextIndex(), registry);
  s_started = true;
  return true;
}

// Clearing first makes the result the same when a used storage is passed in.
void ActorFixturesStorage(TesselAnimStorage_c* storage) {
  storage->Clear();
  const uint32_t walk = AnimCode("walk"), wave = AnimCode("wave"), idle = AnimCode("idle");
  storage->Declare(walk)->SetFlag(ANIM_STATE_LOOPING, true);
  storage->AddSingle(walk, MemoryWalk(40), 2, 0, 5, 40, -1, -1, 9);
  storage->AddSingle(walk, MemoryWalk(40), 1, AnimCode("left"), 5, 40, 10, 30, 2);
  TesselAnimState_c* waving = storage->Declare(wave);
  waving->SetFlag(ANIM_STATE_FADE_IN, true);
  waving->SetFlag(ANIM_STATE_FADE_OUT, true);
  // Matches the last argument with which the walker plays "wave"; "walk" is played with 0 there.
  waving->m_uHalf = 1;
  storage->AddSingle(wave, MemoryWalk(10), 1, 0, 0, 10, -1, -1, 9);
  storage->AddSingle(idle, MemoryWalk(10), 1, 0, 0, 10, -1, -1, 9);
  storage->Normalize();
}

// Results are gathered with &=, so one failed file doesn't stop the later ones from being written.
bool WriteActorFixtures(const std::string& folder) {
  if (!ActorFixturesStart()) return false;
  std::filesystem::create_directories(folder);
  TesselAnimStorage_c storage;
  ActorFixturesStorage(&storage);
  bool ok = true;

  auto* actor = new TesselActor_c(nullptr, nullptr);
  actor->SetPosition(D3DXVECTOR4(4, 1, -2, 1));
  actor->TurnAllTo(D3DXVECTOR4(1, 0, 1, 1), D3DXVECTOR4(0.2f, 1, 0, 1), 0.8);
  actor->ScaleTo(1.5f, 2.0);
  // 0.3 is short of both the 0.8 given to the turn and the 2.0 given to the growth, so both are
  // stored under way.
  actor->Update(0.3);
  ok &= WriteObject(folder + "/actor.bin", actor);
  actor->Release();

  auto* walker = new TesselAnimatedActor_c(nullptr, nullptr);
  walker->InitAnimations(&storage, 1.25f, 1, 1);
  walker->PlayAnimState(AnimCode("walk"), AnimCode("left"), 0);
  walker->PlayAnimState(AnimCode("wave"), 0, 1);
  walker->SetSpeedFactor(1.5f);
  walker->TurnSecondaryTo(D3DXVECTOR4(0, 0, -1, 1), 1.0);
  walker->Update(0.4);
  walker->StopAnimState(AnimCode("wave"));
  // The steps add up to 0.45 of the 1.0 given to the secondary turn, and "wave" was stopped just
  // 0.05 before the write.
  walker->Update(0.05);
  ok &= WriteObject(folder + "/walker.bin", walker);
  walker->Release();

  auto* fresh = new TesselAnimatedActor_c(nullptr, nullptr);
  fresh->InitAnimations(&storage, 1, 1, 1);
  ok &= WriteObject(folder + "/fresh.bin", fresh);
  fresh->Release();
  return ok;
}
