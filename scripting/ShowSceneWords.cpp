// ShowSceneWords.cpp -- the "Show" words of effects, sounds and tagged scene objects: effects at a
// point, on a character or at a place, effects riding on effects, the tagged objects' effects,
// deletions, new meshes, mesh variants, collision meshes and animations, 3D sounds, the fog reset
// and the weather.
#include "scripting/ShowWords.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "HXParticles/SceneFx.h"
#include "HXRender/FogParams.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "core/FloatToInt.h"
#include "core/PointerArray.h"
#include "objects/PlaceTags.h"
#include "scene/Animation.h"
#include "scene/LandLighting.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneSound.h"
#include "scripting/ShowWordFrame.h"
#include "scripting/TaggedEffects.h"

namespace {
// Script words that act on the current scene world. Each word wraps the Lua state in a ShowWord_c,
// does its work and pushes one boolean; a word that takes arguments tests their count and kinds
// first, and reports and pushes false on a mismatch. Words that delete or change tagged objects
// themselves go through Gather, which copies the object pointers to a local array before the first
// change. The two words that start and stop effects on tagged objects pass that work to
// TaggedEffects instead. The table at the end binds the script names to the functions.
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

// The cast gives null both without a current world and for a world of another kind, so callers
// have one pointer to test.
SceneLightWorld_c* LightWorld() { return dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld); }

// The objects filed under the tag, gathered before any is changed or deleted.
void Gather(const char* tag, GrowArray_T<SceneObject_c*, 16>* out) {
  SceneLightWorld_c* world = LightWorld();
  // These cases leave the array as it was, so a caller sees a count of 0 and not a separate
  // failure.
  if (!tag || !tag[0] || !world) return;
  // Only pointers are copied. The walk reads Next() from live nodes, so it has to be over before a
  // caller deletes an object.
  for (SceneTagNode_t* node = world->FindTagged(tag); node; node = node->Next()) out->Push(node->m_pObject);
}

// Compares whole names with case, so "mesh" does not match "staticmesh". The object must not be
// null.
bool ClassIsOneOf(const SceneObject_c* object, const char* const* names, int count) {
  // An object without a class gets the empty name, which is in neither of the lists used below.
  const char* name = object->GetClass() ? object->GetClass()->GetName() : "";
  for (int i = 0; i < count; ++i)
    if (std::strcmp(name, names[i]) == 0) return true;
  return false;
}

// The optional number of GameEffect: a positive, finite one is the effect's lifetime.
void TakeEffectNumber(const ShowWord_c& w, int index, SceneFx_c* effect) {
  // Zero, negative, infinite and NaN numbers leave the lifetime the effect was created with. A
  // null effect is passed over, so callers can hand in a creation result untested.
  if (effect && w.Finite(index) && w.Number(index) > 0.0f) effect->SetLifetime(w.Number(index));
}

// The three forms differ in the kind of their first argument, so at most one can match. Once a
// form matches and its character or place is found the result is true, even when no effect could
// be created: true means the request was accepted.
int ShowGameEffect(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  // At a point: x, y, z, name [, number].
  if ((n == 4 || n == 5) && w.Begins("nnns") && (n == 4 || w.IsAt(5, 'n'))) {
    // The shape test looks at kinds only, and infinity and NaN are numbers to Lua; they are
    // stopped here before they become a position.
    if (!w.Finite(1) || !w.Finite(2) || !w.Finite(3)) {
      w.Error("LUA_GameEffect: args error");
      return w.Push(false);
    }
    // The fourth component is 1, so the vector stands for a point and not a direction.
    SceneFx_c* effect =
        SceneFxNew(w.TextAt(4), D3DXVECTOR4(w.Number(1), w.Number(2), w.Number(3), 1.0f), 0.0, nullptr, 0);
    TakeEffectNumber(w, 5, effect);
    return w.Push(true);
  }
  // On a character: character, name [, number].
  if ((n == 2 || n == 3) && w.Begins("cs") && (n == 2 || w.IsAt(3, 'n'))) {
    // A matching kind does not promise a character: a null or stale one still gives null here.
    NPC_c* character = w.Character(1);
    if (!character) {
      w.Error("LUA_GameEffect: no character");
      return w.Push(false);
    }
    TakeEffectNumber(w, 3, SceneFxNewAttached(w.TextAt(2), character, 0.0, nullptr, 0));
    return w.Push(true);
  }
  // At a place: tag, name [, number].
  if ((n == 2 || n == 3) && w.Begins("ss") && (n == 2 || w.IsAt(3, 'n'))) {
    const String_T<32> place = w.Text<32>(1);
    D3DXVECTOR4 at;
    // The search uses the name as cut to its field, and the report shows it in that same cut form.
    if (!PlaceTagGetRandom(place.Get(), &at)) {
      w.Error("LUA_GameEffect: place %s not found", place.Get());
      return w.Push(false);
    }
    TakeEffectNumber(w, 3, SceneFxNew(w.TextAt(2), at, 0.0, nullptr, 0));
    return w.Push(true);
  }
  w.Error("LUA_GameEffect: args error");
  return w.Push(false);
}

