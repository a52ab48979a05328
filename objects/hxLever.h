// hxLever.h -- a lever of the map on the client (the object class "hx_lever"): a mesh a character
// pulls, which plays its pull animation once from the start at each use. The client counts the
// pulls it starts and remembers who started the last; the server hears of each use and fires the
// lever's event.
//
// The client's lever table files it by id; it leaves the table when it goes. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "scene/SceneMeshObject.h"

class NPC_c;

class hxLever_c : public SceneAnimMesh_c {
 public:
  // Takes over the instance (null: none); the class "hx_lever", render flag word 2.
  explicit hxLever_c(MeshInstance_c* instance);
  // Leaves the client's lever table.
  ~hxLever_c() override;

  // A character starts pulling the lever (its network id is remembered).
  void StartUse(int32_t userId);
  // The pull: the character (when one is given) notices the use, which the characters around it
  // hear; an animation the lever plays is set to play once and rewound to its first frame.
  void Pull(NPC_c* character);

  Serializer_c* GetSerializer() override;
  // The stored form: the label, the mesh base name (reading with a null object spawns the lever of
  // that name, without collision registration; a name that spawns none is the stream's error), the
  // id (below -1 is the stream's error), then the animated mesh's part.
  static void Serialize(Serializeable_c& stream, hxLever_c*& object);

  int32_t m_iId = -1;
  String_T<256> m_Name;
  bool m_bHighlight = false;
  int32_t m_iUses = 0;
  int32_t m_iLastUserId = -1;
};

namespace hxLever {
// A lever of the mesh base name (folder and extension of the argument dropped): the mesh base +
// ".hxs" and, when the file exists, the collision mesh "collision_" + base + ".cms" (registered
// with the collision world when asked). Null, with a warning, when the mesh cannot be had. Not in
// any world yet.
hxLever_c* Spawn(const char* name, bool registerCollision);
}  // namespace hxLever
