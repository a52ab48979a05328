// SceneLight.cpp -- the point light: construction, the radius curve, flicker, the light class and
// the light's two stored forms.
#include "scene/SceneLight.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/Clock.h"
#include "core/Serializer.h"
#include "core/RandomLcg.h"
#include "scene/SceneDayTime.h"

// Implements a point light whose radius can follow a curve over the hours of the day and whose
// brightness parameter can flicker. Update sets the radius first and scales the flicker by it, so
// the order matters. Live lights are chained in one global list, which the constructor joins and
// the destructor leaves. A light is stored either as a short record of sphere and parameters
// followed by its base class's data, or as one fixed 464-byte block copied field by field in both
// directions.
extern SerializerInstance_c<SceneLight_c> g_SceneLightSerializer;

namespace {

// Each light takes the next phase number, so lights made one after another differ.
uint8_t g_uNextFlickerPhase = 0;

// Every light there is.
QLink_T<5>* g_pLiveLights = nullptr;

// Stays between 0 and 1, so the flicker terms built from it add up without cancelling each other.
float SinSquared(double a) {
  const double s = std::sin(a);
  return static_cast<float>(s * s);
}

// The own-light record's state: 464 bytes of this layout, the tail reserved and written as zeros.
// References (class, links, sphere pointer) are not in it: the reader re-establishes them.
struct SceneLightState_t {
  float m_afTransform[16];
  int32_t m_aiTileRange[6];
  uint8_t m_bTileRangeEmpty;
  uint8_t m_bIgnore;
  uint8_t m_bEnabled;
  uint8_t m_bFollowsDayTime;
  uint32_t m_uVisitStamp;
  uint32_t m_uFlags;
  uint32_t m_uCollectStamp;
  uint32_t m_uFrameStamp;
  uint32_t m_uBuilderTag;
  uint32_t m_uRenderFlags;
  float m_fOpacity;
  float m_fOpacityRate;
  float m_fOpacityTarget;
  double m_dFadeTimeLeft;
  float m_afCentre[4];
  float m_fRadius;
  float m_afParams[4];
  int32_t m_aiRendererCounters[2];
  float m_fFlickerAmplitude;
  float m_fFlickerSpeed;
  uint32_t m_uFlickerPhase;
  struct {
    double m_dTime;
    float m_fValue;
    // Explicit padding makes each key 16 bytes, so the five keys take 80 bytes, from offset 192 to
    // 272.
    uint32_t m_uPad;
  } m_aKeys[SceneKeyedCurve_t::kMaxKeys];
  uint32_t m_uKeyCount;
  uint32_t m_uPad;
  double m_dLastTime;
  uint8_t m_abReserved[176];
};
// The block is transferred as raw bytes, so its size and offsets are the stored format. A field
// added or resized has to be balanced in the reserved tail, or the build stops here.
static_assert(sizeof(SceneLightState_t) == 464);
static_assert(offsetof(SceneLightState_t, m_dFadeTimeLeft) == 128 &&
              offsetof(SceneLightState_t, m_aKeys) == 192 &&
              offsetof(SceneLightState_t, m_abReserved) == 288);

void SaveState(const SceneLight_c& light, SceneLightState_t& state) {
  // The padding fields are not assigned below; clearing them first keeps leftover stack bytes out
  // of the stream.
  std::memset(&state, 0, sizeof(state));
  std::memcpy(state.m_afTransform, &light.GetTransform(), sizeof(state.m_afTransform));
  TileRangeGetBounds(&light.m_TileRange, state.m_aiTileRange);
  state.m_bTileRangeEmpty = light.m_TileRange.m_bEmpty;
  state.m_bIgnore = light.m_bIgnore;
  state.m_bEnabled = light.m_bEnabled;
  state.m_bFollowsDayTime = light.m_bFollowsDayTime;
  state.m_uVisitStamp = light.m_uVisitStamp;
  state.m_uFlags = light.m_uFlags;
  state.m_uCollectStamp = light.m_uUpdateStamp;
  state.m_uFrameStamp = light.m_uFrameStamp;
  state.m_uBuilderTag = light.m_uBuilderTag;
  state.m_uRenderFlags = light.m_uRenderFlags;
  state.m_fOpacity = light.m_fOpacity;
  state.m_fOpacityRate = light.m_fOpacityRate;
  state.m_fOpacityTarget = light.m_fOpacityTarget;
  state.m_dFadeTimeLeft = light.m_dFadeTimeLeft;
  std::memcpy(state.m_afCentre, &light.m_Sphere.centre, sizeof(state.m_afCentre));
  state.m_fRadius = light.m_Sphere.radius;
  std::memcpy(state.m_afParams, &light.m_vParams, sizeof(state.m_afParams));
  state.m_aiRendererCounters[0] = light.m_aiRendererCounters[0];
  state.m_aiRendererCounters[1] = light.m_aiRendererCounters[1];
  state.m_fFlickerAmplitude = light.m_fFlickerAmplitude;
  state.m_fFlickerSpeed = light.m_fFlickerSpeed;
  state.m_uFlickerPhase = light.m_uFlickerPhase;
  // All slots are copied, used or not; the key count says how many are valid.
  for (uint32_t i = 0; i < SceneKeyedCurve_t::kMaxKeys; ++i) {
    state.m_aKeys[i].m_dTime = light.m_RadiusCurve.m_aKeys[i].m_dTime;
    state.m_aKeys[i].m_fValue = light.m_RadiusCurve.m_aKeys[i].m_fValue;
  }
  state.m_uKeyCount = light.m_RadiusCurve.m_uCount;
  state.m_dLastTime = light.m_RadiusCurve.m_dLastTime;
}

// Applies a state read from a stream; false for a curve of more keys than a curve holds.
bool LoadState(SceneLight_c& light, const SceneLightState_t& state) {
  // Checked before anything is changed, so a rejected record leaves the light as it was.
  if (state.m_uKeyCount > SceneKeyedCurve_t::kMaxKeys) return false;
  // The transform first: the centre that follows it is then the record's.
  D3DXMATRIX transform;
  std::memcpy(&transform, state.m_afTransform, sizeof(transform));
  light.SetTransform(transform);
  TileRangeSetBounds(&light.m_TileRange, state.m_aiTileRange, state.m_bTileRangeEmpty != 0);
  light.m_bIgnore = state.m_bIgnore;
  light.m_bEnabled = state.m_bEnabled;
  light.m_bFollowsDayTime = state.m_bFollowsDayTime;
  light.m_uVisitStamp = state.m_uVisitStamp;
  light.m_uFlags = state.m_uFlags;
  light.m_uUpdateStamp = state.m_uCollectStamp;
  light.m_uFrameStamp = state.m_uFrameStamp;
  light.m_uBuilderTag = state.m_uBuilderTag;
  light.m_uRenderFlags = state.m_uRenderFlags;
  light.m_fOpacity = state.m_fOpacity;
  light.m_fOpacityRate = state.m_fOpacityRate;
  light.m_fOpacityTarget = state.m_fOpacityTarget;
  light.m_dFadeTimeLeft = state.m_dFadeTimeLeft;
  std::memcpy(&light.m_Sphere.centre, state.m_afCentre, sizeof(state.m_afCentre));
  light.m_Sphere.radius = state.m_fRadius;
  std::memcpy(&light.m_vParams, state.m_afParams, sizeof(state.m_afParams));
  light.m_aiRendererCounters[0] = state.m_aiRendererCounters[0];
  light.m_aiRendererCounters[1] = state.m_aiRendererCounters[1];
  light.m_fFlickerAmplitude = state.m_fFlickerAmplitude;
  light.m_fFlickerSpeed = state.m_fFlickerSpeed;
  // The phase is a byte held in a 32-bit field; a larger stored number keeps its low eight bits,
  // so 300 becomes 44.
  light.m_uFlickerPhase = static_cast<uint8_t>(state.m_uFlickerPhase);
  for (uint32_t i = 0; i < SceneKeyedCurve_t::kMaxKeys; ++i)
    light.m_RadiusCurve.m_aKeys[i] = {state.m_aKeys[i].m_dTime, state.m_aKeys[i].m_fValue};
  light.m_RadiusCurve.m_uCount = state.m_uKeyCount;
  light.m_RadiusCurve.m_dLastTime = state.m_dLastTime;
  // The references are this light's own, whatever the record held.
  light.m_pSphere = &light.m_Sphere;
  light.m_pBox = nullptr;
  return true;
}

void OwnLightBody(Serializeable_c& stream, SceneLight_c*& light) {
  // The zero centre and radius are placeholders that the record overwrites. If the read fails, the
  // new light remains with them.
  if (stream.IsReading() && !light) light = new SceneLight_c(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
  SceneLightState_t state;
  if (!stream.IsReading()) SaveState(*light, state);
  if (!stream.Transfer(&state, sizeof(state)) || !stream.IsReading()) return;
  if (!LoadState(*light, state)) stream.SetError();
}

}  // namespace

// Keys are not sorted, so they must be added in ascending time; m_dLastTime is simply the time of
// the latest one. A key beyond the capacity is dropped silently.
void SceneKeyedCurve_t::AddKey(double time, float value) {
  if (m_uCount >= kMaxKeys) return;
  m_aKeys[m_uCount++] = {time, value};
  m_dLastTime = time;
}

// Interpolates linearly between the two keys around x and holds the end values outside them. With
// keys (6, 10) and (8, 0), x = 7 gives f = 0.5 and a result of 5. An empty curve gives 0.
float SceneKeyedCurve_t::Evaluate(double x) const {
  if (m_uCount == 0) return 0.0f;
  const uint32_t count = m_uCount < kMaxKeys ? m_uCount : kMaxKeys;
  const Key_t& last = m_aKeys[count - 1];
  if (x >= m_dLastTime) return last.m_fValue;
  if (x < 0.0 || count == 1) return m_aKeys[0].m_fValue;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const Key_t& a = m_aKeys[i];
    const Key_t& b = m_aKeys[i + 1];
    // The interval is half open, so two keys at the same time never match and the division below
    // cannot be by zero.
    if (a.m_dTime <= x && x < b.m_dTime) {
      const double f = (x - a.m_dTime) / (b.m_dTime - a.m_dTime);
      return static_cast<float>(a.m_fValue * (1.0 - f) + b.m_fValue * f);
    }
  }
  // Reached when no pair of keys encloses x, as with NaN, for which the comparisons above are all
  // false.
  return last.m_fValue;
}

