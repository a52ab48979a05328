// ParticleSerializers.cpp -- the factory of the particle objects' stored form.
#include "HXParticles/SceneParticleSystem.h"
#include "core/Serializer.h"

SerializerInstance_c<SceneParticleSystem_c> g_SceneParticleSystemSerializer("SceneParticleSystem_c",
                                                                            SceneParticleSystem_c::Serialize);
