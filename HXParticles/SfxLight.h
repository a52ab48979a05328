// SfxLight.h -- the light that scene effects make: a scene light from the pool "scenefxlight",
// on the list of effect lights, whose range and colour its effect writes each frame.
#pragma once
#include <cstdint>

#include "core/LinkedList.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"

class SfxLight_c : public SceneLight_c, public QLink_T<13> {
 public:
  // Linked at the head of the effect-light list; it follows the day time only with the flag.
  SfxLight_c(float range, bool dayNight);
  ~SfxLight_c() override;
  void Destroy() override { delete this; }
  Serializer_c* GetSerializer() override;

  float GetRange() const { return m_Sphere.radius; }
  uint32_t GetColour() const { return m_Record.m_uColor; }

  // The label "SfxLight_c", then the light part; reading into null makes a light of range 0.
  static void Serialize(Serializeable_c& stream, SfxLight_c*& light);

  static void* operator new(size_t size);
  static void operator delete(void* block);
};

// The factory of stored effect lights: a light of range 0 is made before the body runs.
class SfxLightSerializer_c : public SerializerInstance_c<SfxLight_c> {
 public:
  SfxLightSerializer_c() : SerializerInstance_c("SfxLight_c", SfxLight_c::Serialize) {}
  void* Create() override { return new SfxLight_c(0.0f, false); }
};

SfxLight_c* SfxLightCreate(float range, bool dayNight);
// The live effect lights: the first after null, null after the last.
SfxLight_c* SfxLightNext(SfxLight_c* light);

// The effect pools ("scenefx" of 1024-byte effects, "scenefxlight" of 480-byte lights).
void SceneFxPoolsCreate();
void SceneFxPoolsFree();
void* SceneFxPoolAlloc(bool light, size_t size);
void SceneFxPoolFree(bool light, void* block);
