// LandGameObjects.cpp -- the level script's gameplay objects: their arguments, their client parts
// and the creation requests that go to the game server.
#include "level/LandGameObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "characters/ObjectRandomPlace.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/BuildCharacters.h"
#include "level/BuildCommands.h"
#include "level/GameCamera.h"
#include "level/LandEffectArgs.h"
#include "level/LandRegion.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/PlaceTags.h"
#include "objects/hxContainer.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/CameraView.h"
#include "scene/Pers.h"

namespace {

// Turns level script arguments into gameplay objects in two steps. Setup copies the arguments into
// an effect, modifier functions may then change its fields, and Exec later builds the object from
// what is stored. Except for camera views, Exec adds the centre of the current region, so the same
// effect lands elsewhere when that region changes. Tags, items, zones and generators are sent as
// server messages, containers and cameras are added to the client world, and characters are
// queued. Random placement draws from shared generators, so the number and order of draws affect
// whatever draws next.
float CentreX() { return static_cast<float>(g_LandRegion.m_iCentreX); }
float CentreZ() { return static_cast<float>(g_LandRegion.m_iCentreZ); }

// A draw in [-spread, spread] from the generator.
float Spread(RandomGenerator_c& generator, float spread) {
  return RandomLcgFloatRange(generator.State(), -spread, spread);
}

// N is deduced from the destination array, so text that is too long is cut to N - 1 characters and
// still terminated. The text goes through "%s", so percent signs in script text are copied as they
// are, and null gives an empty string.
template <int N>
void CopyText(char (&out)[N], const char* text) {
  std::snprintf(out, N, "%s", text ? text : "");
}

void CopyVector(float (&out)[3], float x, float y, float z) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

}  // namespace

// Place tags ----------------------------------------------------------------------------------

void LandPlaceTag_c::Setup(const ConArgs_c& args) {
  m_szName = args.GetString(0);
  m_fX = args.GetFloat(1);
  m_fZ = args.GetFloat(2);
  m_fSpread = args.GetFloat(3);
}

void LandPlaceTag_c::Exec() {
  // x is drawn before z in separate statements, which fixes the order of the two draws. With the
  // centre at 200, an x argument of 10 and a spread of 4, x falls between 206 and 214.
  const float x = m_fX + CentreX() + Spread(g_LandRandom, m_fSpread);
  const float z = m_fZ + CentreZ() + Spread(g_LandRandom, m_fSpread);
  // The height is read at the drawn point, not at the centre, so the tag lies on the ground where
  // it ends up. The table entry and the message share this one point.
  const D3DXVECTOR4 point(x, LandGetHeight(x, z), z, 1.0f);
  PlaceTagAdd(m_szName.Get(), &g_PlaceTags, point);
  NetMsgPlaceTagCreate_t message = {};
  message.m_uId = NET_MSG_PLACE_TAG_CREATE;
  CopyVector(message.m_afPosition, point.x, point.y, point.z);
  CopyText(message.m_szName, m_szName.Get());
  BuildSend(&message);
}

// Items ---------------------------------------------------------------------------------------

void LandGameItem_c::Setup(const ConArgs_c& args) {
  m_fX = args.GetFloat(0);
  m_fZ = args.GetFloat(1);
  m_fSpread = args.GetFloat(2);
  m_afKept[0] = args.GetFloat(3);
  m_afKept[1] = args.GetFloat(4);
  m_iCount = args.GetInt(5);
  m_szItems = args.GetString(6);
}

