// LandObjectStandIns.h -- the effect classes of the gameplay objects as far as the level commands
// reach them: each is set up by its creating command and does nothing when it runs, until its
// family is built; the fields here are the ones the modifier commands set.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandAnimMesh.h"
#include "level/LandMesh.h"

// Gameplay objects: a plain effect of the pass the class runs in.
template <int32_t Pass_T>
class LandGameplayStandIn_T : public LandEffect_c {
 public:
  LandGameplayStandIn_T() { m_iPass = Pass_T; }
  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
};

class LandPlaceTag_c : public LandGameplayStandIn_T<6> {};
class LandGameItem_c : public LandGameplayStandIn_T<9> {};
class LandGameContainer_c : public LandGameplayStandIn_T<9> {};
class LandGameZone_c : public LandGameplayStandIn_T<0> {};
class LandCameraView_c : public LandGameplayStandIn_T<0> {};

class LandGameCharacter_c : public LandGameplayStandIn_T<9> {
 public:
  String64_c m_szName;
  String_T<256> m_szParam;
  float m_fAngle = 0.0f, m_fAngleSpread = 0.0f;
  float m_fScale = 1.0f, m_fScaleSpread = 0.0f;
};

class LandGameCharacterGenerator_c : public LandGameplayStandIn_T<9> {
 public:
  float m_fPeriodMin = 0.0f, m_fPeriodMax = 0.0f;
  bool m_bTimeSmooth = false;
  float m_afTimeSmooth[2] = {};
  bool m_bRespawn = false;
  int32_t m_iRespawn = 0;
  bool m_bUseZone = false;
  String_T<32> m_szStopEvent;
};
