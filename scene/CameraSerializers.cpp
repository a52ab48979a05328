// CameraSerializers.cpp -- the factories of cameras, their limits and their controllers.
#include "core/Serializer.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"

void CameraLimitsSphereSerialize(Serializeable_c& stream, CameraLimits_Sphere_c*& limits);
void CameraLimitsGameSerialize(Serializeable_c& stream, CameraLimits_Game_c*& limits);

SerializerInstance_c<Camera_c> g_CameraSerializer("Camera_c", Camera_c::Serialize);
SerializerInstance_c<CameraLimits_Sphere_c> g_CameraLimitsSphereSerializer("CameraLimits_Sphere_c",
                                                                           CameraLimitsSphereSerialize);
SerializerInstance_c<CameraLimits_Game_c> g_CameraLimitsGameSerializer("CameraLimits_Game_c",
                                                                       CameraLimitsGameSerialize);

Serializer_c* Camera_c::GetSerializer() { return &g_CameraSerializer; }
Serializer_c* CameraLimits_Sphere_c::GetSerializer() { return &g_CameraLimitsSphereSerializer; }
Serializer_c* CameraLimits_Game_c::GetSerializer() { return &g_CameraLimitsGameSerializer; }
