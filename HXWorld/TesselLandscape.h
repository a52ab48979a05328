// TesselLandscape.h -- the level world's table of landscape textures, which the six layer slots
// of its land patches index.
//
// The landscape owns its texture objects; a texture object holds one reference on its texture
// and on the texture's "_mixed.dds" companion (made on the higher shading paths). Main thread
// only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/PointerArray.h"

class RenderTextureObject_c;
class Serializeable_c;
class Serializer_c;

struct TesselTextureObject_t {
  TesselTextureObject_t() = default;
  TesselTextureObject_t(const TesselTextureObject_t&) = delete;
  TesselTextureObject_t& operator=(const TesselTextureObject_t&) = delete;
  // Releases both textures.
  virtual ~TesselTextureObject_t();

  // Takes over the caller's reference on the texture (null: none) after releasing the old pair;
  // on shading path 3 or higher also loads the companion named after the texture's file with its
  // extension replaced by "_mixed.dds".
  void SetTexture(RenderTextureObject_c* texture);
  // The texture's file name, or "" without a texture or without a file.
  const char* GetFileName() const;

  // The stored texture object: four parameters, the texture's file name (loaded by name when
  // read) and, in streams of the world stream's minor version 1 or later, the road flag.
  static void Serialize(Serializeable_c& stream, TesselTextureObject_t*& object);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  RenderTextureObject_c* m_pTexture = nullptr;
  RenderTextureObject_c* m_pMixedTexture = nullptr;
  uint32_t m_auParams[4] = {};  // the level script's material settings, read by the landscape drawing
  uint8_t m_bRoad = 0;          // a road's texture: plain drawings (the minimap) show it grey
};

class TesselLandscape_c {
 public:
  TesselLandscape_c() = default;
  TesselLandscape_c(const TesselLandscape_c&) = delete;
  TesselLandscape_c& operator=(const TesselLandscape_c&) = delete;
  virtual ~TesselLandscape_c() { Clear(); }
  // The factory registered under "TesselLandscape_c".
  virtual Serializer_c* GetSerializer();

  // Appends the object (the table owns it from now on) and returns its index; the same object
  // twice takes two entries.
  int32_t AddTexture(TesselTextureObject_t* object);
  // The object at the index, or null for an index outside the table.
  TesselTextureObject_t* GetTexture(int32_t index) const;
  int32_t GetCount() const { return m_Textures.Count(); }
  // Deletes every object and frees the table.
  void Clear();

  // The stored table: its count, then each object as a binary pointer (an object in two entries
  // is stored once); reading clears the table first.
  static void Serialize(Serializeable_c& stream, TesselLandscape_c*& landscape);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  GrowArray_T<TesselTextureObject_t*, 16> m_Textures;
};
