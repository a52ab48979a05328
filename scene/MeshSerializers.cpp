// MeshSerializers.cpp -- the factories of the stored mesh objects.
#include "core/Serializer.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneMeshObject.h"

// Pairs each stored mesh class name with the function that reads or writes its objects. Static and
// animated meshes go through small lambdas because their Serialize takes a third argument, fixed
// here, while the instanced mesh passes its Serialize directly.
SerializerInstance_c<SceneStaticMesh_c> g_SceneStaticMeshSerializer(
    "SceneStaticMesh_c", [](Serializeable_c& stream, SceneStaticMesh_c*& object) {
      SceneStaticMesh_c::Serialize(stream, object, SceneStaticMesh_c::STORED_NAME_ALWAYS);
    });
SerializerInstance_c<SceneAnimMesh_c> g_SceneAnimMeshSerializer(
    "SceneAnimMesh_c", [](Serializeable_c& stream, SceneAnimMesh_c*& object) {
      SceneAnimMesh_c::Serialize(stream, object, true);
    });
SerializerInstance_c<SceneInstancedMesh_c> g_SceneInstancedMeshSerializer("SceneInstancedMesh_c",
                                                                          SceneInstancedMesh_c::Serialize);
SceneAttractorSerializer_c g_SceneAttractorSerializer;
