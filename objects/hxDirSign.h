// hxDirSign.h -- a direction sign of the map on the client (the object class "hx_dirsign"): an
// animated mesh that the controls point at and highlight, turned by the level towards the place
// tag it names; what it shows of the map comes with the client's world objects.
//
// Main thread only.
#pragma once
#include "core/String.h"
#include "scene/SceneMeshObject.h"

class hxDirSign_c : public SceneAnimMesh_c {
 public:
  // Takes over the instance (null: none); the class "hx_dirsign".
  explicit hxDirSign_c(MeshInstance_c* instance);

  // A sign of the mesh naming the place tag (at most 255 characters kept); null when the mesh
  // cannot be had.
  static hxDirSign_c* Create(const char* meshName, const char* placeTag);

  Serializer_c* GetSerializer() override;
  // The label, the mesh name (reading makes the sign of it with no place tag; a mesh that cannot
  // be had is the stream's error), the place tag (256 bytes), then the animated-mesh part.
  static void Serialize(Serializeable_c& stream, hxDirSign_c*& object);

  String_T<256> m_szPlaceTag;
  bool m_bHighlight = false;  // drawn lit up in the next main pass (the controls point at it)
};
