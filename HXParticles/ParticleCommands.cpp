// ParticleCommands.cpp -- "particle_effect_declare", "particle_effect" and the effect field commands.
#include "HXParticles/ParticleCommands.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"

namespace {
using FieldSetter_t = void (*)(Effect_t& effect, const ConArgs_c& args);

// A command that changes the current effect; nothing happens while none is selected.
class ParticleFieldCommand_c : public ConsoleCommand_c {
 public:
  ParticleFieldCommand_c(const char* name, const char* signature, const char* help, FieldSetter_t setter)
      : ConsoleCommand_c(name, signature), m_pSetter(setter) {
    // The help text comes from a string literal in the tables below, so it lives as long as the
    // program.
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool& result) override {
    // The effect is looked up on each run, not at registration, so one command object serves
    // whichever effect is current at that moment. `result` is left as the caller set it.
    if (Effect_t* effect = ParticleGetCurrentEffect()) m_pSetter(*effect, args);
  }

 private:
  // A plain function pointer is enough, because the setters are free functions or lambdas that
  // capture nothing.
  FieldSetter_t m_pSetter;
};

using Action_t = void (*)(const ConArgs_c& args);

// A command that acts whether or not an effect is selected.
class ParticleActionCommand_c : public ConsoleCommand_c {
 public:
  ParticleActionCommand_c(const char* name, const char* signature, const char* help, Action_t action)
      : ConsoleCommand_c(name, signature), m_pAction(action) {
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool& result) override { m_pAction(args); }