// The phase counter is a byte, so after 256 lights the numbers repeat.
SceneLight_c::SceneLight_c(const D3DXVECTOR4& centre, float radius)
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("light")),
      m_Sphere(centre, radius),
      m_vParams(0.0f, 0.0f, 1.0f, 0.0f),
      m_uFlickerPhase(g_uNextFlickerPhase++) {
  QLink_T<5>::PushFront(g_pLiveLights);
  m_pSphere = &m_Sphere;
  // These five keys fill the curve. The radius is full up to the hour of entry 0, falls to zero by
  // entry 2, stays there until entry 3, is full again at entry 5 and holds for the rest of the
  // day. The curve keeps the radius given here, so a later change to m_Sphere.radius does not
  // alter it.
  m_RadiusCurve.AddKey(0.0, radius);
  m_RadiusCurve.AddKey(SceneDayTimeGet(0)->m_fHour, radius);
  m_RadiusCurve.AddKey(SceneDayTimeGet(2)->m_fHour, 0.0f);
  m_RadiusCurve.AddKey(SceneDayTimeGet(3)->m_fHour, 0.0f);
  m_RadiusCurve.AddKey(SceneDayTimeGet(5)->m_fHour, radius);
}

// Without this the live list would keep a pointer to a destroyed light.
SceneLight_c::~SceneLight_c() { QLink_T<5>::Unlink(); }

