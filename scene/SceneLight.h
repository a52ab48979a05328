// SceneLight.h -- the point light of the scene: a sphere whose radius follows the hour of the day
// and flickers, its object class "light", and the keyed curve of its radius.
//
// A light's sphere is its own (the object's sphere pointer points at it); a light world links it
// to the lit objects its sphere reaches. Objects may own a light that moves with them (their own
// light), stored with them as an own-light record. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/RenderMesh.h"
#include "collision/BoundingVolumes.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

// Up to five keys {time, value}. Evaluated at x: the last key's value from the last key's time
// on, the first key's before time 0, else the interpolation along the first segment that holds
// x; keys out of time order that leave x in no segment give the last key's value.
struct SceneKeyedCurve_t {
  static constexpr uint32_t kMaxKeys = 5;
  struct Key_t {
    double m_dTime;
    float m_fValue;
  };

  Key_t m_aKeys[kMaxKeys] = {};
  uint32_t m_uCount = 0;
  double m_dLastTime = 0.0;

  // Appends a key (ignored when full); the last time follows it.
  void AddKey(double time, float value);
  // 0 without keys.
  float Evaluate(double x) const;
};

class SceneLight_c : public SceneSpotlitObject_c, public QLink_T<5> {
 public:
  // Class "light"; the sphere (centre, radius); the radius curve (0, r), (h0, r), (h2, 0),
  // (h3, 0), (h5, r) from the day-time table's hours now.
  SceneLight_c(const D3DXVECTOR4& centre, float radius);
  ~SceneLight_c() override;

  // The translation row into the sphere's centre, nothing else.
  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  SceneLight_c* GetLight() override { return this; }
  // The radius from the curve at the current hour (when the light follows the day time), then
  // the flicker offset (when the amplitude is not 0).
  void Update(double timeStep) override;

  // The polymorphic body ("SceneLight_c"): reading into a null field makes a light.
  static void Serialize(Serializeable_c& stream, SceneLight_c*& light);

  QLink_T<1>* m_pLitLinks = nullptr;  // the links to the lit objects the light reaches
  BoundingSphere_t m_Sphere;
  D3DXVECTOR4 m_vParams;  // [0] the flicker offset, [2] 1 at construction
  uint8_t m_bEnabled = 1;
  uint8_t m_bFollowsDayTime = 1;
  int32_t m_aiRendererCounters[2] = {};
  float m_fFlickerAmplitude = 0.0f;
  float m_fFlickerSpeed = 1.0f;
  SceneKeyedCurve_t m_RadiusCurve;
  uint8_t m_uFlickerPhase;  // 0..255, fixed per light, sets lights of a kind apart
  // What meshes are lit with: the colour, inner range and intensity are the light's own; the
  // position and range follow the sphere when the record is handed to a mesh (UpdateRecord).
  RenderMeshLight_t m_Record = {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0xFFFFFFFFu, 1.0f};
  // The light ranking's modes: 1 keeps the light out of a preferred ranking, 2 favours it.
  int32_t m_aiRankModes[2] = {};

  const RenderMeshLight_t& UpdateRecord() {
    m_Record.m_vPosition[0] = m_Sphere.centre.x;
    m_Record.m_vPosition[1] = m_Sphere.centre.y;
    m_Record.m_vPosition[2] = m_Sphere.centre.z;
    m_Record.m_fFar = m_Sphere.radius;
    return m_Record;
  }
};

// The class of lights: flags 0x186 (light, tracked while paused, no tile bounds).
class SceneObjectClass_Light_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Light_c(int index, ObjectClassRegistrator_c* registry);
};

// An own-light record in the stream's direction: the light's id, then its 464-byte state between
// "non-poly object begin" and "non-poly object end" where the stream carries it first, else
// "just a binary pointer". Reading makes the light when the field is empty and the id is new, and
// re-establishes its class, links and sphere pointer; a reference to an object that is not a light
// is the stream's error. True when the state was transferred here.
bool SceneLightTransferOwn(Serializeable_c& stream, SceneLight_c*& light);

// The lights that exist, one after the other: the first after null, null after the last.
SceneLight_c* SceneLightNextLive(SceneLight_c* light);
