// ObjectSerializers.cpp -- the factories of the client's stored world objects.
#include "core/Serializer.h"
#include "objects/hxMover.h"

SerializerInstance_c<hxMover_c> g_hxMoverSerializer("hxMover_c", hxMover_c::Serialize);