void SceneLight_c::OnTransformChanged() {
  const D3DXMATRIX& m = GetTransform();
  m_Sphere.centre = D3DXVECTOR4(m._41, m._42, m._43, m._44);
}

Serializer_c* SceneLight_c::GetSerializer() { return &g_SceneLightSerializer; }

void SceneLight_c::Update(double timeStep) {
  if (m_bFollowsDayTime) m_Sphere.radius = m_RadiusCurve.Evaluate(SceneGetCurrentHour());
  // With no amplitude the parameters are left as they are, so a value set from outside survives.
  if (m_fFlickerAmplitude == 0.0f) return;
  // The phase varies the speed and not just the starting point: the factor runs from 0.45 at phase
  // 0 to 0.55 at phase 255, so neighbouring lights drift apart.
  const double a = TimeGetSeconds() * m_fFlickerSpeed * (0.45 + m_uFlickerPhase / 2550.0);
  const float r = RandomUnit();
  // The four waves have weights that sum to 1.25, and their uneven frequencies keep the pattern
  // from visibly repeating. The random term adds a small jitter on top.
  const float f = 0.15f * r - 0.15f + 0.4f * SinSquared(a) + 0.35f * SinSquared(2.7 * a) +
                  0.3f * SinSquared(4.9 * a) + 0.2f * SinSquared(8.8 * a);
  m_vParams.x = f * m_fFlickerAmplitude * m_Sphere.radius;
}

