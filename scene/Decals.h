// Decals.h -- decal presets and decal batches: textured marks lying on the geometry of a map.
//
// Presets come from the "decal" blocks of "decals.vfx", registered by name (the first of a name
// wins) in a table of 64 that owns them and their textures. A decal batch is a scene object of the
// class "decalbatch" holding, under one preset name, the triangles of its decals already fitted
// to the surface; the class draws every visible batch with its preset's texture, blend, colour,
// fog and day-and-night light, the glow presets' batches last into the glow buffer. SceneDecalParse
// makes the presets and the pools ("decaltris" for triangles, "decalbatches" for batches) once;
// SceneDecalShutdown frees them. Nothing here fits decals to surfaces: whoever makes a batch fills
// its triangles. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/FadeValue.h"
#include "core/LinkedList.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class RenderTextureObject_c;

struct DecalPreset_s {
  char m_szName[256];
  int32_t m_iYAxis;
  float m_afExtents[3];
  float m_afFade[4];
  float m_afScale[4];
  float m_fDelay;
  int32_t m_iBlend;     // 0 alpha blend, 1 additive, 2 darkening
  float m_afColour[4];  // the tint; the file gives three values, the fourth is 1
  uint8_t m_bSpot;
  int32_t m_iFrames;
  uint8_t m_bRandomSpin;
  uint8_t m_bCull;
  uint8_t m_bClip;
  uint8_t m_bGlow;      // drawn after every other decal, into the glow buffer
  uint8_t m_bDayNight;  // tinted by the landscape light
  float m_fRotation;
  char m_szTexture[256];
  RenderTextureObject_c* m_pTexture;  // one reference
};

// The preset of the name, or null.
DecalPreset_s* DecalPresetFind(const char* name);
int DecalPresetCount();

// One vertex of a decal's triangles: the position, the texture coordinates and two more floats.
struct DecalVertex_t {
  float m_afPosition[4];
  float m_fU, m_fV;
  float m_afMore[2];
};

struct Decal_t {
  FadeValue m_Scale;           // the texture scale now
  DecalVertex_t* m_pVertices;  // 3 per triangle, from the pool "decaltris"
  int32_t m_iTriangles;
  float m_afPosition[3];  // the centre, for the fog
  int32_t m_iAlpha;       // 0..255
  int32_t m_iCountdown;   // lowered each time the decal is drawn while above 0
};

class DecalBatch_c : public SceneSpotlitObject_c, public QLink_T<14> {
 public:
  static constexpr int kSlots = 64;

  // Of the class "decalbatch" under the preset name; on the batch list.
  explicit DecalBatch_c(const char* presetName);
  // The decals' triangles back to their pool; off the batch list.
  ~DecalBatch_c() override;
  void Destroy() override { delete this; }
  void OnTransformChanged() override {}
  Serializer_c* GetSerializer() override;

  // A decal of the triangles (copied), centred at the position, at the alpha and scale; its slot,
  // or -1 when the batch is full or the triangles do not fit the pool.
  int AddDecal(const DecalVertex_t* vertices, int triangles, const D3DXVECTOR4& position, int alpha,
               float scale);
  void RemoveDecal(int slot);
  Decal_t* GetDecal(int slot);
  int GetDecalCount() const { return m_iCount; }
  const char* GetPresetName() const { return m_szPreset; }

  // Draws the decals with the preset (see Decals.cpp); the view is the frame's camera or null.
  void Draw(const DecalPreset_s* preset, const struct SceneCameraInfo_t* view);

  // The scene object part only: a batch read has no decals and no preset.
  static void Serialize(Serializeable_c& stream, DecalBatch_c*& batch);

  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  struct Slot_t {
    Decal_t m_Decal;
    uint8_t m_bUsed;
    int32_t m_iNext;  // the next used slot, -1 after the last
  };
  void Free(Decal_t& decal);

  char m_szPreset[256];
  Slot_t m_aSlots[kSlots] = {};
  int32_t m_iFirst = -1;
  int32_t m_iCount = 0;
  BoundingBox_t m_Box;
};

// A batch of the preset name from the pool (the general allocator before SceneDecalParse).
DecalBatch_c* DecalBatchCreate(const char* presetName);
// Every batch loses its decals (the world's teardown).
void DecalBatchesClear();

// Flags 258. Draws the visible batches whose preset is found: glow presets after the others,
// into screen buffer 32 (at most 256 in a frame; the rest wait for a later frame).
class SceneObjectClass_DecalBatch_c : public SceneSpotlitClass_c {
 public:
  static constexpr int kGlowBatches = 256;
  SceneObjectClass_DecalBatch_c(int index, ObjectClassRegistrator_c* registry);
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
};

// The first call makes the pools, registers the "decal" block command, frees any presets, runs
// "decals.vfx" and makes the drawing's state snapshot; later calls do nothing until the shutdown.
void SceneDecalParse();
void SceneDecalShutdown();
