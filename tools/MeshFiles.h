// MeshFiles.h -- mesh files made procedurally, for the tests, the benchmarks and the demo media.
//
// A mesh is described as a source (vertices, indices, materials, fragments and the optional parts),
// built into a Mesh_c in memory and written by the mesh's own two-way body through a Writeable_c:
// this code only encodes vertices and fills the mesh. Materials are "diffuse" by default; their
// texture slots name files of the file table (found, not loaded), so the textures must be in the
// table when the mesh is built, or the slot names none. The shapes: boxes, a cylinder, a triangle
// strip, a tiled mesh of two vertex blocks, and a skinned figure on the animation files' skeleton.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/Mesh.h"
#include "tools/AnimationFiles.h"

struct MeshSourceVertex_t {
  D3DXVECTOR3 m_vPosition{0, 0, 0};
  D3DXVECTOR3 m_vNormal{0, 1, 0};
  float m_fU = 0.0f, m_fV = 0.0f;
  uint8_t m_aBones[4] = {};  // palette slots
  uint8_t m_aWeights[4] = {255, 0, 0, 0};
  uint32_t m_uColour = 0xFFFFFFFFu;
};

struct MeshSourceMaterial_t {
  std::string m_sName;
  std::string m_sTexture;  // a file of the file table, or empty
  int m_iKind = 4;         // diffuse
  uint32_t m_uBlend = 0;   // the material's blend mode (3: blended by alpha, whatever the opacity)
};

struct MeshSourceFragment_t {
  int m_iMaterial = 0;
  int m_iFirstIndex = 0;
  int m_iIndexCount = 0;
  int m_iBaseVertex = 0;   // tiled: the first vertex of the fragment's block
  int m_iPaletteSize = 1;  // skinned: the bones that weigh on a vertex (1-4)
  uint8_t m_aPalette[16] = {};
  uint32_t m_uTileValue = 0;
};

struct MeshSource_t {
  uint32_t m_uFlags = 0;  // file flags; 0x8 builds the twelve copies from the one given
  int m_iFormat = 0;      // engine vertex format
  float m_fScale = 512.0f;
  std::vector<MeshSourceVertex_t> m_Vertices;  // tiled: all blocks, each block's indices relative
  std::vector<uint16_t> m_Indices;
  std::vector<MeshSourceMaterial_t> m_Materials;
  std::vector<MeshSourceFragment_t> m_Fragments;
  std::vector<SkeletonBoneEntry_t> m_Bones;  // skinned meshes
  std::vector<MeshAttachPoint_t> m_Attach;   // the first of the nine
  std::vector<BoundingSphere_t> m_Spheres;
  uint8_t m_aSphereCounts[3] = {};
  std::vector<std::vector<BoundingBox_t>> m_CoveringBoxes;  // per part
  bool m_bShadow = false;  // shadow geometry from the positions and indices (unskinned, untiled)
  int m_iBoneBoxes = 0;
  uint32_t m_auTileHeader[3] = {};
};

// A mesh of the source, with one reference for the caller.
Mesh_c* MeshFilesBuild(const MeshSource_t& source);
// Writes the source as a mesh file of the version; the optional sections by the file's rule, or
// those listed. False on failure.
bool MeshFilesWrite(const std::string& path, uint32_t version, const MeshSource_t& source,
                    const MeshWriteSections_t* sections = nullptr);

// The vertex of the format as the file holds it (bone slots plain), for fixtures written by hand.
std::vector<uint8_t> MeshFilesEncodeVertex(int format, const MeshSourceVertex_t& vertex, float scale);

// Shapes, each one fragment of material 0 (which the shape names).
// A box of the half sizes around the centre, 24 vertices and 36 indices.
MeshSource_t MeshFilesBox(const D3DXVECTOR3& centre, const D3DXVECTOR3& half, const char* material,
                          const char* texture, int format = 0);
// A closed cylinder standing on y = 0.
MeshSource_t MeshFilesCylinder(float radius, float height, int segments, const char* material,
                               const char* texture);
// A strip of quads along x, as one triangle strip (flag 0x4) of 2 x (quads + 1) indices.
MeshSource_t MeshFilesStrip(int quads, float width, float height, const char* material, const char* texture);
// Boxes side by side as a tiled mesh of float positions: one vertex block each.
MeshSource_t MeshFilesTiled(const char* material, const char* texture, int blocks = 2);
// The skinned figure: a box around each bone of the animation files' figure, every vertex on one bone.
MeshSource_t MeshFilesFigure(const char* material, const char* texture);
// Appends the other source's vertices, indices, materials and fragments (tiled and skinned sources
// are not merged).
void MeshFilesAppend(MeshSource_t* to, const MeshSource_t& from);

// Small mesh files of every kind, version and optional section, as the fuzz target's seeds.
bool MeshFilesWriteSeeds(const std::string& folder);

// The demo meshes, their scripts and "meshparts.rpg" into the folder (the textures they name must be
// in the file table); false on failure.
bool MeshFilesWriteMedia(const std::string& folder);
