// BuildCharacters.cpp -- the queue of characters a level asks for and their creation once every
// effect has run.
#include "level/BuildCharacters.h"

#include <cmath>
#include <cstdio>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/KeptCharacters.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/NamedRandomGenerators.h"
#include "core/PointerArray.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/BuildCommands.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "net/ClientReplicate.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgVocabulary.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"

namespace {

GrowArray_T<BuildCharacterRecord_t, 16> g_Pending;

constexpr float kDegreesToRadians = 0.017453292f;

// Whether an attack sphere of the character's mesh, moved to stand at the point, overlaps
// something the character may not stand in.
bool SpheresOverlapAt(NPC_c* character, const D3DXVECTOR4& point) {
  MeshInstance_c* instance = character->GetBody();
  if (!instance || !g_pCurrentColWorld) return false;
  int count = 0;
  const BoundingSphere_t* spheres = instance->GetAttackSpheres(&count);
  if (!spheres) return false;
  const D3DXVECTOR4 at = character->GetScenePosition();
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = 0xFFFFFFFFu;
  filter.partsFromMesh = 0;
  for (int i = 0; i < count; ++i) {
    BoundingSphere_t moved = spheres[i];
    moved.centre.x += point.x - at.x;
    moved.centre.y += point.y - at.y;
    moved.centre.z += point.z - at.z;
    if (ColWorld_c::OverlapSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), nullptr, &filter, &moved)) return true;
  }
  return false;
}

void TurnAtOnce(NPC_c* character, float x, float z) {
  const float length = std::sqrt(x * x + z * z);
  if (!(length > 1e-6f)) return;
  character->TurnAllTo(D3DXVECTOR4(x / length, 0.0f, z / length, 0.0f), D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f),
                       0.0);
}

// A level record: a free spot near its point (the map's middle, a little raised, when there is
// none), facing its angle with a spread drawn from the gameplay generator.
void PlaceLevelRecord(NPC_c* character, const BuildCharacterRecord_t& record) {
  D3DXVECTOR4 spot;
  if (!FindCharacterRandomPos(character, record.m_afSearch[0], record.m_afSearch[1], 0.0f, 0.0f, kAnyHeight,
                              &spot)) {
    spot = LandGetCentreHeight();
    spot.y += 2.0f;
  }
  const float spread = record.m_fYawSpread;
  const float degrees =
      LandAngleNormalize(record.m_fYaw + RandomLcgFloatRange(g_LandRpgRandom.State(), -spread, spread));
  TurnAtOnce(character, std::cos(degrees * kDegreesToRadians), std::sin(degrees * kDegreesToRadians));
  character->PlaceAt(D3DXVECTOR4(spot.x, spot.y, spot.z, 1.0f));
}

// A building record: its place in the building, unless the building asks the character to settle
// or the character would stand in something there; then a free spot near it, when there is one.
void PlaceBuildingRecord(NPC_c* character, const BuildCharacterRecord_t& record) {
  D3DXVECTOR4 point;
  D3DXVec4Transform(&point, &record.m_vLocal, &record.m_Matrix);
  if (point.w != 0.0f && point.w != 1.0f)
    point = D3DXVECTOR4(point.x / point.w, point.y / point.w, point.z / point.w, 1.0f);
  point.w = 1.0f;
  const bool blocked = record.m_bSettle || SpheresOverlapAt(character, point);
  D3DXVECTOR4 spot;
  if (blocked && FindCharacterRandomPos(character, point.x, point.z, 0.0f, 0.0f, kAnyHeight, &spot)) {
    character->PlaceAt(D3DXVECTOR4(spot.x, spot.y, spot.z, 1.0f));
  } else {
    const float x = std::cos(record.m_fYaw), z = std::sin(record.m_fYaw);
    const D3DXMATRIX& m = record.m_Matrix;
    TurnAtOnce(character, x * m._11 + z * m._31, x * m._13 + z * m._33);
    character->PlaceAt(point);
  }
  if (record.m_bShadow)
    character->m_uFlags |= 0x40u;
  else
    character->m_uFlags &= ~0x40u;
  character->m_pBuilding = record.m_pLink;
}

void Instantiate(const BuildCharacterRecord_t& record) {
  const RpgCharacterRecord_t* rules = CharacterTableFind(record.m_szName.Get());
  NPC_c* character = CreateCharacter(record.m_szName.Get(), record.m_szSpecialName.Get(),
                                     rules ? rules->m_iClass : 0, 3.4028235e38f, true);
  // Without a character there is nothing to place or number: the record is skipped, and no id
  // is taken for it.
  if (!character) {
    Warning("Landscape error: can't create character '%s' [LandBuildingContentsInstantiate]",
            record.m_szName.Get());
    return;
  }
  ClientCharactersKeep(character);
  if (record.m_bBuilding)
    PlaceBuildingRecord(character, record);
  else
    PlaceLevelRecord(character, record);
  character->SettleOnGround();
  character->EnterWorld();
  if (rules && rules->m_iClass == RPG_CLASS_TRADER) character->AttachEffect("TRADER_FX");
  character->FadeBetween(0.0f, 1.0f, 1.0f);
  // The id is the table's next; a slot another object holds keeps that object.
  const uint32_t id = ObjectIdNext(OBJECT_IDS_CHARACTERS);
  if (!IdTableAddCharacter(character, id))
    Warning("Landscape error: character id %u of '%s' is taken [LandBuildingContentsInstantiate]", id,
            record.m_szName.Get());
  character->m_Home = character->GetScenePosition();
  NetMsgCharacterCreateMap_t message = {};
  message.m_uId = NET_MSG_CHARACTER_CREATE_MAP;
  message.m_iCharacter = static_cast<int32_t>(id);
  message.m_iRecord = RpgCharacterRecordFind(record.m_szName.Get());
  message.m_iAppearance = -1;
  String_T<256> items(record.m_szString.Get());
  std::snprintf(message.m_szItems, sizeof(message.m_szItems), "%s", items.Get());
  BuildSend(&message);
  character->ResetMotionState();
  if (g_pGameClient) {
    ClientReplicateChar_c replicate(true);
    replicate.AddCharacter(character);
    g_pGameClient->SendReplicate(&replicate);
  }
}

}  // namespace

void BuildCharacterRecordInit(BuildCharacterRecord_t* record) {
  *record = BuildCharacterRecord_t{};
  D3DXMatrixIdentity(&record->m_Matrix);
}

int32_t BuildCharacterListPush(const BuildCharacterRecord_t& record) { return g_Pending.Push(record); }

int32_t BuildCharacterListCount() { return g_Pending.Count(); }

const BuildCharacterRecord_t* BuildCharacterListAt(int32_t index) {
  return index >= 0 && index < g_Pending.Count() ? &g_Pending[index] : nullptr;
}

void BuildCharacterListFree() { g_Pending.Free(); }

void LandBuildingContentsInstantiate() {
  // A character's creation may run code that queues more: the queue is walked by index.
  for (int32_t i = 0; i < g_Pending.Count(); ++i) {
    const BuildCharacterRecord_t record = g_Pending[i];
    Instantiate(record);
  }
  g_Pending.Free();
}
