// CharacterFixtures.cpp -- the stored-character fixtures.
#include "tools/CharacterFixtures.h"

#include <filesystem>
#include <initializer_list>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "game/DemoMullogSteps.h"
#include "objects/hxEventsCharacters.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "scene/SceneLight.h"
#include "tools/ActorFixtures.h"

// Builds characters in memory and stores each one in a stream file of its own through the object
// serializer. CharacterFixturesStart prepares the object classes, the factory for role-playing
// data and the character table, and both public writers call it first and give up when it fails.
// CharacterFixturesMake returns a character with many of its values set, CharacterFixturesWrite
// stores one character, and the writers release their reference once a file has been tried.
// WriteCharacterFixtures goes on after a failed file and reports it at the end, while
// WriteDemoMullog stops at a missing body.
bool CharacterFixturesStart() {
  if (!ActorFixturesStart()) return false;
  // A stored mesh part may carry its own light.
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  // The lookup lets the start run again without registering "light" a second time; the new class
  // takes the next index of the registry.
  if (!registry->FindClass("light")) new SceneObjectClass_Light_c(registry->NextIndex(), registry);
  g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
  // A stored character's role-playing data names its record, or stands on "default".
  return CharacterFixturesTableLoad();
}

bool CharacterFixturesTableLoad() {
  static const char kTable[] = "@head;Class;Level\nvillager;CIVIL;3\ndefault;CIVIL;1\n";
  // The size leaves out the terminating zero of the literal, so the parser gets the text bytes
  // alone.
  return RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1);
}

NPC_c* CharacterFixturesMake(uint32_t id, const char* name) {
  auto* character = new NPC_Walker_c(id, name);
  character->m_pRpgData = hxCharacterInfoCreate();
  // The cast is unchecked: the object made on the line before has to be an hxCharacterInfo_c.
  auto* rpg = static_cast<hxCharacterInfo_c*>(character->m_pRpgData);
  rpg->m_fLevel = 7.0f;
  rpg->m_fHealth = 42.5f;
  rpg->m_iAlignment = 1;
  rpg->m_fVoiceCooldown = 12.0f;
  character->SetPosition(D3DXVECTOR4(12.0f, 3.0f, -4.0f, 1.0f));
  character->m_bHitReaction = 1;
  character->m_bKnockDown = 1;
  character->m_aBlockCounters[NPC_BLOCK_CAST] = 2;
  character->m_aBlockCounters[NPC_BLOCK_TURN] = 1;
  character->m_bMoving = 1;
  character->m_iTurnPriority = 3;
  character->m_bTurnRequested = 1;
  character->PlayAnimation(AnimCode("talk"), true, false, 0.25f);
  // Written after PlayAnimation so that nothing the call does can replace it: "talk" is the
  // animation asked for, "wave" the one marked as playing.
  character->m_iAnimPlaying = AnimCode("wave");
  character->m_fSpeedMultiplier = 0.75f;
  character->m_AnimCaps = NPC_ANIM_CAN_WALK | NPC_ANIM_CAN_MOVE;
  character->m_bSavedFlag = 1;
  character->m_dReplicationTimer = 2.5;
  character->AddSpell(2, 5);
  character->SetSpell(2, 5, true);
  character->OnSummonAdded();
  character->OnSummonAdded();
  // The caller owns the character and has to give it up with Release.
  return character;
}

bool CharacterFixturesWrite(const std::string& path, NPC_c* character) {
  Writeable_c out(path.c_str(), kCharacterFixtureVersion);
  if (!out.Open()) return false;
  // The registry goes ahead of the character, and a reader has to take the two in the same order.
  SerializerTransferRegistry(out, false);
  SerializerTransferObject(out, character);
  // The result of closing is the result of the function, so a failure that shows up only at the
  // close is still reported.
  return out.Close();
}

