// LandGravityObject.h -- loose physical props a level script puts on the land: one gravity object
// near a point of the current region ("landscape_gravity_object") or many scattered over it
// ("landscape_gravity_object_set"). Each finds a resting place with collision queries and gets an
// event handler under its script event that releases it to the physics.
//
// A placed object belongs to the world; its effect keeps a reference of its own until it goes (a
// set keeps only its latest copy's). An object that finds no resting place is deleted from the
// world and forgotten by its effect. Every draw comes from LandRandom. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "level/LandGenerate.h"
#include "platform/d3dx/D3DXMath.h"

class ConArgs_c;
class SceneGravityObject_c;

// The arguments both kinds share; its own Exec and Setup do nothing.
class LandGravityObjectBase_c : public LandEffect_c {
 public:
  LandGravityObjectBase_c();
  ~LandGravityObjectBase_c() override;
  LandGravityObjectBase_c(const LandGravityObjectBase_c&) = delete;
  LandGravityObjectBase_c& operator=(const LandGravityObjectBase_c&) = delete;

  void Exec() override {}
  void Setup(const ConArgs_c&) override {}
  // Arguments 0 to 12 (counted from 0): mesh name 0, x 1, z 2, height offset 3, scale 4, the two
  // coefficients 5-6, sweep placement 7, the creation flag 8, the event name 9, the motion vector
  // 10-12; the number consumed.
  int32_t ReadArgs(const ConArgs_c& args);
  // A new gravity object of the mesh with the coefficients, not yet in the world; null for no
  // name or a mesh that cannot be made.
  SceneGravityObject_c* Create() const;
  // Gives the object an event handler under the event name (its first 31 characters) in the
  // client's event manager; nothing without a client.
  void AddHandler(SceneGravityObject_c* object) const;
  // Puts the object into the world with the generator's object group and the object mark
  // cleared; the effect keeps a reference of its own as the spawned object.
  void AddToWorld(SceneGravityObject_c* object);
  // Deletes the spawned object from the world and forgets it.
  void ForgetSpawned();

  float m_fCoefficient1;
  float m_fCoefficient2;
  String64_c m_szName;
  float m_fScale = 1.0f;
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 1.0f};
  uint8_t m_bSweep = 0;
  uint8_t m_bCreationFlag = 0;
  String256_c m_szEvent;
  float m_fHeightOffset = 0.0f;
  D3DXVECTOR4 m_vMotion{0.0f, 0.0f, 0.0f, 1.0f};
  SceneGravityObject_c* m_pSpawned = nullptr;
};

// "landscape_gravity_object": one object at (x, z) from the current region's centre.
class LandGravityObject_c : public LandGravityObjectBase_c {
 public:
  void Setup(const ConArgs_c& args) override { ReadArgs(args); }
  void Exec() override;
  // The spawned object in the world, scaled, without a position yet; false for no name or a mesh
  // that cannot be made ("Landscape error: can't spawn mesh: ...").
  bool MeshSpawn();
  // Without sweep placement the first of 10 spheres rising by 1 that overlaps nothing; with it the
  // place where the sphere swept down from 100 above touches, raised off the contact.
  bool FindRestPos(D3DXVECTOR4* position);
};

// "landscape_gravity_object_set": count objects over the current region, placed by noise (mode 0),
// slope (mode 1) or resting in their column (any other mode).
class LandGravityObjectSet_c : public LandGravityObjectBase_c {
 public:
  static constexpr int32_t kPlaceTries = 20;

  // The shared arguments, then count 13, noise frequency x and z 14-15, scale spread 16, lower
  // percent 17, slope angles 18-19 (degrees), mode 20, upper percent 21 (22 and 23 unused).
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  // One copy placed, or null when it is not made or finds no place (then deleted).
  SceneGravityObject_c* SpawnOne();
  // Sweeps down from where the object stands, rising by the sphere's diameter after a miss (9
  // sweeps), then rises the same way out of whatever it overlaps (9 tests).
  bool RestInColumn(SceneGravityObject_c* object);
  bool PlaceByNoise(SceneGravityObject_c* object);
  bool PlaceBySlope(SceneGravityObject_c* object);
  // Moves the object down onto what lies below it; without a hit it stays where it is.
  void DropOntoGround(SceneGravityObject_c* object);
  // The class name of what lies below the object; empty when nothing does.
  String256_c GetClassBelow(SceneGravityObject_c* object);

  int32_t m_iCount = 0;
  float m_afFrequency[2] = {};
  float m_fScaleSpread = 0.0f;
  float m_fLowerPercent = 0.0f;
  float m_afSlopeAngles[2] = {};
  int32_t m_iMode = 0;
  float m_fUpperPercent = 100.0f;
  float m_afHalf[2] = {};
  float m_fCopyScale = 1.0f;
  D3DXVECTOR4 m_vCopyPosition{0.0f, 0.0f, 0.0f, 1.0f};

 private:
  // The object moved by a random offset within the region's half sizes from where it is.
  void RandomStep(SceneGravityObject_c* object);
  // The object's transform: the copy's scale, its sphere centred on the point.
  void PlaceSphereAt(SceneGravityObject_c* object, const D3DXVECTOR4& centre) const;
};

// The sine table's entry for an angle in degrees, negative angles wrapping into the table.
float LandSlopeSine(float degrees);
