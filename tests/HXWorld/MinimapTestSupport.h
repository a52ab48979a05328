// MinimapTestSupport.h -- the minimap's media for its tests: the mask and icon pictures, the fog of
// war's brush, "minimap.sub", and meshes of a house, a crate and two kinds of pebbles, written into
// a scratch folder that becomes a search path; and the objects placed in the current world.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HXWorld/Minimap.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/CurrentWorld.h"
#include "scene/SceneMeshObject.h"
#include "tests/TestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/MinimapMedia.h"
#include "tools/TextureMedia.h"

namespace minimaptest {

struct Media_t {
  bool m_bWarfog = true;  // "minimap_warfog.bin"
  bool m_bTable = true;   // "minimap.sub"
};

inline void WritePicture(const std::string& folder, const char* name, TexturePattern_e pattern, UINT width,
                         UINT height, uint32_t a, uint32_t b) {
  TextureMediaSpec_t spec;
  spec.pszName = name;
  spec.uWidth = width;
  spec.uHeight = height;
  spec.ePattern = pattern;
  spec.uColourA = a;
  spec.uColourB = b;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(TextureMediaBuild(spec, &bytes)) << name;
  ASSERT_TRUE(test::WriteFile(folder + "/" + name, std::string(bytes.begin(), bytes.end()))) << name;
}

inline void WriteMesh(const std::string& folder, const char* name, const MeshSource_t& source) {
  const std::string path = folder + "/" + name;
  ASSERT_TRUE(MeshFilesWrite(path, kMeshFileVersion, source)) << name;
  ASSERT_TRUE(FileRegister(path.c_str())) << name;
}

// The media in the folder, made a search path; the meshes are written once their textures are in
// the file table.
inline void WriteMedia(const std::string& folder, const Media_t& media) {
  WritePicture(folder, "stone.tga", TEXPATTERN_SOLID, 4, 4, 0xFFB0A080u, 0);
  WritePicture(folder, "red.tga", TEXPATTERN_SOLID, 4, 4, 0xFFD04030u, 0);
  WritePicture(folder, "minimap_mask.tga", TEXPATTERN_WINDOW, 64, 64, 0xFFFFFFFFu, 0xFF404040u);
  WritePicture(folder, "minimap_icons.tga", TEXPATTERN_ICON_CELLS, 256, 16, 0xFFFFFFFFu, 0);
  // The folder may hold what an earlier test wrote.
  std::remove((folder + "/minimap_warfog.bin").c_str());
  std::remove((folder + "/minimap.sub").c_str());
  if (media.m_bWarfog) {
    ASSERT_TRUE(MinimapWarfogWrite(folder + "/minimap_warfog.bin", MinimapWarfogBitmap()));
  }
  if (media.m_bTable) {
    ASSERT_TRUE(test::WriteFile(folder + "/minimap.sub", "@head,is_draw\npebble.msh,1\nboulder.msh,0\n"));
  }
  ASSERT_TRUE(FileAddSearchPath(folder.c_str(), false, false));
  WriteMesh(folder, "house.msh",
            MeshFilesBox(D3DXVECTOR3(0, 1.5f, 0), D3DXVECTOR3(3, 1.5f, 2), "wall", "stone.tga"));
  WriteMesh(folder, "crate.msh",
            MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 1, 1), "crate", "red.tga"));
  WriteMesh(folder, "boulder.msh",
            MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 1, 1), "rock", "stone.tga"));
  for (const char* name : {"pebble.msh", "gravel.msh"})
    WriteMesh(folder, name,
              MeshFilesBox(D3DXVECTOR3(0, 0.1f, 0), D3DXVECTOR3(0.1f, 0.1f, 0.1f), "pebble", "stone.tga"));
}

// A mesh object of the named mesh at (x, y, z) in the current world.
inline SceneStaticMesh_c* Place(const char* mesh, float x, float y, float z) {
  SceneStaticMesh_c* object = SceneMeshCreate(mesh, 0, nullptr);
  EXPECT_NE(object, nullptr) << mesh;
  if (!object) return nullptr;
  D3DXMATRIX m;
  object->SetTransform(*D3DXMatrixTranslation(&m, x, y, z));
  WorldAddObject(object);
  return object;
}

// A building of the current world whose main building is a house at (x, y, z).
inline TesselBuildingInfo_c* PlaceHouse(float x, float y, float z) {
  auto* building =
      new TesselBuildingInfo_c(BoundingBox_t(D3DXVECTOR4(-3, 0, -2, 1), D3DXVECTOR4(3, 3, 2, 1)));
  D3DXMATRIX m;
  building->Place(*D3DXMatrixTranslation(&m, x, y, z));
  WorldAddObject(building);
  SceneStaticMesh_c* house = Place("house.msh", x, y, z);
  building->SetMainBuilding(house);
  if (house) house->m_pBuilding = building;
  return building;
}

}  // namespace minimaptest
