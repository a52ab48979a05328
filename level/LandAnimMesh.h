// LandAnimMesh.h -- the placed meshes that do more than stand: animated meshes and their scattered
// sets ("landscape_animmesh", "landscape_animmesh_set", "landscape_animmesh_scatter"), direction
// signs turned towards a place tag ("landscape_dirsign", "landscape_animdirsign") and levers the
// game server also knows ("landscape_lever").
//
// They search, drop and shape the land as a plain placed mesh does; what they add is the object
// they spawn and what is done to it once it stands. None goes into the land grid. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "level/LandMesh.h"
#include "net/GameNetWorldObjectMessages.h"

class ConArgs_c;
class SceneAnimMesh_c;

class LandAnimMesh_c : public virtual LandMesh_c {
 public:
  LandAnimMesh_c() { m_uKind = LAND_MESH_KIND_ANIM; }
  // A placed mesh's arguments, then the animation's from 27.
  void Setup(const ConArgs_c& args) override;
  // An animated mesh (a scatter of small ones with the scatter flag, with its scatter sound),
  // its default collision, its animation started.
  bool MeshSpawn() override;
  // Animation name (63 characters), speed and speed spread from argument first on; the scatter
  // flag is cleared.
  void ReadAnimArgs(const ConArgs_c& args, int first);
  // The animation of the name looped at (speed within its spread, cut to 0 .. 1) x 30 frames a
  // second; with the scatter flag its playback mode gets 2 or-ed in.
  void StartAnimation(SceneAnimMesh_c* object);

  String64_c m_szAnimation;
  float m_fSpeed = 0.0f;
  float m_fSpeedSpread = 0.0f;
  uint8_t m_bScatter = 0;
  float m_fScatter = 0.0f;
};

class LandAnimMeshSet_c : public LandMeshSet_c, public LandAnimMesh_c {
 public:
  LandAnimMeshSet_c() { m_uKind = LAND_MESH_KIND_ANIM_SET; }
  // A mesh set's arguments, then the animation's from 28.
  void Setup(const ConArgs_c& args) override;
  void Exec() override { LandMeshSet_c::Exec(); }
  bool MeshSpawn() override { return LandAnimMesh_c::MeshSpawn(); }
};

// The turn of a sign at its place towards the place tag's point: pi - atan2(dz, dx) about y.
float LandSignYaw(const D3DXVECTOR4& sign, const D3DXVECTOR4& target);
// An animation's rate: speed plus a draw within the spread from LandRandom, cut to 0 .. 1, times 30
// frames a second.
float LandAnimRate(float speed, float spread);
// The lever's create message: its box as spawned, its id and its event (the tag's first 31
// characters, argument -1).
NetMsgLeverCreate_t LandLeverCreateMessage(const BoundingBox_t& box, uint32_t id, const char* tag);

class LandDirSign_c : public virtual LandMesh_c {
 public:
  LandDirSign_c() { m_uKind = LAND_MESH_KIND_SIGN; }
  // A placed mesh's arguments, then the place tag from 27.
  void Setup(const ConArgs_c& args) override;
  // Placed as a mesh, then turned towards a point of its place tag (lower-cased).
  void Exec() override;
  bool MeshSpawn() override;

  String_T<256> m_szPlaceTag;
};

class LandAnimDirSign_c : public LandAnimMesh_c {
 public:
  LandAnimDirSign_c() { m_uKind = LAND_MESH_KIND_SIGN; }
  // A placed mesh's arguments, the animation's from 27, the place tag from 30.
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  bool MeshSpawn() override;

  String_T<256> m_szPlaceTag;
};

class LandLever_c : public virtual LandMesh_c {
 public:
  LandLever_c() { m_uKind = LAND_MESH_KIND_LEVER; }
  // A placed mesh's arguments, then the place tag (the lever's event) from 27.
  void Setup(const ConArgs_c& args) override;
  // A lever with its default collision, entered at the lever table's next id and announced to
  // the server with its box as spawned, its id and its event (the tag cut to 31 characters).
  bool MeshSpawn() override;

  String_T<256> m_szPlaceTag;
  uint32_t m_uId = 0xFFFFFFFFu;
};
