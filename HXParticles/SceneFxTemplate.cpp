// SceneFxTemplate.cpp -- the template table, the fx_ description commands, the slot and tag
// tables and the prefetching of templates.
#include "HXParticles/SceneFxTemplate.h"

#include <cctype>
#include <cfloat>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/Crc32.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "core/StaticInit.h"
#include "scene/Animation.h"
#include "scene/SceneMeshObject.h"
#include "sound/FMSample.h"
#include "sound/SoundTables.h"

namespace {

// Keeps the effect templates in a table keyed by name and fills them from the fx_ console
// commands: "fx_new" picks the current template, and the commands after it write into that one.
// Slots and tags live in two small tables of name hashes, and templates store only the resulting
// numbers. Prefetching is counted per template and selected by tag; a map's name serves as the tag
// of the templates that belong to it. FxTemplatesInit registers the commands, so it has to run
// before a description file is read, and FxTemplatesClear undoes prefetches, templates, tags and
// later slots together.
StringHash_T<4096, SceneFxTemplate_t> g_Templates;
// Points at a template that the table owns, so it must be cleared whenever the templates are
// deleted.
SceneFxTemplate_t* g_pCurrent = nullptr;

// The slot table: constant-initialised, since the game registers its slots at static start.
uint32_t g_auSlotHashes[kFxSlotCount] = {};
int32_t g_iSlotCount = 0;
// The slots that were there before the effects' start; their shutdown trims the table back.
int32_t g_iSlotsBeforeStart = -1;

// CRCs of the lower-cased tag names. A tag's number is its position here plus one, which keeps 0
// free for untagged templates.
uint32_t g_auTags[kFxTagCount] = {};
int32_t g_iTagCount = 0;

String256_c g_sMapName;
FxProgressCount_t g_pfnProgressCount = nullptr;
FxProgressStep_t g_pfnProgressStep = nullptr;

// A name's position here is the number stored in m_iAttachPoint, so reordering the list changes
// what stored numbers mean.
const char* const kAttachPoints[kFxAttachNone] = {"lpalm",   "rpalm",   "head",    "lshield", "rshield",
                                                  "custom0", "custom1", "custom2", "custom3"};

// The game's slots, in the order the game depends on.
struct GameSlots_s {
  // The first call also puts COMMON at index 0, so STUN becomes 1 and BURN_0 becomes 2. A name
  // inserted in the middle would shift the ones after it.
  GameSlots_s() {
    static const char* const kNames[] = {"STUN",
                                         "BURN_0",
                                         "BURN_1",
                                         "CURSE_0",
                                         "CURSE_1",
                                         "CURSE_2",
                                         "BLESS_0",
                                         "BLESS_1",
                                         "RADIOACTIVITY_0",
                                         "RADIOACTIVITY_1",
                                         "EXCLAMATION",
                                         "SELECTION_HL",
                                         "TARGET_HL",
                                         "RPG_MARKS",
                                         "PASSIVE_SLOTTED_0",
                                         "PASSIVE_SLOTTED_1",
                                         "CHAMPION_0",
                                         "CHAMPION_1",
                                         "CHAMPION_3",
                                         "CHAMPION_4",
                                         "CHAMPION_5",
                                         "FREEZE",
                                         "BOSS_CONTAINER",
                                         "CTF_FLAG"};
    for (const char* name : kNames) FxSlotGetIndex(name);
  }
};
STATIC_INIT(STATIC_INIT_GAME_MISC) GameSlots_s g_GameSlots;

// Six numbers into an envelope: peak, sustain level, then the four spans.
AdsrEnvelope_t EnvelopeFromArgs(const ConArgs_c& args) {
  AdsrEnvelope_t envelope;
  envelope.Reset();
  envelope.Rewind();
  envelope.SetLevels(args.GetFloat(0), args.GetFloat(1));
  envelope.SetTimes(args.GetFloat(2), args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
  return envelope;
}

// The match is exact and case-sensitive. On -1 the calling commands return early and leave the
// template's attach point as it was.
int32_t AttachPointIndex(const char* name) {
  for (int32_t i = 0; i < kFxAttachNone; ++i)
    if (std::strcmp(kAttachPoints[i], name) == 0) return i;
  return -1;
}

using FxApply_t = void (*)(SceneFxTemplate_t& fx, const ConArgs_c& args);

// One description command: it writes into the current template, and does nothing without one
// (except "fx_new", which makes it).
class ConCmd_Fx_c : public ConsoleCommand_c {
 public:
  ConCmd_Fx_c(const char* name, const char* signature, const char* help, FxApply_t apply)
      : ConsoleCommand_c(name, signature), m_pfnApply(apply) {
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool& result) override {
    if (g_pCurrent) m_pfnApply(*g_pCurrent, args);
  }

 private:
  FxApply_t m_pfnApply;
};

class ConCmd_fx_new_c : public ConsoleCommand_c {
 public:
  ConCmd_fx_new_c() : ConsoleCommand_c("fx_new", "s") {
    m_pHelp = "creates new game effect, marks it as current";
  }
  void Execute(const ConArgs_c& args, bool& result) override { FxTemplateNew(args.GetString(0)); }
};

ConCmd_fx_new_c g_FxNew;
// The letters of each signature give the arguments in order, "s" for a string and "n" for a
// number; the indices a function reads must agree with them.
ConCmd_Fx_c g_aFxCommands[] = {
    {"fx_particles", "sn", "specifies particle effect",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_pParticles = ParticleAddRecord(a.GetString(0));
       fx.m_fParticleScale = a.GetFloat(1);
     }},
    {"fx_sound", "s", "specifies sound effect",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_sSound = a.GetString(0); }},
    {"fx_sound_volume", "nnnnnn", "specifies sound effect which is looping",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_SoundVolume = EnvelopeFromArgs(a); }},
    {"fx_light_color", "nnnnnn", "specifies light color R G B +-dR +-dG +-dB",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_vLightColour = D3DXVECTOR4(a.GetFloat(0), a.GetFloat(1), a.GetFloat(2), 1.0f);
       fx.m_vLightSpread = D3DXVECTOR4(a.GetFloat(3), a.GetFloat(4), a.GetFloat(5), 0.0f);
       // Only this command turns the light on. Brightness and range alone fill their envelopes but
       // leave the flag untouched.
       fx.m_bHasLight = 1;
     }},
    {"fx_light_brightness", "nnnnnn", "specifies light brightness ADSR",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_LightBrightness = EnvelopeFromArgs(a); }},
    {"fx_light_range", "nnnnnn", "specifies light range ADSR",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_LightRange = EnvelopeFromArgs(a); }},
    {"fx_light_daynight", "n", "specifies light day night flag",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_bDayNightLight = a.GetFloat(0) != 0.0f; }},
    {"fx_animmesh", "ssn", "specifies anim mesh effect",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_sMesh = a.GetString(0);
       fx.m_sAnimation = a.GetString(1);
       fx.m_fAnimationSpeed = a.GetFloat(2);
     }},
    {"fx_anim_fade", "nnnnnn", "specifies anim fade ADSR",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_MeshFade = EnvelopeFromArgs(a); }},
    {"fx_anim_scale", "nnnnnn", "specifies anim scale ADSR",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_MeshScale = EnvelopeFromArgs(a); }},
    {"fx_lifetime", "n", "specifies global effect life time",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_dLifetime = a.GetFloat(0); }},
    {"fx_attachedrotate", "n", "sync w/ object rotation",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_bFollowRotation = a.GetFloat(0) != 0.0f; }},
    {"fx_offset", "nnn", "set local offset",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_vOffset = a.GetVector3(0); }},
    {"fx_changefadelifetime", "n", "adsr's ( S = m_fLifeTime - A - D - R ) if true",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_bStretchEnvelopes = a.GetFloat(0) != 0.0f; }},
    {"fx_attach2effect", "s", "spawn effect and attach to it's aninmesh if any",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_sChained = a.GetString(0); }},
    {"fx_delay", "n", "set startup delay",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_dStartDelay = a.GetFloat(0); }},
    {"fx_sinblend", "nnn", "sin confined blend periods count",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_iBlendPeriods = a.GetInt(0);
       const float low = a.GetFloat(1), high = a.GetFloat(2);
       // The period count is already stored at this point, so a reversed range keeps the old
       // limits but still changes the count. For example, "3 0.5 300" gives 3 periods between 0
       // and 255.
       if (low > high) return;
       fx.m_iBlendLow = low < 1.0f ? 0 : a.GetInt(1);
       fx.m_iBlendHigh = high > 255.0f ? 255 : a.GetInt(2);
     }},
    {"fx_slot", "s", "set slot",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_sSlot = a.GetString(0);
       // Slot names are hashed as they are spelled, so upper-casing lets "burn_0" find the
       // registered BURN_0. An unknown name gets a new slot here.
       fx.m_sSlot.ToUpper();
       fx.m_iSlot = FxSlotGetIndex(fx.m_sSlot);
     }},
    {"fx_attachtransform", "s", "set attached transform",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       const int32_t point = AttachPointIndex(a.GetString(0));
       if (point < 0) return;
       fx.m_iAttachPoint = point;
       // Both attach commands write the same attach point, so the later one wins, and this flag
       // records which kind it was.
       fx.m_bRigidAttach = 0;
     }},
    {"fx_agony", "n", "set agony time",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_dDyingTime = a.GetFloat(0); }},
    {"fx_loopframes", "nn", "set frames for anim loop",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_iLoopFirst = a.GetInt(0);
       fx.m_iLoopLast = a.GetInt(1);
     }},
    {"fx_randomframe", "nn", "set anim min/max random start frame",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       fx.m_iRandomFrameLowest = a.GetInt(0);
       fx.m_iRandomFrameHighest = a.GetInt(1);
     }},
    {"fx_smoothtime", "n", "set smooth move time",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_dSmoothTime = a.GetFloat(0); }},
    {"fx_tag", "s", "set effect tag",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       // A name the full table refuses leaves the template's tag as it was.
       if (const int32_t tag = FxTagGetIndex(a.GetString(0))) fx.m_iTag = tag;
     }},
    {"fx_diewithattacher", "n", "die with attacher",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_bDieWithAttacher = a.GetFloat(0) != 0.0f; }},
    {"fx_billboard", "", "set billborad mesh",
     [](SceneFxTemplate_t& fx, const ConArgs_c&) { fx.m_iBillboard = 1; }},
    {"fx_smoothslope", "n", "set slope smooth transform",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) { fx.m_dSlopeSmoothing = a.GetFloat(0); }},
    {"fx_attachtransform_rigid", "s", "attach point of initial pose",
     [](SceneFxTemplate_t& fx, const ConArgs_c& a) {
       const int32_t point = AttachPointIndex(a.GetString(0));
       if (point < 0) return;
       fx.m_iAttachPoint = point;
       fx.m_bRigidAttach = 1;
     }},
};

