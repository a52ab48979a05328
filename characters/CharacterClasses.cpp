// CharacterClasses.cpp -- the character factory and walking.
#include "characters/CharacterClasses.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/MapInfoTable.h"
#include "scene/MeshInstance.h"
#include "scene/Pers.h"
#include "net/GameClient.h"

namespace {
// The default test: it appends ".per" to the tech name and asks the file system, so "wolf" is
// looked up as "wolf.per".
bool DefinitionFileExists(const char* techName) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s.per", techName);
  return FileExists(name);
}

// Never null: it starts at the default and SetCharacterDefinitionTest puts the default back for
// null, so CreateCharacter calls it unchecked.
CharacterDefinitionTest_t g_pfnDefinitionExists = DefinitionFileExists;

// The map whose level script, or a visit of the main hero to it, makes "tel" the later "tel2".
constexpr char kTelLaterMap[] = "loc04heightmap.ls";

// Without the main hero in the party the answer is false, even when the current map is the later
// one.
bool TelIsLater() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  if (!hero) return false;
  const char* map = g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : nullptr;
  char script[96];
  std::snprintf(script, sizeof(script), "%s.ls", map ? map : "");
  // The hook's map name gets ".ls" before the comparison, so "loc04heightmap" matches. A missing
  // hook or null name falls through to the visited maps.
  if (map && std::strcmp(script, kTelLaterMap) == 0) return true;
  // A map the table does not list was never visited.
  const MapInfo_t* info = FindMapInfo(kTelLaterMap);
  if (!info || info->m_iIndex < 0 || info->m_iIndex >= hero->m_SeenMaps.GetSize()) return false;
  return hero->m_SeenMaps.Get(info->m_iIndex);
}

// Packs four characters into one word, the first in the highest byte: "walk" becomes 0x77616C6B.
// The array type accepts only literals of exactly four characters, hence the padding spaces in
// "run " and "no  ". The casts through uint8_t keep a negative char from spreading its sign over
// the higher bytes.
uint32_t Code(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

uint32_t AnimCapsOf(TesselAnimStorage_c* storage) {
  uint32_t caps = 0;
  if (storage->Has(Code("walk"))) caps |= NPC_ANIM_CAN_WALK;
  if (storage->Has(Code("run "))) caps |= NPC_ANIM_CAN_RUN;
  // The move and gesture bits are derived from the ones set before them, so these tests must
  // follow the lookups they sum up.
  if (caps & (NPC_ANIM_CAN_WALK | NPC_ANIM_CAN_RUN)) caps |= NPC_ANIM_CAN_MOVE;
  if (storage->Has(Code("talk"))) caps |= NPC_ANIM_CAN_TALK;
  if (storage->Has(Code("yes "))) caps |= NPC_ANIM_CAN_YES;
  if (storage->Has(Code("no  "))) caps |= NPC_ANIM_CAN_NO;
  if (storage->Has(Code("duno"))) caps |= NPC_ANIM_CAN_DUNNO;
  if (caps & (NPC_ANIM_CAN_TALK | NPC_ANIM_CAN_YES | NPC_ANIM_CAN_NO | NPC_ANIM_CAN_DUNNO))
    caps |= NPC_ANIM_CAN_GESTURE;
  return caps;
}
}  // namespace

void SetCharacterDefinitionTest(CharacterDefinitionTest_t test) {
  g_pfnDefinitionExists = test ? test : DefinitionFileExists;
}

String_T<64> CharacterPersName(const char* name) {
  String_T<64> pers(name ? name : "");
  // The name is compared first, so the party and map lookups run only for "tel".
  if (std::strcmp(pers.Get(), "tel") == 0 && TelIsLater()) pers = "tel2";
  return pers;
}