// Attaches one effect to the character and a second to the animated mesh of the first. The result
// tells only of the first: it is false until the primary effect exists and true from then on, even
// if the secondary part fails and is reported.
int ShowGameEffectEffect(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("css")) {
    w.Error("LUA_GameEffectEffect: args error");
    return w.Push(false);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("LUA_GameEffectEffect: no character");
    return w.Push(false);
  }
  const String_T<256> primaryName = w.Text<256>(2), secondaryName = w.Text<256>(3);
  SceneFx_c* primary = SceneFxNewAttached(primaryName.Get(), character, 0.0, nullptr, 0);
  if (!primary) {
    w.Error("LUA_GameEffectEffect: can't create primary effect [%s]", primaryName.Get());
    return w.Push(false);
  }
  primary->Start();
  // The primary effect has been started by now and is not taken back, which is why the failures
  // below still push true.
  SceneAnimMesh_c* mesh = primary->GetMesh();
  if (!mesh) {
    w.Error("LUA_GameEffectEffect: could not get animated mesh on primary effect [%s]", primaryName.Get());
    return w.Push(true);
  }
  // The parent is the primary effect's mesh, not the character.
  SceneFx_c* secondary = SceneFxNewAttached(secondaryName.Get(), mesh, 0.0, nullptr, 0);
  if (!secondary) {
    w.Error("LUA_GameEffectEffect: can't create secodary effect [%s]", secondaryName.Get());
    return w.Push(true);
  }
  secondary->Start();
  return w.Push(true);
}

int ShowGameEffectOnTagged(lua_State* state) {
  ShowWord_c w(state);
  // The && keeps the effect from being tried with wrong arguments. Bad arguments, a tag nobody
  // carries and an effect that could not be made share the one report.
  const bool played = w.Is("ss") && PlayEffectOnTagged(w.Text<256>(1).Get(), w.Text<256>(2).Get());
  if (!played) w.Error("ClientScriptSystem_c::GameEffectOnTagged error");
  return w.Push(played);
}

int ShowGameEffectCleanTagged(lua_State* state) {
  ShowWord_c w(state);
  // True says that the tag had objects, not that an effect was running on them.
  const bool stopped = w.Is("s") && StopEffectOnTagged(w.Text<256>(1).Get());
  if (!stopped) w.Error("ClientScriptSystem_c::GameEffectCleanTagged error");
  return w.Push(stopped);
}

// Deletes the tagged objects of the classes; the word's error when none went.
int KillTagged(lua_State* state, const char* error, const char* const* classes, int classCount) {
  ShowWord_c w(state);
  int deleted = 0;
  if (w.Is("s")) {
    GrowArray_T<SceneObject_c*, 16> tagged;
    Gather(w.Text<256>(1).Get(), &tagged);
    for (int i = 0; i < tagged.Count(); ++i) {
      SceneObject_c* object = tagged.Data()[i];
      // An object already marked as removed is neither deleted twice nor counted. With three
      // tagged objects, one of another class and one already removed, deleted ends at 1 and the
      // word succeeds.
      if (!ClassIsOneOf(object, classes, classCount) || (object->m_uFlags & SCENE_OBJECT_REMOVED)) continue;
      WorldDeleteObject(object);
      ++deleted;
    }
  }
  // The text goes through "%s" so that a percent sign in it would not be read as a format.
  if (deleted == 0) w.Error("%s", error);
  return w.Push(deleted > 0);
}

int ShowKillTaggedParticles(lua_State* state) {
  // Meshes filed under the same tag stay; they are for KillTaggedObject.
  static const char* const kClasses[] = {"particles"};
  return KillTagged(state, "ClientScriptSystem_c::KillTaggedParticles error", kClasses, 1);
}

int ShowKillTaggedObject(lua_State* state) {
  // Exact class names. The count passed below must equal the number of entries, since the array
  // reaches KillTagged as a bare pointer.
  static const char* const kClasses[] = {"building", "landobject", "mesh", "staticmesh"};
  return KillTagged(state, "ClientScriptSystem_c::KillTaggedObject error", kClasses, 4);
}

