// WorldSerializers.cpp -- the factories of the level world's stored classes.
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/SceneWater.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "core/Serializer.h"

// Ties the name of each stored class to the function that serializes it. The objects are globals
// built during static initialisation, so no call from here sets them up, and their order relative
// to globals in other files is not fixed. The name is plain text, so renaming a class does not
// change it.
SerializerInstance_c<TesselWorld_c> g_TesselWorldSerializer("TesselWorld_c", TesselWorld_c::Serialize);
SerializerInstance_c<TesselLandscape_c> g_TesselLandscapeSerializer("TesselLandscape_c",
                                                                    TesselLandscape_c::Serialize);
SerializerInstance_c<TesselLandObject_c> g_TesselLandObjectSerializer("TesselLandObject_c",
                                                                      TesselLandObject_c::Serialize);
SerializerInstance_c<TesselBuildingInfo_c> g_TesselBuildingInfoSerializer("TesselBuildingInfo_c",
                                                                          TesselBuildingInfo_c::Serialize);
SerializerInstance_c<SceneWater_c> g_SceneWaterSerializer("SceneWater_c", SceneWater_c::Serialize);
// Uses a free function where the others use a static member of the class.
SerializerInstance_c<hxCamCtl_LookAtPlayer_c> g_hxCamCtlLookAtPlayerSerializer("hxCamCtl_LookAtPlayer_c",
                                                                               hxCamCtlLookAtPlayerSerialize);

// Returns the global above, which the caller must not delete.
Serializer_c* hxCamCtl_LookAtPlayer_c::GetSerializer() { return &g_hxCamCtlLookAtPlayerSerializer; }