// Calls the function on every template, in table order.
template <typename Function_t>
void ForEachTemplate(Function_t function) {
  // The step to the next entry comes after the call, so the function may delete the template but
  // must leave the table's entries in place.
  for (auto* entry = g_Templates.First(); entry; entry = g_Templates.Next(entry)) function(entry->m_pValue);
}

void DeleteTemplate(SceneFxTemplate_t* fx) {
  // Templates are built by placement new in memory from MemAlloc, so the destructor is called by
  // hand and the block goes back through MemFree, not delete.
  fx->~SceneFxTemplate_t();
  MemFree(fx);
}

}  // namespace

// The defaults stand for commands a description leaves out: without "fx_lifetime" the lifetime is
// DBL_MAX, and without envelope commands the volume, fade and scale use the envelope that lasts
// forever.
SceneFxTemplate_t::SceneFxTemplate_t(const char* name)
    : m_sName(name),
      m_SoundVolume(AdsrEnvelopeForever()),
      m_dLifetime(DBL_MAX),
      m_MeshFade(AdsrEnvelopeForever()),
      m_MeshScale(AdsrEnvelopeForever()),
      m_sSlot("COMMON") {}

SceneFxTemplate_t* FxTemplateFind(const char* name) { return name ? g_Templates.Get(name) : nullptr; }