void LandGameItem_c::Exec() {
  // Leaving before the draws means a static-only build does not advance g_LandRpgRandom here. The
  // landscape's own generator, g_LandRandom, is not used by items at all.
  if (g_LevelBuild.m_bStaticOnly) return;
  const float x = m_fX + CentreX() + Spread(g_LandRpgRandom, m_fSpread);
  const float z = m_fZ + CentreZ() + Spread(g_LandRpgRandom, m_fSpread);
  // A point outside is dropped, not moved to the edge, and its two draws are already spent. On a
  // map 512 wide, x must lie between 1 and 511.
  const auto width = static_cast<float>(g_LevelBuild.m_iWidth),
             height = static_cast<float>(g_LevelBuild.m_iHeight);
  // Only within the inner cells (a point that is no number is outside too).
  if (!(x >= 1.0f && x <= width - 1.0f && z >= 1.0f && z <= height - 1.0f)) return;
  NetMsgItemCreateMap_t message = {};
  message.m_uId = NET_MSG_ITEM_CREATE_MAP;
  message.m_iCreationValue = -1;
  // The item starts half a unit above the ground at its own point.
  CopyVector(message.m_afPosition, x, LandGetHeight(x, z) + 0.5f, z);
  CopyText(message.m_szItemText, m_szItems.Get());
  message.m_iValue = m_iCount;
  message.m_bFlag = 1;
  BuildSend(&message);
}

// Containers ----------------------------------------------------------------------------------

void LandGameContainer_c::Setup(const ConArgs_c& args) {
  m_iCountBase = args.GetInt(0);
  m_iCountSpread = args.GetInt(1);
  m_iKept = args.GetInt(2);
  m_bSameModel = args.GetBool(3);
  // Packs the usable names to the front: "crate", "none", "", "barrel", "none" gives "crate" and
  // "barrel" in slots 0 and 1. ModelCount and the draws in Exec depend on there being no gap.
  int32_t kept = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const char* name = args.GetString(4 + i);
    if (!name || !*name || std::strcmp(name, "none") == 0) continue;
    m_aszModels[kept++] = name;
  }
  // Clears the slots behind the packed names, so no older name can follow them and ModelCount
  // stops at the right place.
  for (int32_t i = kept; i < 5; ++i) m_aszModels[i] = "";
  m_szEvent = args.GetString(9);
}

// Counts up to the first empty slot, which is the full number only because Setup leaves no gaps.
// The bound is tested before the slot is read, so five names end the loop without reading a sixth.
int32_t LandGameContainer_c::ModelCount() const {
  int32_t count = 0;
  while (count < 5 && m_aszModels[count].Get()[0]) ++count;
  return count;
}

namespace {
// The container table's slots: no level asks for more containers of one command.
constexpr int64_t kMostContainers = 4096;

// A plain draw of the level generator below count (0 and no draw for none).
int32_t PlainDraw(int64_t count) {
  // Zero is also the answer when there is nothing to draw from, so a caller that uses it as an
  // index must check the slot itself.
  if (count <= 0) return 0;
  return static_cast<int32_t>(RandomLcgRange(g_LandRandom.State(), 0, static_cast<uint32_t>(count)));
}
}  // namespace

