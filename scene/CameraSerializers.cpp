// CameraSerializers.cpp -- the factories of cameras, their limits and their controllers.
#include "core/Serializer.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlStore.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"

// Ties each camera, limits and controller class to the function that transfers it, through one
// global serializer object per class. The GetSerializer overrides hand out the address of that
// object, so code that holds only a base pointer reaches the serializer of the real class. A new
// class needs both halves here: the global with its name and transfer function, and the override
// that returns it.
void CameraLimitsSphereSerialize(Serializeable_c& stream, CameraLimits_Sphere_c*& limits);
// The definition is in CameraSerialize.cpp and no header ties the two together. Parameter types
// are part of the linked name, so a signature changed on one side only shows up at link time.
void CameraLimitsGameSerialize(Serializeable_c& stream, CameraLimits_Game_c*& limits);

// The name is the same text that Camera_c::Serialize transfers as its label, and the limits below
// follow the same pattern; change both together.
SerializerInstance_c<Camera_c> g_CameraSerializer("Camera_c", Camera_c::Serialize);
SerializerInstance_c<CameraLimits_Sphere_c> g_CameraLimitsSphereSerializer("CameraLimits_Sphere_c",
                                                                           CameraLimitsSphereSerialize);
SerializerInstance_c<CameraLimits_Game_c> g_CameraLimitsGameSerializer("CameraLimits_Game_c",
                                                                       CameraLimitsGameSerialize);

Serializer_c* Camera_c::GetSerializer() { return &g_CameraSerializer; }
// The base class declares this pure virtual, so a limits class without its own version cannot be
// created at all.
Serializer_c* CameraLimits_Sphere_c::GetSerializer() { return &g_CameraLimitsSphereSerializer; }
Serializer_c* CameraLimits_Game_c::GetSerializer() { return &g_CameraLimitsGameSerializer; }

// These globals are built during static initialisation, whose order between source files is not
// fixed, so initialisers elsewhere must not count on them being ready.
SerializerInstance_c<CamCtl_FreeCamera_c> g_CamCtlFreeCameraSerializer("CamCtl_FreeCamera_c",
                                                                       CamCtlFreeCameraSerialize);
SerializerInstance_c<CamCtl_Utility_c> g_CamCtlUtilitySerializer("CamCtl_Utility_c", CamCtlUtilitySerialize);
SerializerInstance_c<CamCtl_Maya_c> g_CamCtlMayaSerializer("CamCtl_Maya_c", CamCtlMayaSerialize);
SerializerInstance_c<CamCtl_Auto_Presentation_c> g_CamCtlAutoPresentationSerializer(
    "CamCtl_Auto_Presentation_c", CamCtlAutoPresentationSerialize);
SerializerInstance_c<CamCtl_LookAt_c> g_CamCtlLookAtSerializer("CamCtl_LookAt_c", CamCtlLookAtSerialize);
SerializerInstance_c<CamCtl_LookAtObject_c> g_CamCtlLookAtObjectSerializer("CamCtl_LookAtObject_c",
                                                                           CamCtlLookAtObjectSerialize);
SerializerInstance_c<CamCtl_Max_c> g_CamCtlMaxSerializer("CamCtl_Max_c", CamCtlMaxSerialize);
SerializerInstance_c<CamCtl_LookAtPlayer_c> g_CamCtlLookAtPlayerSerializer("CamCtl_LookAtPlayer_c",
                                                                           CamCtlLookAtPlayerSerialize);

// All objects of a class share one serializer, which lives as long as the program; callers must
// not delete the pointer.
Serializer_c* CamCtl_FreeCamera_c::GetSerializer() { return &g_CamCtlFreeCameraSerializer; }
Serializer_c* CamCtl_Utility_c::GetSerializer() { return &g_CamCtlUtilitySerializer; }
Serializer_c* CamCtl_Maya_c::GetSerializer() { return &g_CamCtlMayaSerializer; }
Serializer_c* CamCtl_Auto_Presentation_c::GetSerializer() { return &g_CamCtlAutoPresentationSerializer; }
Serializer_c* CamCtl_LookAt_c::GetSerializer() { return &g_CamCtlLookAtSerializer; }
Serializer_c* CamCtl_LookAtObject_c::GetSerializer() { return &g_CamCtlLookAtObjectSerializer; }
Serializer_c* CamCtl_Max_c::GetSerializer() { return &g_CamCtlMaxSerializer; }
Serializer_c* CamCtl_LookAtPlayer_c::GetSerializer() { return &g_CamCtlLookAtPlayerSerializer; }