// Gives null for an index outside the list as well as for a listed name that no description has
// defined.
SceneFxTemplate_t* FxKeptTemplate(int index) {
  static constexpr const char* kKept[kFxKeptTemplateCount] = {"SELECT_CUR_FX", "SELECT_FX", "TARGET_NPC_FX"};
  // Looked up each time: a description file read again may define them anew.
  return index >= 0 && index < kFxKeptTemplateCount ? FxTemplateFind(kKept[index]) : nullptr;
}

bool FxTemplateIsKept(const SceneFxTemplate_t* fxTemplate) {
  // This test is needed because FxKeptTemplate returns null for an undefined name, and a null
  // argument would then compare equal and count as kept.
  if (!fxTemplate) return false;
  for (int i = 0; i < kFxKeptTemplateCount; ++i)
    if (FxKeptTemplate(i) == fxTemplate) return true;
  return false;
}

SceneFxTemplate_t* FxTemplateNew(const char* name) {
  // Cleared first so that a failed call leaves no current template; the commands that follow then
  // do nothing instead of changing the previous effect.
  g_pCurrent = nullptr;
  if (!name) return nullptr;
  // A known name is reopened, not reset: fields that the new description does not mention keep
  // their earlier values, and pointers to the template stay valid.
  if (SceneFxTemplate_t* found = g_Templates.Get(name)) return g_pCurrent = found;
  auto* fx = new (MemAlloc(sizeof(SceneFxTemplate_t))) SceneFxTemplate_t(name);
  // The table keeps the key pointer: the template's own name.
  if (g_Templates.Insert(fx, fx->m_sName) != HASH_INSERTED) {
    DeleteTemplate(fx);
    return nullptr;
  }
  return g_pCurrent = fx;
}

