// SceneFxTemplate.h -- scene effect templates: the named descriptions that scene effects are
// spawned from, the fx_ commands that fill them from effect description files ("fx.eff" and the
// files it execs), the table of effect slots, the tag table, and the prefetching of what a
// template needs (sound samples, a mesh object, an animation) when a game starts or a map loads.
//
// Templates live in one name table from their "fx_new" to the effects' shutdown and are never
// freed before. The slot table holds 32 names compared by hash: "COMMON" 0, the game's 24 slots
// from static start, then "" (25) from the effects' start; the tag table 1024 CRC-32 values of
// lower-cased names, numbered from 1. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/AdsrEnvelope.h"

class Animation_c;
class SceneAnimMesh_c;
struct ParticleFileRecord_t;

// Attach points of the attacher's mesh by name ("lpalm" 0 .. "custom3" 8); 9 is none.
constexpr int32_t kFxAttachNone = 9;
constexpr int kFxSlotCount = 32;
constexpr int kFxTagCount = 1024;

struct SceneFxTemplate_t {
  // The defaults: endless, follows its attacher's rotation, stretches its envelopes to its
  // lifetime, slot "COMMON", no attach point, dies with its attacher; volume, fade and scale 1.0
  // forever; the light envelopes reset; no light until "fx_light_color".
  explicit SceneFxTemplate_t(const char* name);

  String256_c m_sName;
  float m_fParticleScale = 1.0f;
  ParticleFileRecord_t* m_pParticles = nullptr;
  String32_c m_sSound;
  AdsrEnvelope_t m_SoundVolume;
  AdsrEnvelope_t m_LightRange;
  AdsrEnvelope_t m_LightBrightness;
  D3DXVECTOR4 m_vLightColour{0, 0, 0, 0};
  D3DXVECTOR4 m_vLightSpread{0, 0, 0, 0};
  uint8_t m_bHasLight = 0;
  uint8_t m_bDayNightLight = 0;
  double m_dLifetime;
  uint8_t m_bFollowRotation = 1;
  D3DXVECTOR4 m_vOffset{0, 0, 0, 0};
  uint8_t m_bStretchEnvelopes = 1;
  String256_c m_sChained;
  double m_dStartDelay = 0.0;
  String256_c m_sMesh;
  String256_c m_sAnimation;
  float m_fAnimationSpeed = 30.0f;
  AdsrEnvelope_t m_MeshFade;
  AdsrEnvelope_t m_MeshScale;
  int32_t m_iBlendPeriods = 0;
  int32_t m_iBlendLow = 0;
  int32_t m_iBlendHigh = 255;
  int32_t m_iLoopFirst = -1;
  int32_t m_iLoopLast = -1;
  int32_t m_iRandomFrameHighest = 0;
  int32_t m_iRandomFrameLowest = 0;
  double m_dSmoothTime = 0.0;
  String256_c m_sSlot;
  int32_t m_iSlot = 0;
  int32_t m_iAttachPoint = kFxAttachNone;
  uint8_t m_bRigidAttach = 0;
  double m_dDyingTime = 0.0;
  Animation_c* m_pPrefetchedAnimation = nullptr;
  SceneAnimMesh_c* m_pPrefetchedMesh = nullptr;
  int32_t m_iTag = 0;
  int32_t m_iPrefetchCount = 0;
  int32_t m_iBillboard = 0;
  uint8_t m_bDieWithAttacher = 1;
  double m_dSlopeSmoothing = 0.0;
};

// The template of that name, or null.
SceneFxTemplate_t* FxTemplateFind(const char* name);
// The template of that name becomes the current one, made with the defaults when missing; null
// (and no current template) when the table cannot take a new one.
SceneFxTemplate_t* FxTemplateNew(const char* name);
// The template the fx_ commands fill; null before a file's first "fx_new".
SceneFxTemplate_t* FxTemplateGetCurrent();
// No current template, then the console's "exec" of the file.
bool FxExecFile(const char* fileName);

// The slot of the name (compared by hash): appended when missing, or -1 with lookupOnly. The 33rd
// name is refused with a warning and gets slot 0.
int32_t FxSlotGetIndex(const char* name, bool lookupOnly = false);
int32_t FxSlotGetCount();
// The tag of the lower-cased name (null counts as empty), numbered from 1; the 1025th name is
// refused with a warning and gets 0.
int32_t FxTagGetIndex(const char* name);

// Raises the prefetch count; the first reference acquires the sound's samples and makes the mesh
// object and its animation. Unfetch lowers it (not below 0) and lets them go at 0.
void FxTemplatePrefetch(SceneFxTemplate_t* fxTemplate);
void FxTemplateUnfetch(SceneFxTemplate_t* fxTemplate);
// Every template of the tag (every one for -1), in table order. For tag 0 the prefetch hands the
// count of untagged templates to the count callback and calls the step callback after each.
void FxTemplatesPrefetch(int32_t tag);
void FxTemplatesUnfetch(int32_t tag);
using FxProgressCount_t = void (*)(int count);
using FxProgressStep_t = void (*)();
void FxSetProgressCallbacks(FxProgressCount_t count, FxProgressStep_t step);

// A map's loading prefetches the templates of the map name's tag; its unloading unfetches them.
void FxMapLoaded(const char* mapName);
void FxMapUnloaded();

// The three templates the scene keeps apart from the others: the marks the party's characters
// carry for the player (the current and the other selected members' rings, "SELECT_CUR_FX" and
// "SELECT_FX", and the ring over an order's character, "TARGET_NPC_FX"). What hides a character's
// effects (a rest hides the party's) leaves the effects made from them. Index 0..2; null outside,
// or while the template is not defined.
constexpr int kFxKeptTemplateCount = 3;
SceneFxTemplate_t* FxKeptTemplate(int index);
// Whether the template is one of the three (null is not).
bool FxTemplateIsKept(const SceneFxTemplate_t* fxTemplate);

// The effects' start: the table emptied, the 29 commands registered, "" appended to the slots.
// FxTemplatesClear unfetches and deletes every template.
void FxTemplatesInit();
void FxTemplatesClear();
// Every template in table order: the first after null, null after the last.
SceneFxTemplate_t* FxTemplateNext(SceneFxTemplate_t* fxTemplate);

// The mesh class of effect meshes ("sfxmesh"), null before the effects' start.
class SceneObjectClass_c;
SceneObjectClass_c* FxMeshClassGet();