// Takes the mesh name, the collision mesh name, the place, the tag for the new object and,
// optionally, a turn in degrees. The mesh is set up and positioned before it enters the world.
int ShowAddObject(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  // Fetched before the mesh is made, as the tile range and the tag both need it; without it the
  // word fails with nothing to undo.
  SceneLightWorld_c* world = LightWorld();
  if (n < 4 || n > 5 || !w.Begins("ssss") || (n == 5 && !w.Finite(5)) || !world) {
    w.Error("ClientScriptSystem_c::Show_AddObject error");
    return w.Push(false);
  }
  SceneStaticMesh_c* mesh = SceneMeshCreate(w.Text<256>(1).Get(), 0, nullptr);
  D3DXVECTOR4 at;
  if (!mesh || !PlaceTagGetRandom(w.Text<32>(3).Get(), &at)) {
    // The mesh made for a place that is missing goes again.
    if (mesh) mesh->Release();
    w.Error("ClientScriptSystem_c::Show_AddObject error");
    return w.Push(false);
  }
  // An empty collision name leaves the mesh with whatever collision it was created with.
  if (const String_T<256> collision = w.Text<256>(2); collision.Get()[0])
    mesh->SetCollisionMesh(collision.Get(), false);
  D3DXMATRIX turn, move, transform;
  // Degrees become radians: 90 gives about 1.5708. Without a fifth argument the angle is 0 and the
  // mesh is only moved.
  D3DXMatrixRotationY(&turn, (n == 5 ? w.Number(5) : 0.0f) * kDegreesToRadians);
  D3DXMatrixTranslation(&move, at.x, at.y, at.z);
  // D3DX applies the left matrix first, so the mesh turns about its own origin and then moves.
  // Swapped, the place itself would swing round the world's origin: (10, 0, 0) with 90 degrees
  // would end at (0, 0, -10).
  D3DXMatrixMultiply(&transform, &turn, &move);
  mesh->SetTransform(transform);
  mesh->UpdateTileRange(world);
  WorldAddObject(mesh);
  world->AddTag(mesh, w.Text<256>(4).Get());
  // Cleared last, when the mesh is placed, in the world and tagged; the other flags keep their
  // values.
  mesh->m_uFlags &= ~SCENE_OBJECT_HIDDEN;
  return w.Push(true);
}

int ShowChangeVariationOnTagged(lua_State* state) {
  ShowWord_c w(state);
  if (w.Count() != 3 || !w.IsAt(1, 's') || !(w.IsAt(2, 's') || w.IsAt(2, 'n')) || !w.IsAt(3, 'n')) {
    w.Error("ClientScriptSystem_c::Show_ChangeVariationOnTagged error");
    return w.Push(false);
  }
  // The part may come as a name or as an index. Either way the range test in the loop decides
  // whether the result is usable.
  const int32_t part = w.IsAt(2, 's') ? MeshPartFindIndex(w.TextAt(2)) : FloatToInt(w.Number(2));
  const int32_t variant = FloatToInt(w.Number(3));
  GrowArray_T<SceneObject_c*, 16> tagged;
  Gather(w.Text<256>(1).Get(), &tagged);
  for (int i = 0; i < tagged.Count(); ++i) {
    // Objects that are no static mesh give null, then a null instance, and are skipped.
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(tagged.Data()[i]);
    MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
    // A part or variant this mesh has not is left alone.
    if (!instance || part < 0 || part >= MeshPartGetCount() || variant < 0 ||
        variant >= instance->GetPartVariantCount(part))
      continue;
    // Variants count from 0: a part with three takes 0, 1 and 2, while 3 was skipped above. The
    // part was tested before its variant count was asked for.
    instance->SetPartVariant(part, variant);
  }
  // Success depends on the tag having objects, not on any of them having changed.
  if (tagged.Count() == 0) w.Error("ClientScriptSystem_c::Show_ChangeVariationOnTagged error");
  return w.Push(tagged.Count() > 0);
}

int ShowChangeCollisionOnTagged(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("ss")) {
    w.Error("Show.ChangeCollisionOnTagged: error");
    return w.Push(false);
  }
  const String_T<256> name = w.Text<256>(2);
  GrowArray_T<SceneObject_c*, 16> tagged;
  Gather(w.Text<256>(1).Get(), &tagged);
  for (int i = 0; i < tagged.Count(); ++i) {
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(tagged.Data()[i]);
    if (!mesh) continue;
    // An empty name is a valid request here: it takes the collision mesh away.
    if (!name.Get()[0])
      mesh->ClearCollisionMesh();
    else
      mesh->SetCollisionMesh(name.Get(), true);
  }
  // Also true when no object carries the tag.
  return w.Push(true);
}