// There is no static-only test here, so the model, count and placement steps run in that mode too.
void LandGameContainer_c::Exec() {
  const int32_t models = ModelCount();
  int32_t pick = PlainDraw(models);
  // With no models the draw gives 0 and slot 0 is empty, so this test catches it. With models
  // present, each index below ModelCount names a filled slot.
  if (!m_aszModels[pick].Get()[0]) {
    InfoBox("Empty container generator found!");
    return;
  }
  // Held in 64 bits so that adding the spread to a large base cannot overflow. The spread's upper
  // end is excluded: base 5 and spread 3 draw 0 to 5, giving 2 to 7 containers. A count of zero or
  // less simply skips the loop.
  int64_t count = m_iCountBase;
  // A spread that is not positive draws nothing.
  if (m_iCountSpread > 0) count += PlainDraw(2 * int64_t(m_iCountSpread)) - int64_t(m_iCountSpread);
  if (count > kMostContainers) {
    Warning("Landscape warning: %lld containers asked of one command, %lld placed [LandGameContainer_c::Exec]",
            static_cast<long long>(count), static_cast<long long>(kMostContainers));
    // The limit is applied after the count is drawn, so it changes the number of loop passes but
    // not that draw.
    count = kMostContainers;
  }
  const float width = static_cast<float>(g_LevelBuild.m_iWidth), height = static_cast<float>(g_LevelBuild.m_iHeight);
  // std::clamp needs its lower bound not to exceed its upper one. The inner max keeps that true on
  // a map less than 2 cells wide, where width - 1 would fall below 1. On a map 512 wide the centre
  // is held within 1 to 511.
  const float x = std::clamp(CentreX(), 1.0f, std::max(1.0f, width - 1.0f));
  const float z = std::clamp(CentreZ(), 1.0f, std::max(1.0f, height - 1.0f));
  const auto halfX = static_cast<float>(g_LandRegion.m_iHalfX), halfZ = static_cast<float>(g_LandRegion.m_iHalfZ);
  // The band's limits are kept without the height offset while the generator's stored heights
  // include it, so both are raised by 1024: a limit of -5 becomes 1019.
  const float low = g_LevelBuild.m_fImpassableLow + kLandHeightOffset;
  const float high = g_LevelBuild.m_fImpassableHigh + kLandHeightOffset;
  for (int64_t i = 0; i < count; ++i) {
    // A model that cannot be made was warned of; the next is drawn as after a placed one.
    if (hxContainer_c* container = hxContainer::Spawn(m_aszModels[pick].Get(), true)) {
      D3DXVECTOR4 position;
      float yaw = 0.0f;
      const bool found = FindObjectRandomPos(container, &position, &yaw, low, high, m_bGameplay, x, z, halfX, halfZ);
      // The container joins the world whether or not a place was found, which is why the failing
      // branch has to take it out again with WorldDeleteObject.
      WorldAddObject(container);
      if (found) {
        // The container was added before it had its place, so the world is updated after the
        // transform is set. Collision is added only then, at the final position.
        container->SetTransform(ObjectPlaceMatrix(position, yaw));
        WorldUpdateObject(container);
        container->AddCollision();
        // Registration is reached only by placed containers, so one that found no place is never
        // announced and takes no container id.
        BuildContainerRegister(container, m_szEvent.Get(), "");
      } else {
        WorldDeleteObject(container);
      }
    }
    // The redraw also follows the last container, so mixed models call PlainDraw for a model count
    // + 1 times, against once when all share a model. Changing this would shift later draws from
    // g_LandRandom.
    if (!m_bSameModel) pick = PlainDraw(models);
  }
}

// Zones ---------------------------------------------------------------------------------------

void LandGameZone_c::Setup(const ConArgs_c& args) {
  for (int32_t i = 0; i < 3; ++i) {
    m_afOffset[i] = args.GetFloat(i);
    m_afHalf[i] = args.GetFloat(3 + i);
  }
  m_szEnter = args.GetString(6);
  m_szLeave = args.GetString(7);
  // Only the lowest bit counts: 1 and 3 set the flag, 0 and 2 leave it off.
  m_bFlag = (args.GetInt(8) & 1) != 0;
}

void LandGameZone_c::Exec() {
  const float x = CentreX() + m_afOffset[0], z = CentreZ() + m_afOffset[2];
  // The ground is sampled at the offset point, not at the region's centre, and the y offset is
  // added on top, so the zone follows the terrain.
  const float y = LandGetHeight(x, z) + m_afOffset[1];
  NetMsgTriggerZoneCreate_t message = {};
  message.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
  CopyText(message.m_EnterEvent.m_szName, m_szEnter.Get());
  message.m_EnterEvent.m_iArgument = -1;
  CopyText(message.m_LeaveEvent.m_szName, m_szLeave.Get());
  message.m_LeaveEvent.m_iArgument = -1;
  // The stored sizes are half sizes: a half size of 4 around x = 100 gives a box from 96 to 104.
  CopyVector(message.m_afBoxMin, x - m_afHalf[0], y - m_afHalf[1], z - m_afHalf[2]);
  CopyVector(message.m_afBoxMax, x + m_afHalf[0], y + m_afHalf[1], z + m_afHalf[2]);
  message.m_fAngle = 0.0f;
  message.m_fScale = 1.0f;
  message.m_bFlag = m_bFlag ? 1 : 0;
  // Zones are part of the static map: every client that builds it tells the server.
  if (g_pGameClient) g_pGameClient->SendMessage(&message);
}

// Camera views --------------------------------------------------------------------------------

LandCameraView_c::LandCameraView_c() : LandGameplayEffect_c(0) {
  // D3DXMATRIX leaves its elements unset when default constructed, so identity gives Exec defined
  // matrices even if Setup has not run.
  D3DXMatrixIdentity(&m_View);
  D3DXMatrixIdentity(&m_ViewInverse);
  D3DXMatrixIdentity(&m_Projection);
}

