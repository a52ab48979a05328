// ActorSerializers.cpp -- the factories of actors, of the sounds their animation states start, and
// of the locators and meshes of cut scenes.
#include "core/Serializer.h"
#include "scene/TesselAnimatedActor.h"
#include "scene/CutSceneObjects.h"
#include "scene/TesselAnimSound.h"

// The stored form is the plain emitter's: a state sound read back no longer knows its state.
SerializerInstance_c<TesselAnimSound_c> g_TesselAnimSoundSerializer(
    "TesselAnimSound_c", [](Serializeable_c& stream, TesselAnimSound_c*& object) {
      if (stream.IsReading() && !object) {
        SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass("sound");
        if (!objectClass) {
          stream.SetError();
          return;
        }
        object = new TesselAnimSound_c(objectClass, nullptr, 0, nullptr, -1, -1);
      }
      SceneSound_c* base = object;
      SceneSound_c::Serialize(stream, base);
    });
SerializerInstance_c<TesselActor_c> g_TesselActorSerializer("TesselActor_c", TesselActor_c::Serialize);
SerializerInstance_c<TesselAnimatedActor_c> g_TesselAnimatedActorSerializer("TesselAnimatedActor_c",
                                                                            TesselAnimatedActor_c::Serialize);
SerializerInstance_c<SceneLocator_c> g_SceneLocatorSerializer("SceneLocator_c", SceneLocator_c::Serialize);
SerializerInstance_c<SceneCutMesh_c> g_SceneCutMeshSerializer("SceneCutMesh_c", SceneCutMesh_c::Serialize);
