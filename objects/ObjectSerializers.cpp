// ObjectSerializers.cpp -- the factories of the client's stored world objects.
#include "core/Serializer.h"
#include "objects/hxBuildingDecorations.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"

// These globals each tie a class name string to that class's static Serialize function. They are
// built during static initialization, in the order written here, and this code holds no function
// that calls them. A class renamed here gets a different string, so the text must stay equal to
// whatever name the streams carry.
SerializerInstance_c<hxMover_c> g_hxMoverSerializer("hxMover_c", hxMover_c::Serialize);
SerializerInstance_c<hxAnimMesh_c> g_hxAnimMeshSerializer("hxAnimMesh_c", hxAnimMesh_c::Serialize);
SerializerInstance_c<hxScatter_c> g_hxScatterSerializer("hxScatter_c", hxScatter_c::Serialize);
SerializerInstance_c<hxParticleSystem_c> g_hxParticleSystemSerializer("hxParticleSystem_c",
                                                                       hxParticleSystem_c::Serialize);
SerializerInstance_c<hxDirSign_c> g_hxDirSignSerializer("hxDirSign_c", hxDirSign_c::Serialize);
SerializerInstance_c<hxContainer_c> g_hxContainerSerializer("hxContainer_c", hxContainer_c::Serialize);
SerializerInstance_c<hxLever_c> g_hxLeverSerializer("hxLever_c", hxLever_c::Serialize);