void LandCameraView_c::Setup(const ConArgs_c& args) {
  // The eye is used as given; neither Setup nor Exec adds the region's centre or the ground
  // height.
  m_vEye = D3DXVECTOR3(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2));
  m_vDirection = D3DXVECTOR3(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
  m_fFov = args.GetFloat(6);
  m_fNear = args.GetFloat(7);
  m_fFar = args.GetFloat(8);
  m_fAspect = args.GetFloat(9);
  m_szName = args.GetString(10);
  m_fValue = args.GetFloat(11);
  // The look-at point is one direction vector away from the eye. Its length does not matter, since
  // only the line from the eye is used.
  const D3DXVECTOR3 at = m_vEye + m_vDirection, up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&m_View, &m_vEye, &at, &up);
  // D3DXMatrixInverse returns null when the view matrix has no inverse, and identity then stands
  // in for it.
  if (!D3DXMatrixInverse(&m_ViewInverse, nullptr, &m_View)) D3DXMatrixIdentity(&m_ViewInverse);
  // The field of view is in radians, so the default of 1.5707964 is 90 degrees.
  D3DXMatrixPerspectiveFovLH(&m_Projection, m_fFov, m_fAspect, m_fNear, m_fFar);
}

void LandCameraView_c::Exec() {
  // Nothing to show it in: no world, or a process without the scene's cameras.
  if (!g_pTesselWorld || !g_SceneObjectClasses.FindClass("camera")) return;
  CameraView_t view;
  view.m_View = m_View;
  // The inverse of the view matrix is the camera's own placement in the world, so the two must
  // come from the same Setup.
  view.m_Camera = m_ViewInverse;
  view.m_Projection = m_Projection;
  auto* camera = new hxCameraView_c(m_szName.Get(), view, m_fValue, SCENE_CAMERA_SINGLE);
  WorldAddObject(camera);  // the world keeps the reference
}

// Characters ----------------------------------------------------------------------------------

void LandGameCharacter_c::Setup(const ConArgs_c& args) {
  m_fX = args.GetFloat(0);
  m_fZ = args.GetFloat(1);
  m_fValue = args.GetFloat(2);
  m_szTechName = args.GetString(3);
}

void LandGameCharacter_c::Exec() {
  PersPrefetch(m_szTechName.Get());
  if (g_LevelBuild.m_bStaticOnly) return;
  BuildCharacterRecord_t record;
  BuildCharacterRecordInit(&record);
  // The names cross over here: the record's m_szName takes the kind from the script command, while
  // the effect's m_szName, set by LandGameCharacterSetName, becomes the special name.
  record.m_szName = m_szTechName.Get();
  record.m_szSpecialName = m_szName.Get();
  record.m_szString = m_szParam.Get();
  // The centre is added now because the queue is worked off after every effect has run, when
  // another region may be current.
  record.m_afSearch[0] = m_fX + CentreX();
  record.m_afSearch[1] = m_fZ + CentreZ();
  record.m_afSearch[2] = m_fValue;
  // Angle and spread are handed over undrawn, so queuing a character takes nothing from the
  // generators in this method.
  record.m_fYaw = m_fAngle;
  record.m_fYawSpread = m_fAngleSpread;
  BuildCharacterListPush(record);
}

// Generators ----------------------------------------------------------------------------------

void LandGameCharacterGenerator_c::Setup(const ConArgs_c& args) {
  m_fX = args.GetFloat(0);
  m_fZ = args.GetFloat(1);
  m_fRadius = args.GetFloat(2);
  // The first kind comes from argument 3 and the other four from arguments 16 to 19, so the five
  // slots are not read from consecutive arguments.
  m_aszTechNames[0] = args.GetString(3);
  m_szLiteraryName = args.GetString(4);
  m_szCharacterName = args.GetString(5);
  m_szParam = args.GetString(6);
  m_iValueA = args.GetInt(7);
  m_bSwitchA = args.GetBool(8);
  for (int32_t i = 0; i < 4; ++i) m_aiValues[i] = args.GetInt(9 + i);
  m_fValueF = args.GetFloat(13);
  m_szZoneName = args.GetString(14);
  m_bSwitchB = args.GetBool(15);
  for (int32_t i = 1; i < 5; ++i) m_aszTechNames[i] = args.GetString(15 + i);
  // The default depends on the zone name: true without one, false with one.
  // LandGeneratorSetUseZone can override it, but only after Setup, which would otherwise overwrite
  // the choice.
  m_bUseZone = m_szZoneName.Get()[0] == '\0';
}