SceneFxTemplate_t* FxTemplateGetCurrent() { return g_pCurrent; }

bool FxExecFile(const char* fileName) {
  // Commands placed in the file before its first "fx_new" must not reach a template left current
  // by earlier work.
  g_pCurrent = nullptr;
  return ConsoleCommandCall("exec", fileName);
}

// Searches the hashes in order and adds the name if it is new, unless lookupOnly is set, in which
// case an unknown name gives -1. Only hashes are kept, so two names with equal hashes share one
// index, the lower one.
int32_t FxSlotGetIndex(const char* name, bool lookupOnly) {
  // COMMON has to take index 0 before any other name, because 0 is also what a full table returns.
  // Even a lookup-only call on an empty table adds it.
  if (g_iSlotCount == 0) g_auSlotHashes[g_iSlotCount++] = NameHash("COMMON");
  const uint32_t hash = NameHash(name ? name : "");
  for (int32_t i = 0; i < g_iSlotCount; ++i)
    if (g_auSlotHashes[i] == hash) return i;
  if (lookupOnly) return -1;
  if (g_iSlotCount >= kFxSlotCount) {
    Warning("FxSlotGetIndex: no room for the effect slot '%s', it shares slot COMMON", name ? name : "");
    return 0;
  }
  g_auSlotHashes[g_iSlotCount] = hash;
  return g_iSlotCount++;
}

int32_t FxSlotGetCount() { return g_iSlotCount; }

// Upper and lower case make no difference, and a name seen for the first time is added. The result
// starts at 1; 0 means that the table is full.
int32_t FxTagGetIndex(const char* name) {
  String256_c lower(name ? name : "");
  lower.ToLower();
  const char* text = lower;
  const uint32_t crc = Crc32(text, std::strlen(text));
  for (int32_t i = 0; i < g_iTagCount; ++i)
    if (g_auTags[i] == crc) return i + 1;
  if (g_iTagCount >= kFxTagCount) {
    Warning("FxTagGetIndex: no room for the effect tag '%s', it stays untagged", text);
    return 0;
  }
  g_auTags[g_iTagCount++] = crc;
  // The count after the increment is the new tag's number: the first tag sits at position 0 and
  // returns 1, matching the i + 1 of the search above.
  return g_iTagCount;
}

void FxTemplatePrefetch(SceneFxTemplate_t* fx) {
  // Only the call that raises the count from 0 loads anything. After two prefetches the count is
  // 2; the first unfetch lowers it to 1 and keeps the data, the second reaches 0 and releases it.
  if (!fx || fx->m_iPrefetchCount++ > 0) return;
  if (fx->m_sSound[0])
    if (SoundInfoTable_c* sound = SoundInfoFind(fx->m_sSound)) SoundInfoAcquireSamples(sound);
  if (!fx->m_sMesh[0]) return;
  // The mesh goes into the effects' mesh class, which exists once SceneFxInit has run. The
  // animation is loaded only if this mesh was made.
  fx->m_pPrefetchedMesh = SceneAnimMeshCreate(fx->m_sMesh, 0, FxMeshClassGet());
  if (fx->m_pPrefetchedMesh && fx->m_sAnimation[0])
    fx->m_pPrefetchedAnimation = AnimationCreate(fx->m_sAnimation);
}

void FxTemplateUnfetch(SceneFxTemplate_t* fx) {
  if (!fx || fx->m_iPrefetchCount <= 0) return;
  // While other prefetches are outstanding, the sound samples, mesh and animation stay loaded.
  if (--fx->m_iPrefetchCount > 0) return;
  if (fx->m_sSound[0])
    if (SoundInfoTable_c* sound = SoundInfoFind(fx->m_sSound)) SoundInfoReleaseSamples(sound);
  if (SceneAnimMesh_c* mesh = fx->m_pPrefetchedMesh) {
    fx->m_pPrefetchedMesh = nullptr;
    // Kept out of the world unless someone filed it there.
    if (mesh->QLink_T<0>::IsLinked() && !(mesh->m_uFlags & SCENE_OBJECT_REMOVED)) WorldRemoveObject(mesh);
    mesh->Release();
  }
  if (Animation_c* animation = fx->m_pPrefetchedAnimation) {
    fx->m_pPrefetchedAnimation = nullptr;
    animation->Destroy();
  }
}