 private:
  Action_t m_pAction;
};

// Set at the first texture that fails to load and not reset afterwards, so a script with many
// missing textures traces a single name. The flag is shared by every effect.
bool g_bTextureCommandTraced = false;

int I(const ConArgs_c& a, int i) { return a.GetInt(i); }
float F(const ConArgs_c& a, int i) { return a.GetFloat(i); }

// One row per command. The signature must hold one letter for each argument the setter reads:
// "nnnn" goes with a setter that reads indices 0 to 3.
struct FieldCommand_t {
  const char* m_pName;
  const char* m_pSignature;
  const char* m_pHelp;
  FieldSetter_t m_pSetter;
};

// The old mesh is released and the pointer cleared before loading, so a failed load leaves the
// effect with a null mesh, which ParticleDrawMeshEffect skips. The name is stored either way.
void SetMesh(Effect_t& e, const ConArgs_c& a) {
  RenderObjectRelease(e.m_pMesh);
  e.m_pMesh = nullptr;
  String_T<256> name(ParticleGetNamePrefix());
  name += a.GetString(0);
  MeshInstance_c* instance = MeshInstanceCreate(name, 0);
  // The mesh flags can be read only from an instance, so a plain one is made first. If bit 0x8 is
  // set, an instanced one replaces it.
  if (instance && instance->GetMesh() && ((instance->GetMesh()->m_iFlags & 0x8))) {
    MeshInstance_c* instanced = MeshInstanceCreate(name, MESH_INSTANCE_INSTANCED);
    // The plain instance is given up only after the second creation has run. If that creation
    // returned null, the effect gets null, not the plain instance.
    RenderObjectRelease(instance);
    instance = instanced;
  }
  e.m_pMesh = instance;
  // Stores the joined name, prefix included, cut to the size of the field and always terminated.
  std::snprintf(e.m_szMesh, sizeof(e.m_szMesh), "%s", name.GetBuffer());
}

// The old animation goes in every case, so a name that ParticleIsAnimationName rejects serves to
// clear the animation.
void SetMeshAnimation(Effect_t& e, const ConArgs_c& a) {
  String_T<256> name(ParticleGetNamePrefix());
  name += a.GetString(0);
  if (e.m_pMeshAnimation) e.m_pMeshAnimation->Destroy();
  e.m_pMeshAnimation = ParticleIsAnimationName(name) ? AnimationCreate(name) : nullptr;
  std::snprintf(e.m_szMeshAnimation, sizeof(e.m_szMeshAnimation), "%s", name.GetBuffer());
}

// Unlike the mesh and animation setters, this one passes the argument on without the prefix. An
// empty argument takes the texture away without trying to load anything.
void SetTexture(Effect_t& e, const ConArgs_c& a) {
  const char* name = a.GetString(0);
  RenderObjectRelease(e.m_pTexture);
  e.m_pTexture = name[0] ? RenderTextureLoadNamed(name, D3DPOOL_MANAGED) : nullptr;
  std::snprintf(e.m_szTexture, sizeof(e.m_szTexture), "%s", name);
  if (!e.m_pTexture && !g_bTextureCommandTraced) {
    g_bTextureCommandTraced = true;
    ParticleTrace("%s", name);
  }
}

// Registered in this order, ahead of the tool commands. A new field command needs only a new row.
// Some rows write the same fields: "particle_restarttime" with 500 sets both restart values to
// 500, and a later "particle_restartrandtime" overwrites both.
const FieldCommand_t kFieldCommands[] = {
    {"particle_effect_mesh", "s", "particle_effect_mesh /// loads mesh for effect", SetMesh},
    {"particle_effect_scaling", "n", "particle_effect_scaling /// loads scaling for effect",
     [](Effect_t& e, const ConArgs_c& a) { e.m_bScaling = I(a, 0) != 0; }},
    {"particle_effect_rotation", "nnnn", "particle_effect_rotation /// loads mesh effect rotation yaw",
     [](Effect_t& e, const ConArgs_c& a) {
       // These three are used as yaw, pitch and roll, in that order and in radians, when
       // DrawMeshes builds the effect's rotation.
       e.m_afRotation[0] = F(a, 0), e.m_afRotation[1] = F(a, 1), e.m_afRotation[2] = F(a, 2);
       e.m_iStartRotation = I(a, 3);
     }},
    {"particle_effect_mesh_animation", "s",
     "particle_effect_mesh_animation /// loads mesh animation for effect", SetMeshAnimation},
    {"particle_texture", "s", "particle_texture /// selects particle effect texture", SetTexture},
    {"particle_type", "n", "particle_type /// choose particle type",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iType = I(a, 0); }},
    {"particle_layer", "n", "particle_layer /// choose particle layer",
     [](Effect_t& e, const ConArgs_c& a) {
       // The layer is a set of flag bits, so it goes through a 64-bit integer: 2147483648 does not
       // fit a signed 32-bit int, but arrives here as 0x80000000. A float carries 24 significant
       // bits, so the set bits must lie within such a span to arrive exactly.
       e.m_uLayer = static_cast<uint32_t>(static_cast<uint64_t>(DoubleToInt64(F(a, 0))));
     }},
    {"particle_blend", "nnn", "particle_blend /// selects particle effect blending mode",
     [](Effect_t& e, const ConArgs_c& a) {
       for (int i = 0; i < 3; ++i) e.m_aiBlend[i] = I(a, i);
     }},
    {"particle_emissionrate", "n", "particle_emissionrate /// selects particle effect emission rate",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fEmissionRate = F(a, 0); }},
    {"particle_emissionlimit", "n", "particle_emissionlimit /// selects particle effect emission limit",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iEmissionLimit = I(a, 0); }},
    {"particle_lifetime", "nn", "particle_lifetime /// choose life time and delay Time",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iLifetime = I(a, 0), e.m_iDelay = I(a, 1); }},
    {"particle_restarttime", "n", "particle_restarttime /// choose restart time",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iRestartTime = e.m_iRestartRandTime = I(a, 0); }},
    {"particle_restartrandtime", "nn", "particle_restartrandtime /// choose emitter restart time",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iRestartTime = I(a, 0), e.m_iRestartRandTime = I(a, 1); }},
    {"particle_perlin_scale", "nnn", "particle_perlin_scale /// perlin noise scale",
     [](Effect_t& e, const ConArgs_c& a) {
       for (int i = 0; i < 3; ++i) e.m_afPerlinScale[i] = F(a, i);
     }},
    {"particle_perlin_speed", "nnn", "particle_perlin_speed /// perlin noise scale",
     [](Effect_t& e, const ConArgs_c& a) {
       for (int i = 0; i < 3; ++i) e.m_afPerlinSpeed[i] = F(a, i);
     }},
};

