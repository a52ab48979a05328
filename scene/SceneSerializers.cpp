// SceneSerializers.cpp -- the factories of the scene's stored object classes.
#include "core/Serializer.h"
#include "scene/Decals.h"
#include "scene/SceneLight.h"
#include "scene/SceneSound.h"
#include "scene/SceneTile.h"

// Defines the serializer objects of four stored scene classes, each pairing a class name with that
// class's static Serialize function; SceneSound_c::GetSerializer hands out the one for sounds.
SerializerInstance_c<DecalBatch_c> g_DecalBatchSerializer("DecalBatch_c", DecalBatch_c::Serialize);
SerializerInstance_c<SceneLight_c> g_SceneLightSerializer("SceneLight_c", SceneLight_c::Serialize);
SerializerInstance_c<SceneSound_c> g_SceneSoundSerializer("SceneSound_c", SceneSound_c::Serialize);
SerializerInstance_c<SceneTile_c> g_SceneTileSerializer("SceneTile_c", SceneTile_c::Serialize);
