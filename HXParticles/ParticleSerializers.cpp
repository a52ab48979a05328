// ParticleSerializers.cpp -- the factories of the stored particle objects, scene effects and effect lights.
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXParticles/SfxLight.h"
#include "core/Serializer.h"

SerializerInstance_c<SceneParticleSystem_c> g_SceneParticleSystemSerializer("SceneParticleSystem_c",
                                                                            SceneParticleSystem_c::Serialize);
SceneFxSerializer_c g_SceneFxSerializer;
SfxLightSerializer_c g_SfxLightSerializer;