void LandGameCharacterGenerator_c::Exec() {
  if (g_LevelBuild.m_bStaticOnly) return;
  const float x = m_fX + CentreX(), z = m_fZ + CentreZ(), r = m_fRadius;
  const auto width = static_cast<float>(g_LevelBuild.m_iWidth),
             height = static_cast<float>(g_LevelBuild.m_iHeight);
  // Drops a generator whose circle lies wholly beyond one edge of the map, unless m_bGameplay is
  // set. With radius 10, x = -12 is dropped since -12 + 10 is below 0, while x = -5 is kept.
  if ((x + r < 0.0f || x - r > width || z + r < 0.0f || z - r > height) && !m_bGameplay) return;
  // The centre may lie off the map although the circle reaches it, so the height is read at the
  // nearest point within the map's bounds. The x and z that are sent stay unclamped.
  const float ground =
      LandGetHeight(std::fmin(std::fmax(x, 0.0f), width), std::fmin(std::fmax(z, 0.0f), height));
  NetMsgGeneratorCreateMap_t message = {};
  message.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  for (const String64_c& name : m_aszTechNames) {
    if (!name.Get()[0]) continue;
    // The record is looked up only for a name the character table knows; otherwise -1 leads to the
    // warning below.
    const int32_t id = CharacterTableFind(name.Get()) ? RpgCharacterRecordFind(name.Get()) : -1;
    if (id < 0) {
      Warning("Landscape error: no character %s in characters.csv [LandGameCharacterGenerator_c::Exec]",
              name.Get());
      continue;
    }
    // The count starts at 0 because the message is zero-initialised, and it grows only for names
    // that were found. If the second of three names is unknown, the first and third fill slots 0
    // and 1.
    message.m_aiRecords[message.m_iRecordCount++] = id;
  }
  if (message.m_iRecordCount == 0) {
    Warning("Landscape error: No technames added to generator [LandGameCharacterGenerator_c::Exec]");
    return;
  }
  message.m_bFirstFlag = m_bSwitchB ? 1 : 0;
  // The field names do not match on both sides: the zone name travels in m_szStartEvent.
  CopyText(message.m_szStartEvent, m_szZoneName.Get());
  CopyText(message.m_szStopEvent, m_szStopEvent.Get());
  CopyText(message.m_szThirdName, m_szLiteraryName.Get());
  CopyText(message.m_szFourthName, m_szCharacterName.Get());
  CopyText(message.m_szFifthName, m_szParam.Get());
  // The box reaches 20 beyond the circle on each side and 20 above and below the ground. With x =
  // 100 and radius 10 it runs from 70 to 130 in x.
  CopyVector(message.m_afAreaMin, x - (r + 20.0f), ground - 20.0f, z - (r + 20.0f));
  CopyVector(message.m_afAreaMax, x + (r + 20.0f), ground + 20.0f, z + (r + 20.0f));
  message.m_bAreaFlag = m_bSwitchA ? 1 : 0;
  // The server's order: B, C, A, D, E.
  message.m_aiSettings[0] = m_aiValues[0];
  message.m_aiSettings[1] = m_aiValues[1];
  message.m_aiSettings[2] = m_iValueA;
  message.m_aiSettings[3] = m_aiValues[2];
  message.m_aiSettings[4] = m_aiValues[3];
  message.m_fSetting = m_fValueF;
  message.m_fGeneratorX = x;
  // The field called Y carries the land's z coordinate.
  message.m_fGeneratorY = z;
  // This is the plain radius, without the margin of 20 used for the box.
  message.m_fSettingAfter = r;
  // The period flag carries m_bGameplay, the same switch that lets a generator off the map through
  // above.
  message.m_bPeriodFlag = m_bGameplay ? 1 : 0;
  message.m_fShortestPeriod = m_fPeriodMin;
  message.m_fLongestPeriod = m_fPeriodMax;
  message.m_iRespawnCount = m_iRespawn;
  message.m_bRespawnSet = m_bRespawn ? 1 : 0;
  message.m_bUseZone = m_bUseZone ? 1 : 0;
  message.m_bTimeSmoothing = m_bTimeSmooth ? 1 : 0;
  // The second smoothing value goes first.
  message.m_afTimeSmoothing[0] = m_afTimeSmooth[1];
  message.m_afTimeSmoothing[1] = m_afTimeSmooth[0];
  BuildSend(&message);
}