void SceneLight_c::Serialize(Serializeable_c& stream, SceneLight_c*& light) {
  stream.TransferLabel("SceneLight_c");
  if (stream.IsReading() && !light) light = new SceneLight_c(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f);
  // Centre 16 bytes, the radius padded to 16, the parameters 16.
  struct {
    float m_afCentre[4];
    float m_fRadius;
    uint8_t m_abPad[12];
    float m_afParams[4];
  } bounds{};
  static_assert(sizeof(bounds) == 48);
  // The record is filled from the light in both directions; when reading, these values are
  // overwritten by the stream.
  std::memcpy(bounds.m_afCentre, &light->m_Sphere.centre, 16);
  bounds.m_fRadius = light->m_Sphere.radius;
  std::memcpy(bounds.m_afParams, &light->m_vParams, 16);
  // The light is changed only after the whole record was read, so a failed read leaves its sphere
  // and parameters alone.
  if (stream.TransferValue(bounds) && stream.IsReading()) {
    std::memcpy(&light->m_Sphere.centre, bounds.m_afCentre, 16);
    light->m_Sphere.radius = bounds.m_fRadius;
    std::memcpy(&light->m_vParams, bounds.m_afParams, 16);
  }
  SerializerTransferRegistered(stream, &light->m_Sphere);
  SceneSpotlitObject_c::Serialize(stream, light);
}

SceneObjectClass_Light_c::SceneObjectClass_Light_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("light", index, registry) {
  m_uFlags =
      SCENE_CLASS_LIGHT | SCENE_CLASS_NO_TILE_BOUNDS | SCENE_CLASS_TRACKED_PAUSED | SCENE_CLASS_TRACKED;
}

bool SceneLightTransferOwn(Serializeable_c& stream, SceneLight_c*& light) {
  // A reference to something of another class is the stream's error (the pointer table's check).
  return SerializerTransferBinaryPointer<SceneLight_c, OwnLightBody>(stream, light);
}

// Null starts the walk at the most recently made light, and null comes back after the oldest. The
// next link is read from the light passed in, so a loop that deletes lights must fetch the next
// one first.
SceneLight_c* SceneLightNextLive(SceneLight_c* light) {
  QLink_T<5>* link = light ? static_cast<QLink_T<5>*>(light)->m_pNext : g_pLiveLights;
  return link ? static_cast<SceneLight_c*>(link) : nullptr;
}