// Tag -1 takes every template and 0 the untagged ones; other values take the templates with that
// tag. Progress is reported for tag 0 only.
void FxTemplatesPrefetch(int32_t tag) {
  if (tag == 0 && g_pfnProgressCount) {
    int count = 0;
    // Counts with the same test that the loop below uses, so the number announced equals the
    // number of steps. Templates that are already prefetched or have nothing to load are included,
    // since they report a step too.
    ForEachTemplate([&](SceneFxTemplate_t* fx) { count += fx->m_iTag == 0; });
    g_pfnProgressCount(count);
  }
  ForEachTemplate([&](SceneFxTemplate_t* fx) {
    if (tag != -1 && fx->m_iTag != tag) return;
    FxTemplatePrefetch(fx);
    if (tag == 0 && g_pfnProgressStep) g_pfnProgressStep();
  });
}

// Lowers the counts that FxTemplatesPrefetch raised for the same tag, so the two should be called
// in pairs; a template whose count is already 0 is left alone.
void FxTemplatesUnfetch(int32_t tag) {
  ForEachTemplate([&](SceneFxTemplate_t* fx) {
    if (tag == -1 || fx->m_iTag == tag) FxTemplateUnfetch(fx);
  });
}

void FxSetProgressCallbacks(FxProgressCount_t count, FxProgressStep_t step) {
  g_pfnProgressCount = count;
  g_pfnProgressStep = step;
}

void FxMapLoaded(const char* mapName) {
  g_sMapName = mapName ? mapName : "";
  // A template joins a map through "fx_tag" with the map's name. The tag is found or created here,
  // so a map without effects of its own simply matches no template.
  FxTemplatesPrefetch(FxTagGetIndex(g_sMapName));
}

void FxMapUnloaded() {
  if (!g_sMapName[0]) return;
  // Uses the stored name, so the tag is the one FxMapLoaded used and the counts fall on the same
  // templates, provided their tags have not changed in between.
  FxTemplatesUnfetch(FxTagGetIndex(g_sMapName));
  g_sMapName = "";
}

void FxTemplatesInit() {
  // Must come before the slot count is recorded below: on a repeated start it trims the table to
  // the old mark and resets that mark to -1, so the new mark leaves out slots added by earlier
  // descriptions.
  FxTemplatesClear();
  ConsoleCommand_c::Register(&g_FxNew, true);
  for (ConCmd_Fx_c& command : g_aFxCommands) ConsoleCommand_c::Register(&command, true);
  if (g_iSlotsBeforeStart < 0) g_iSlotsBeforeStart = FxSlotGetCount();
  // Appended, not looked up: "BURN_1" has the empty name's hash (0), and lookups find it first.
  if (g_iSlotCount < kFxSlotCount) g_auSlotHashes[g_iSlotCount++] = NameHash("");
}

void FxTemplatesClear() {
  // Each prefetch count is run down to zero before deletion, so the samples, mesh and animation
  // are let go however many prefetches were outstanding.
  ForEachTemplate([](SceneFxTemplate_t* fx) {
    while (fx->m_iPrefetchCount > 0) FxTemplateUnfetch(fx);
    DeleteTemplate(fx);
  });
  // The keys are the templates' own name strings, which are gone by now, so the entries have to be
  // dropped before anything is looked up by name again.
  g_Templates.Clear();
  g_pCurrent = nullptr;
  g_sMapName = "";
  if (g_iSlotsBeforeStart >= 0) {
    // Slots are trimmed, not emptied, because the game's own were registered once at static start
    // and would not come back. With 25 slots at the start and 30 now, the last 5 go.
    g_iSlotCount = g_iSlotsBeforeStart;
    g_iSlotsBeforeStart = -1;
  }
  // Tag numbers are held by the templates just deleted, so numbering can begin at 1 again for the
  // next set of descriptions.
  g_iTagCount = 0;
}

// Null starts the walk. The given template is searched for from the beginning on each call, so a
// full walk costs quadratic time; one that is not in the table, or is the last, gives null.
SceneFxTemplate_t* FxTemplateNext(SceneFxTemplate_t* fx) {
  auto* entry = g_Templates.First();
  if (fx) {
    while (entry && entry->m_pValue != fx) entry = g_Templates.Next(entry);
    if (entry) entry = g_Templates.Next(entry);
  }
  return entry ? entry->m_pValue : nullptr;
}