// Points to the character made last and does not own it, so it is valid only while that effect
// lives. The name and parameter modifiers use it, and so still reach the character after an effect
// of another class has become the last one.
LandGameCharacter_c* g_pLastLandGameCharacter = nullptr;

// Makers --------------------------------------------------------------------------------------

LandEffect_c* LandNewPlaceTag() { return new LandPlaceTag_c; }
LandEffect_c* LandNewGameItem() { return new LandGameItem_c; }
LandEffect_c* LandNewGameCharacter() {
  auto* character = new LandGameCharacter_c;
  // Set when the effect is made, before its Setup runs, so it does not depend on the effect being
  // appended.
  g_pLastLandGameCharacter = character;
  return character;
}
LandEffect_c* LandNewGameZone() { return new LandGameZone_c; }
LandEffect_c* LandNewGameCharacterGenerator() { return new LandGameCharacterGenerator_c; }
LandEffect_c* LandNewGameContainer() { return new LandGameContainer_c; }
LandEffect_c* LandNewGameCamera() { return new LandCameraView_c; }

void LandGameCharacterSetAngle(LandEffect_c* last, float base, float spread) {
  // dynamic_cast gives null for a null pointer or an effect of another class, so the call then
  // changes nothing. The other modifiers that take the last effect rely on the same test.
  if (auto* character = dynamic_cast<LandGameCharacter_c*>(last)) {
    character->m_fAngle = base;
    character->m_fAngleSpread = spread;
  }
}

void LandGameCharacterSetScale(LandEffect_c* last, float base, float spread) {
  if (auto* character = dynamic_cast<LandGameCharacter_c*>(last)) {
    character->m_fScale = base;
    character->m_fScaleSpread = spread;
  }
}

void LandGameCharacterSetName(const char* name) {
  if (g_pLastLandGameCharacter) g_pLastLandGameCharacter->m_szName = name;
}

void LandGameCharacterSetParam(const char* param) {
  if (g_pLastLandGameCharacter) g_pLastLandGameCharacter->m_szParam = param;
}

void LandGeneratorSetPeriod(LandEffect_c* last, float minimum, float maximum) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    generator->m_fPeriodMin = minimum;
    generator->m_fPeriodMax = maximum;
    // A real range turns smoothing on: 5 and 10 do, 5 and 5 leave the switch as it was. The
    // smoothing values are not touched, and a later LandGeneratorSetTimeSmooth can turn it off
    // again.
    if (minimum != maximum) generator->m_bTimeSmooth = true;
  }
}

void LandGeneratorSetRespawn(LandEffect_c* last, int32_t count) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    // The separate flag tells the server that a count was given, so a count of 0 differs from none
    // at all.
    generator->m_bRespawn = true;
    generator->m_iRespawn = count;
  }
}

void LandGeneratorSetUseZone(LandEffect_c* last, bool useZone) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) generator->m_bUseZone = useZone;
}

void LandGeneratorSetStopEvent(LandEffect_c* last, const char* event) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) generator->m_szStopEvent = event;
}

void LandGeneratorSetTimeSmooth(LandEffect_c* last, bool on, float first, float second) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    // Both values are stored even when smoothing is turned off, and Exec sends them either way.
    // Since this overwrites the switch, the order relative to LandGeneratorSetPeriod decides the
    // result.
    generator->m_bTimeSmooth = on;
    generator->m_afTimeSmooth[0] = first;
    generator->m_afTimeSmooth[1] = second;
  }
}