void CharacterSetupFromPers(Pers_c* pers, NPC_c* character) {
  if (!pers || !character) return;
  PersPhysic_t* physic = pers->GetPhysic();
  character->InitAnimations(pers->GetAnimStorage(), physic->WalkFactor(), physic->RunFactor(),
                            physic->RotationFactor());
  character->SetPers(pers);
  float scale = physic->m_fScale;
  // Only non-players vary in size, by up to 5 % either way.
  if (!character->m_bPlayer)
    scale += RandomLcgFloatRange(g_CharacterRandom.State(), -0.05f * scale, 0.05f * scale);
  character->ScaleTo(scale, 0.0);
  character->m_AnimCaps = AnimCapsOf(pers->GetAnimStorage());
  // The collision radius is the pers's, shared by every character of it.
  int count = 0;
  const BoundingSphere_t* spheres = character->GetCollisionSpheres(&count);
  float radius = 0.0f;
  for (int i = 0; i < count; ++i) radius = std::max(radius, spheres[i].radius);
  // Spheres of 0.4, 0.9 and 0.6 give 0.9; a body without spheres takes the body width. Each setup
  // writes the shared value again.
  physic->m_fCollisionRadius = count > 0 ? radius : physic->m_fBodyWidth;
  character->OnTransformChanged();
}

void NPC_Walker_c::SetRunning(bool running) {
  m_bRunning = running ? 1 : 0;
  m_iAnimationState = running ? NPC_ANIMATION_RUN : NPC_ANIMATION_WALK;
}

NPC_c* CreateCharacter(const char* techName, const char* customName, int32_t characterClass, float setupValue,
                       bool setupFlag) {
  if (!techName) return nullptr;
  const String_T<64> name(techName);
  // Only the pers lookup uses the mapped name. A "tel" that loads the pers "tel2" is still
  // constructed, and given its role-playing data, as "tel".
  const String_T<64> persName = CharacterPersName(name.Get());
  // A pers loaded once stays loaded (the lock is the definitions' own) until the character
  // definitions are unloaded; the characters name it.
  Pers_c* pers = PersFind(persName.Get());
  // The lock is taken only when the pers is not found loaded, so further characters of the same
  // pers add none.
  if (!pers) pers = PersLock(persName.Get());
  MeshInstance_c* body = pers ? MeshInstanceCreate(pers->GetBodyMesh(), 0) : nullptr;
  if (!body) {
    pers = nullptr;
    // The message tests' characters, whose definitions the test accepts, stand without a body.
    if (g_pfnDefinitionExists == DefinitionFileExists || !g_pfnDefinitionExists(name.Get())) return nullptr;
  }
  const bool player = characterClass == 8 || characterClass == 9;
  NPC_c* character = player ? static_cast<NPC_c*>(new Player_c(0xFFFFFFFFu, name.Get(), body))
                            : new NPC_Walker_c(0xFFFFFFFFu, name.Get(), body);
  // Must be set before CharacterSetupFromPers, which reads it to decide whether the size varies.
  character->m_bPlayer = player ? 1 : 0;
  character->SetInstanceSetting(player ? 14 : 2);
  character->m_szCustomName = customName ? customName : "";
  character->m_fSetupValue = setupValue;
  character->m_bSetupFlag = setupFlag ? 1 : 0;
  if (pers) CharacterSetupFromPers(pers, character);
  if (!character->m_pRpgData && g_CharacterLinks.m_pfnCreateRpgData)
    character->m_pRpgData = g_CharacterLinks.m_pfnCreateRpgData();
  if (CharacterRpgData_i* data = character->m_pRpgData) {
    data->SetupInfo(name.Get(), customName ? customName : "", 0.0f, setupValue, setupFlag, 0.0f);
    // Without a record the knockback flag keeps the value it had.
    if (data->HasRecord()) character->m_bNoKnockback = data->RecordHasNoKnockback() ? 1 : 0;
  }
  // Comes last, so that the hook finds the pers setup and the role-playing data in place.
  character->OnCreated();
  return character;
}
