// MotionSerializers.cpp -- the factories of the scene's moving objects: gravity objects, rigid
// bodies, scatters and the root-bone pusher.
#include "core/Serializer.h"
#include "scene/RootBonePusher.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneScatters.h"

// Pairs the stored names of five moving-object classes with the Serialize functions that handle
// them. Unlike the static and animated meshes, these classes need no lambda in between, because
// each Serialize already has the form that SerializerInstance_c takes. The name strings are
// written out by hand, so renaming a class does not change its stored name.
SerializerInstance_c<SceneGravityObject_c> g_SceneGravityObjectSerializer("SceneGravityObject_c",
                                                                          SceneGravityObject_c::Serialize);
SerializerInstance_c<SceneMotionBox_c> g_SceneMotionBoxSerializer("SceneMotionBox_c",
                                                                  SceneMotionBox_c::Serialize);
SerializerInstance_c<SceneMotionSphere_c> g_SceneMotionSphereSerializer("SceneMotionSphere_c",
                                                                        SceneMotionSphere_c::Serialize);
SerializerInstance_c<SceneScatters_c> g_SceneScattersSerializer("SceneScatters_c",
                                                                SceneScatters_c::Serialize);
SerializerInstance_c<RootBone_Pusher_c> g_RootBonePusherSerializer("RootBone_Pusher_c",
                                                                   RootBone_Pusher_c::Serialize);