bool WriteCharacterFixtures(const std::string& folder) {
  if (!CharacterFixturesStart()) return false;
  std::filesystem::create_directories(folder);
  bool ok = true;
  NPC_c* busy = CharacterFixturesMake(5, "villager");
  // Unlike &&, the &= always evaluates its right side, so each file is tried even when an earlier
  // one failed.
  ok &= CharacterFixturesWrite(folder + "/busy.bin", busy);
  busy->Release();
  auto* fresh = new NPC_Walker_c(6, "villager");
  ok &= CharacterFixturesWrite(folder + "/fresh.bin", fresh);
  fresh->Release();
  // A walker held with a hit while it talks, a hold under it and its previous states set.
  auto* held = static_cast<NPC_Walker_c*>(CharacterFixturesMake(8, "villager"));
  // The order of the two calls matters: idle with attack comes first so that it is the state
  // behind hold with talk.
  held->SetAnimState(WALKER_STATE_IDLE, WALKER_SUBSTATE_ATTACK);
  held->SetAnimState(WALKER_STATE_HOLD, WALKER_SUBSTATE_TALK);
  // The fields are set by hand after the state changes, which therefore cannot overwrite them.
  held->m_iHoldCount = 2;
  held->m_bHoldWithHit = 1;
  held->m_iIdleKind = WALKER_IDLE_RELAXED;
  held->m_dAlertTimer = 3.5;
  held->m_vTeleportTarget = D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f);
  ok &= CharacterFixturesWrite(folder + "/held.bin", held);
  held->Release();
  // A Mullog whose check is armed, and one that collapsed; a golem.
  for (bool armed : {true, false}) {
    NPC_c* mullog = CharacterFixturesMake(armed ? 9 : 10, "villager");
    // Nothing here deletes the events object: SetEvents hands it to the character. The first pass
    // writes id 9 as it is, the second disarms the events of id 10 before handing them over.
    auto* events = new hxEventsMullog_c();
    if (!armed) events->Disarm();
    mullog->SetEvents(events);
    ok &= CharacterFixturesWrite(folder + (armed ? "/mullog.bin" : "/mullog_collapsed.bin"), mullog);
    mullog->Release();
  }
  auto* golem = new NPC_Walker_c(11, "villager");
  golem->SetEvents(new hxEventsGolem_c());
  ok &= CharacterFixturesWrite(folder + "/golem.bin", golem);
  golem->Release();
  // Made directly and not through CharacterFixturesMake, so none of the preset values are there;
  // "statue" is also no key of the fixture table.
  auto* dead = new NPC_Walker_c(7, "statue");
  dead->ShowDeadAtOnce();
  ok &= CharacterFixturesWrite(folder + "/bare.bin", dead);
  dead->Release();
  return ok;
}

bool WriteDemoMullog(const std::string& mediaFolder) {
  // The media folder joins the search path only after a successful start, and before the mesh is
  // asked for, since "villager.msh" is named without a folder.
  if (!CharacterFixturesStart() || !FileAddSearchPath(mediaFolder.c_str(), true, false)) return false;
  // What a mesh needs to load: the material kinds' names, the vertex formats, the part table and
  // the instance pools.
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    if (const FXKindInfo_t* info = FXGetKindInfo(kind)) FXMaterialNameRegister(info->name, kind);
  vfmtInit();
  MeshPartTableLoad();
  if (!MeshInstancePoolsActive()) MeshInstancePoolsInit();
  MeshInstance_c* body = MeshInstanceCreate("villager.msh", 0);
  // No character exists yet at this point, so there is nothing to release.
  if (!body) return false;
  auto* mullog = new NPC_Walker_c(12, "mullog", body);
  mullog->SetEvents(new hxEventsMullog_c());
  // The result is kept in a variable so that the character is released whether or not the file was
  // written.
  const bool written = CharacterFixturesWrite(mediaFolder + "/" + kDemoMullogFile, mullog);
  mullog->Release();
  return written;
}