// The commands after the tool commands, in their order of registration.
const FieldCommand_t kLaterFieldCommands[] = {
    {"particle_lightning_segments", "n", "particle_lightning_segments /// segments",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iLightningSegments = I(a, 0); }},
    {"particle_lightning_width", "n", "particle_lightning_width /// width",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fLightningWidth = F(a, 0); }},
    {"particle_lightning_scale", "n", "particle_lightning_scale /// scale",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fLightningScale = F(a, 0); }},
    {"particle_lightning_step", "n", "particle_lightning_step /// random step flag",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iLightningStep = I(a, 0); }},
    {"particle_lightning_min_step", "n", "particle_lightning_min_step /// min random step",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iLightningMinStep = I(a, 0); }},
    {"particle_lightning_max_step", "n", "particle_lightning_max_step /// max random step",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iLightningMaxStep = I(a, 0); }},
    {"particle_axis_type", "n", "particle_axis_type /// axis",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iAxisType = I(a, 0); }},
    {"particle_render_pos_jitter", "n", "particle_render_pos_jitter /// render position jitter",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fJitter = F(a, 0); }},
    {"particle_render_boost", "n", "particle_render_boost /// render boost level",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iBoost = I(a, 0); }},
    {"particle_frames_dim", "n", "particle_frames_dim /// animation texture dimensions",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iFramesDim = I(a, 0); }},
    {"particle_spawn_density", "n", "particle_spawn_density /// spawn density",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fSpawnDensity = F(a, 0); }},
    {"particle_emission_radius", "n", "particle_emission_radius /// selects particle effect emission radius",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fEmissionRadius = F(a, 0); }},
    {"particle_animation_start_frame", "n", "particle_animation_start_frame /// start frame",
     [](Effect_t& e, const ConArgs_c& a) { e.m_iAnimationStartFrame = I(a, 0); }},
    {"particle_letter_spacing", "n", "particle_letter_spacing /// letter spacing",
     [](Effect_t& e, const ConArgs_c& a) { e.m_fLetterSpacing = F(a, 0); }},
    {"particle_random_alpha", "nn", "particle_random_alpha /// random alpha",
     [](Effect_t& e, const ConArgs_c& a) { e.m_afRandomAlpha[0] = F(a, 0), e.m_afRandomAlpha[1] = F(a, 1); }},
};

// The tool commands that pass their one string on.
template <Callbacker_T<const char*>* List>
void ToolString(const ConArgs_c& a) {
  // The list is a template argument, not a captured variable, so each instance is an ordinary
  // function that fits Action_t.
  List->Run(a.GetString(0));
}

// The tool commands that name an effect pass on prefix and name.
template <Callbacker_T<const char*>* List>
void ToolEffect(const ConArgs_c& a) {
  // Room for 63 characters and the terminator, the same limit the declare and select commands use
  // for a full name.
  char full[64];
  ParticleJoinName(full, a.GetString(0));
  List->Run(full);
}

void ToolBounds(const ConArgs_c& a) {
  // The six numbers live on the stack, so a subscriber may use the pointer only during the call
  // and must copy what it wants to keep.
  float bounds[6];
  for (int i = 0; i < 6; ++i) bounds[i] = F(a, i);
  g_ParticleToolBoundsCallbacks.Run(bounds);
}

// Takes over the command in both cases: it is either handed to the console or deleted here, so the
// caller must not use the pointer afterwards. The lookup has to come before Register, since that
// is what keeps a second registration from adding the same name again.
void AddCommand(ConsoleCommand_c* command) {
  if (ConsoleFindCommand(command->GetName())) {
    delete command;
    return;
  }
  ConsoleCommand_c::Register(command, false);
}

// Creates a separate command object for each row. The rows are static, so the strings and setters
// taken from them stay valid.
void AddFields(const FieldCommand_t* table, size_t count) {
  for (size_t i = 0; i < count; ++i)
    AddCommand(new ParticleFieldCommand_c(table[i].m_pName, table[i].m_pSignature, table[i].m_pHelp,
                                          table[i].m_pSetter));
}
}  // namespace

// These lists stand outside the unnamed namespace because the header declares them for
// subscribers. Their addresses also serve as template arguments above, which requires objects with
// static storage.
Callbacker_T<const char*> g_ParticleDeclareCallbacks;
Callbacker_T<const float*> g_ParticleToolBoundsCallbacks;
Callbacker_T<const char*> g_ParticleToolMeshCallbacks;
Callbacker_T<const char*> g_ParticleToolAnimationCallbacks;
Callbacker_T<const char*> g_ParticleToolActivateCallbacks;
Callbacker_T<const char*> g_ParticleToolLockCallbacks;
// While this is null, declaring a name that is already taken does nothing.
ParticleRenameHook_t g_pParticleRenameHook = nullptr;