int ShowPlayAnimOnTagged(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  if (n < 2 || n > 3 || !w.Begins("ss") || (n == 3 && !w.IsAt(3, 's'))) {
    w.Error("Show.PlayAnimOnTagged: error");
    return w.Push(false);
  }
  const String_T<256> name = w.Text<256>(2);
  // Case does not matter, so "LOOP" loops too; any other third text plays the animation once.
  const bool loop = n == 3 && strcasecmp(w.TextAt(3), "loop") == 0;
  GrowArray_T<SceneObject_c*, 16> tagged;
  Gather(w.Text<256>(1).Get(), &tagged);
  for (int i = 0; i < tagged.Count(); ++i) {
    auto* mesh = dynamic_cast<SceneAnimMesh_c*>(tagged.Data()[i]);
    if (!mesh) continue;
    // An empty or one-character name is not looked up; the mesh is handed a null animation
    // instead.
    if (std::strlen(name.Get()) <= 1) {
      mesh->SetAnimation(nullptr, 30.0f, false);
      continue;
    }
    // A name of no animation kind is refused here rather than ending the program.
    Animation_c* animation = AnimationNameHasKind(name.Get()) ? AnimationCreate(name.Get()) : nullptr;
    // A failure does not end the loop, so a bad name is reported once for each animated mesh under
    // the tag.
    if (!animation) {
      w.Error("Show.PlayAnimOnTagged: can't spawn animation %s", name.Get());
      continue;
    }
    // The mode is set only when the mesh has accepted the animation.
    if (mesh->SetAnimation(animation, 30.0f, false))
      animation->SetPlaybackMode(loop ? ANIM_PLAY_LOOP : ANIM_PLAY_ONCE);
  }
  return w.Push(false);
}

int ShowPlaySound3D(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  // Everything is tested before a sound is created, including that the optional volume and pitch
  // are finite when given.
  const bool shaped = n >= 4 && n <= 6 && w.Begins("snnn") && w.Finite(2) && w.Finite(3) && w.Finite(4) &&
                      (n < 5 || w.Finite(5)) && (n < 6 || w.Finite(6));
  SceneSound_c* sound = shaped ? SceneSoundCreateByName(w.Text<256>(1).Get()) : nullptr;
  if (!sound) {
    w.Error("Show.PlaySound3D: error");
    return w.Push(false);
  }
  // The position is set before the sound enters the world and before it plays.
  sound->PlaceAt(D3DXVECTOR4(w.Number(2), w.Number(3), w.Number(4), 1.0f));
  WorldAddObject(sound);
  // The word keeps no pointer to the sound and cannot end it later, so automatic deletion is
  // switched on before Play.
  sound->SetAutoDelete(true);
  sound->SetVolume(n >= 5 ? w.Number(5) : 1.0f, 0.0);
  sound->SetPitch(n >= 6 ? w.Number(6) : 1.0f);
  sound->Play();
  return w.Push(true);
}

int ShowResetFog(lua_State* state) {
  ShowWord_c w(state);
  // Works on a copy and hands it back in one call, so the lighting is not seen half reset;
  // everything but the fog goes back as it was read.
  LandLighting_c lighting = *LandLightingGetParams();
  // Both loops must bind by reference, or only temporaries would be reset.
  for (LandLightingSet_t& set : lighting.m_aSets)
    for (FogParams_t& fog : set.m_aFog) FogParamsReset(&fog);
  LandLightingSetParams(&lighting, false);
  return w.Push(true);
}

int ShowWeather(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("b")) {
    w.Error("ClientScriptSystem_c::Weather error");
    return w.Push(false);
  }
  // Without this world there is no weather to switch, and the word still succeeds.
  if (g_pTesselWorld) {
    if (w.Bool(1))
      g_pTesselWorld->CreateWeatherParticles();
    else
      g_pTesselWorld->RemoveWeatherParticles();
  }
  return w.Push(true);
}
}  // namespace

// The extern declaration in ShowWords.h gives this const array external linkage. The null pair
// marks the end for Lua's registration and must stay last.
const luaL_Reg g_ShowSceneWords[] = {
    {"GameEffect", ShowGameEffect},
    {"GameEffectEffect", ShowGameEffectEffect},
    {"GameEffectOnTagged", ShowGameEffectOnTagged},
    {"GameEffectCleanTagged", ShowGameEffectCleanTagged},
    {"KillTaggedParticles", ShowKillTaggedParticles},
    {"KillTaggedObject", ShowKillTaggedObject},
    {"AddObject", ShowAddObject},
    {"ChangeVariationOnTagged", ShowChangeVariationOnTagged},
    {"ChangeCollisionOnTagged", ShowChangeCollisionOnTagged},
    {"PlayAnimOnTagged", ShowPlayAnimOnTagged},
    {"PlaySound3D", ShowPlaySound3D},
    {"ResetFog", ShowResetFog},
    {"Weather", ShowWeather},
    {nullptr, nullptr},
};
