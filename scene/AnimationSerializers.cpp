// AnimationSerializers.cpp -- the class factories of the animations that scene objects save.
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/StaticInit.h"
#include "scene/AnimationBlender.h"
#include "scene/AnimationGluer.h"
#include "scene/RawAnimation.h"

namespace {
// The data's name, then the object's identity in the writing run (not read back): reading makes
// the animation by name, so it may come back packed when a packed file of the name exists.
void RawAnimationBody(Serializeable_c& stream, Animation_c*& animation) {
  const bool reading = stream.IsReading();
  String256_c name;
  if (!reading && animation) name = animation->GetName();
  stream.TransferString(name);
  uint32_t identity = 0;
  if (!reading) SerializerPointerId(animation, identity);
  stream.TransferValue(identity);
  if (reading && !stream.HasError() && !name.IsEmpty()) animation = AnimationCreate(name);
}

STATIC_INIT(STATIC_INIT_SCENE + 1)
SerializerInstance_c<Animation_c> g_RawAnimationSerializer("RawAnimation_c", RawAnimationBody);
STATIC_INIT(STATIC_INIT_SCENE + 1)
SerializerInstance_c<AnimationBlender_c> g_AnimationBlenderSerializer("AnimationBlender_c",
                                                                      AnimationBlender_c::SerializeBody);
STATIC_INIT(STATIC_INIT_SCENE + 1)
SerializerInstance_c<AnimationGluer_c> g_AnimationGluerSerializer("AnimationGluer_c",
                                                                  AnimationGluer_c::SerializeBody);
}  // namespace

Serializer_c* RawAnimation_c::GetSerializer() const { return &g_RawAnimationSerializer; }
Serializer_c* AnimationBlender_c::GetSerializer() const { return &g_AnimationBlenderSerializer; }
Serializer_c* AnimationGluer_c::GetSerializer() const { return &g_AnimationGluerSerializer; }
