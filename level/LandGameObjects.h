// LandGameObjects.h -- the gameplay objects a level script places: characters (queued until every
// effect has run), character generators, containers, items, trigger zones, named places and fixed
// camera views. Each either makes its client part or asks the game server for its twin, and makes
// no request when the map is static only (zones excepted). Positions are land cells relative to
// the current region's centre when the effect runs. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "level/LandGenerate.h"
#include "platform/d3dx/D3DXMath.h"

// A gameplay effect runs in its own pass unless a script moves it.
class LandGameplayEffect_c : public LandEffect_c {
 public:
  explicit LandGameplayEffect_c(int32_t pass) { m_iPass = pass; }
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
};

// "landscape_place_tag" (name, x, z, spread): a point of the place-tag table, and its twin.
class LandPlaceTag_c : public LandGameplayEffect_c {
 public:
  LandPlaceTag_c() : LandGameplayEffect_c(6) {}
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  String_T<32> m_szName{"Name"};
  float m_fX = 0.0f, m_fZ = 0.0f, m_fSpread = 0.0f;
};

// "landscape_game_item" (x, z, spread, two values kept, count, item text): the server makes the
// items at a point drawn from the gameplay generator, when it lies within the map's inner cells.
class LandGameItem_c : public LandGameplayEffect_c {
 public:
  LandGameItem_c() : LandGameplayEffect_c(9) {}
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  float m_fX = 0.0f, m_fZ = 0.0f, m_fSpread = 0.0f;
  float m_afKept[2] = {};
  int32_t m_iCount = 0;
  String_T<256> m_szItems;
};

// "landscape_game_container": containers dropped at free places of the current region, each with
// its server twin.
class LandGameContainer_c : public LandGameplayEffect_c {
 public:
  LandGameContainer_c() : LandGameplayEffect_c(9) {}
  // The counts, the same-model switch, the five model names (those empty or "none" dropped, the
  // others moved to the front in order) and the event.
  void Setup(const ConArgs_c& args) override;
  // A model drawn (plainly, from the level generator; an empty one shows "Empty container
  // generator found!" in the "Info" box and ends it), the count drawn round its base (never below
  // 0, at most the container table's 4096 with a warning), then each container spawned and
  // dropped at a free place of the region round its centre with the ground in the impassable
  // band: placed, its collision on, it takes the next container id and its twin is asked for with
  // the event text; one without a place is deleted. Unless all share one model, a model is drawn
  // again after each.
  void Exec() override;
  int32_t ModelCount() const;

  int32_t m_iCountBase = 0, m_iCountSpread = 0, m_iKept = 0;
  bool m_bSameModel = false;
  String_T<256> m_aszModels[5];
  String_T<256> m_szEvent;
};

// "landscape_game_zone" (offset x, y, z, half sizes x, y, z, enter and leave events, flag): a
// trigger zone of the server, on the ground at the region's centre plus the offset; also asked for
// in static-only mode.
class LandGameZone_c : public LandGameplayEffect_c {
 public:
  LandGameZone_c() : LandGameplayEffect_c(0) {}
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  float m_afOffset[3] = {};
  float m_afHalf[3] = {};
  String_T<32> m_szEnter, m_szLeave;
  bool m_bFlag = false;
};

// "landscape_game_camera": a fixed camera view; its matrices are made when it is set up.
class LandCameraView_c : public LandGameplayEffect_c {
 public:
  LandCameraView_c();
  // Eye, look direction (the view looks at eye + direction, up y), vertical field of view,
  // near and far planes, aspect ratio (4:3 unless the video options take the set ratio), name and
  // camera value.
  void Setup(const ConArgs_c& args) override;
  // A game camera view of the name, the matrices and the camera value as its duration, in the
  // current world (a client object: nothing is sent).
  void Exec() override;

  D3DXVECTOR3 m_vEye{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 m_vDirection{0.0f, 0.0f, 1.0f};
  float m_fFov = 1.5707964f, m_fNear = 0.15f, m_fFar = 150.0f, m_fAspect = 1.3333334f;
  String_T<256> m_szName;
  float m_fValue = 3.0f;
  D3DXMATRIX m_View, m_ViewInverse, m_Projection;
};

// "landscape_game_character" (x, z, a third value, kind; the fifth argument is not used): the
// character is queued and created once every effect has run.
class LandGameCharacter_c : public LandGameplayEffect_c {
 public:
  LandGameCharacter_c() : LandGameplayEffect_c(9) {}
  void Setup(const ConArgs_c& args) override;
  // The kind's setup is loaded (static only too); unless static only, its record is queued.
  void Exec() override;

  float m_fX = 0.0f, m_fZ = 0.0f, m_fValue = 0.0f;
  String64_c m_szTechName;
  String64_c m_szName;
  String_T<256> m_szParam;
  float m_fAngle = 0.0f, m_fAngleSpread = 0.0f;
  float m_fScale = 1.0f, m_fScaleSpread = 0.0f;  // kept, not used
};

// "landscape_game_character_generator": the server's generator of characters of up to five kinds
// in a box round its circle.
class LandGameCharacterGenerator_c : public LandGameplayEffect_c {
 public:
  LandGameCharacterGenerator_c() : LandGameplayEffect_c(9) {}
  void Setup(const ConArgs_c& args) override;
  void Exec() override;

  float m_fX = 0.0f, m_fZ = 0.0f, m_fRadius = 0.0f;
  String64_c m_aszTechNames[5];
  String_T<32> m_szLiteraryName;
  String64_c m_szCharacterName;
  String_T<256> m_szParam;
  int32_t m_iValueA = 0;
  bool m_bSwitchA = false;
  int32_t m_aiValues[4] = {};  // B, C, D, E
  float m_fValueF = 0.0f;
  String_T<32> m_szZoneName;
  bool m_bSwitchB = false;
  float m_fPeriodMin = 0.0f, m_fPeriodMax = 0.0f;
  bool m_bTimeSmooth = false;
  float m_afTimeSmooth[2] = {3.0f, 0.0f};
  bool m_bRespawn = false;
  int32_t m_iRespawn = 0;
  bool m_bUseZone = true;
  String_T<32> m_szStopEvent;
};