// Only the subscriptions and the hook go; the console commands stay registered. A tool that wants
// notifications after a restart must subscribe and set its hook again. A new list added above
// needs its own line here.
void ParticleNotificationsClear() {
  g_ParticleDeclareCallbacks.Clear();
  g_ParticleToolBoundsCallbacks.Clear();
  g_ParticleToolMeshCallbacks.Clear();
  g_ParticleToolAnimationCallbacks.Clear();
  g_ParticleToolActivateCallbacks.Clear();
  g_ParticleToolLockCallbacks.Clear();
  g_pParticleRenameHook = nullptr;
}

// In a script, an effect is declared, then selected, and then filled by the field commands, which
// act on the current effect. Everything except the operator commands goes through AddCommand, so
// calling this twice is harmless for them.
void ParticleCommandsRegister() {
  AddCommand(new ParticleActionCommand_c(
      "particle_effect_declare", "s",
      "particle_effect_declare /// creates particle effect if it does not exist", [](const ConArgs_c& a) {
        char full[64];
        ParticleJoinName(full, a.GetString(0));
        // A free name is the simple case: the effect is made and, if that succeeded, announced.
        // Only a taken name goes on to the renaming hook below.
        if (!ParticleEffectFind(full)) {
          if (Effect_t* made = ParticleEffectDeclareFullName(full))
            g_ParticleDeclareCallbacks.Run(made->m_szName);
          return;
        }
        // Zero-filled, so a hook that copies a short name without its terminator still leaves a
        // proper string.
        char renamed[64] = {};
        if (!g_pParticleRenameHook || !g_pParticleRenameHook(full, renamed)) return;
        // Ends the string even if the hook filled all 64 bytes.
        renamed[63] = 0;
        if (ParticleEffectFind(renamed)) return;  // the other name is taken too: left alone
        if (Effect_t* made = ParticleEffectDeclareFullName(renamed)) {
          // The alias is set before the subscribers run, so they can already rely on it. If "fire"
          // is taken and the hook writes "fire2", the new effect is made as "fire2", "fire" is
          // declared for it, and the subscribers get the effect's own name.
          ParticleDeclareName(full, made);
          g_ParticleDeclareCallbacks.Run(made->m_szName);
        }
      }));
  AddCommand(new ParticleActionCommand_c(
      "particle_effect", "s", "particle_effect /// selects active partice effect", [](const ConArgs_c& a) {
        char full[64];
        ParticleJoinName(full, a.GetString(0));
        // The result of the lookup is passed on even when nothing was found. An unknown name
        // therefore hands over null, and does not leave the choice to an early return as the
        // declare command does.
        ParticleSetCurrentEffect(ParticleEffectFind(full));
      }));
  AddFields(kFieldCommands, std::size(kFieldCommands));
  AddCommand(new ParticleActionCommand_c(
      "particle_tool_bounds", "nnnnnn", "particle_tool_bounds /// particle system bounding box", ToolBounds));
  AddCommand(new ParticleActionCommand_c("particle_tool_mesh", "s",
                                         "particle_tool_mesh /// particle system emission mesh",
                                         ToolString<&g_ParticleToolMeshCallbacks>));
  AddCommand(new ParticleActionCommand_c("particle_tool_animation", "s",
                                         "particle_tool_animation /// particle system mesh animation",
                                         ToolString<&g_ParticleToolAnimationCallbacks>));
  // Kept apart from the first table only so that the tool commands register between the two.
  AddFields(kLaterFieldCommands, std::size(kLaterFieldCommands));
  ParticleOperatorsRegister();
  // This command and the next send the joined name, the form that also identifies an effect in
  // ParticleEffectFind. The mesh and animation commands above send their argument unchanged.
  AddCommand(new ParticleActionCommand_c("particle_tool_cmd_0", "s",
                                         "[effect_name] // active effect in particle tool",
                                         ToolEffect<&g_ParticleToolActivateCallbacks>));
  AddCommand(new ParticleActionCommand_c("particle_tool_cmd_1", "s",
                                         "[effect_name] // lock effect in particle tool",
                                         ToolEffect<&g_ParticleToolLockCallbacks>));
}
