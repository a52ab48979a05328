// PersCommands.cpp -- the definition blocks of ".per" files, applied to the setup being loaded.
//
// Each command keeps its fields in a record of its own, which is the target of every block it
// parses; a block that fails to parse gives its record back as it was before the block, so that
// only the failing block is lost. The "state" field of "pers_anim_state" outlives its block: the
// single and sound blocks that follow belong to the state it last named, in whatever file.
// Writing a block back exports the setup's current values into a record of its own, so the
// fields a parse left behind (the current state's name among them) stay as they were.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "core/Report.h"
#include "scene/Animation.h"
#include "scene/ModulePers.h"
#include "scene/Pers.h"
#include "sound/SoundTables.h"

namespace {

constexpr uint32_t kShortText = 64;
constexpr uint32_t kLongText = 256;

// A setup block command that also writes the picked record of a setup back as its block.
class PersCommand_c : public ExtConCommand_c {
 public:
  using ExtConCommand_c::ExtConCommand_c;
  virtual bool WriteFrom(Pers_c& pers, const PersExportPick_t& pick, char* buffer, size_t capacity) = 0;
};

// A block command over a record of fields; Apply runs after a block parsed, Export is its inverse.
template <typename Fields_t>
class PersCommand_T : public PersCommand_c {
 public:
  using PersCommand_c::PersCommand_c;

  void* ConstructObject() override {
    // The copy is taken before the parser writes, so OnParseFailed can undo a half-read block.
    // There is one copy per command, so blocks of the same command must not nest.
    m_Saved = m_Fields;
    return &m_Fields;
  }
  void OnParseEnd() override { Apply(); }
  // For "pers_anim_state" this also restores the state name, so the blocks after a failed one
  // still go to the state named before it.
  void OnParseFailed() override { m_Fields = m_Saved; }
  bool WriteFrom(Pers_c& pers, const PersExportPick_t& pick, char* buffer, size_t capacity) override {
    // The registered offsets fit any record of this type, so a local one can be written out in
    // place of m_Fields. When Export fails, the && leaves the buffer untouched.
    Fields_t fields{};
    return Export(pers, pick, fields) && ExtConWriteBlockText(buffer, capacity, &fields, this);
  }

 protected:
  virtual void Apply() = 0;
  // The values applying the fields would have given the picked record; false when it is missing.
  virtual bool Export(Pers_c& pers, const PersExportPick_t& pick, Fields_t& fields) const = 0;

  Fields_t m_Fields{};
  Fields_t m_Saved{};
};

#define PERS_FIELD(record, member) static_cast<uint32_t>(offsetof(record, member))

template <size_t N>
void CopyText(char (&to)[N], const char* from) {
  // The array reference gives N, so the copy is cut to the field's size and ends in a zero. Null
  // becomes empty text, and the "%s" keeps percent signs in names from being read as formats.
  std::snprintf(to, N, "%s", from ? from : "");
}

const TesselAnimState_c* PickedState(Pers_c& pers, const PersExportPick_t& pick) {
  TesselAnimStorage_c* storage = pers.GetAnimStorage();
  // GetByIndex is reached only with an index inside the storage; for others the null makes Export
  // return false and no block is written.
  return pick.m_iState >= 0 && pick.m_iState < storage->GetCount() ? storage->GetByIndex(pick.m_iState)
                                                                   : nullptr;
}

const TesselAnimSingle_t* PickedSingle(Pers_c& pers, const PersExportPick_t& pick) {
  const TesselAnimState_c* state = PickedState(pers, pick);
  if (!state || pick.m_iSingle < 0 || pick.m_iSingle >= state->m_Singles.m_iCount) return nullptr;
  return &state->m_Singles.m_aSingles[pick.m_iSingle];
}

struct VersionFields_t {
  int32_t m_iMajor;
  int32_t m_iMinor;
};

// One version for the program, not one a setup: "pers_version" overwrites it, and an export writes
// the last one applied, or 2.0 before that, whichever setup is given.
struct PersVersion_t {
  int32_t m_iMajor = 2;
  int32_t m_iMinor = 0;
} g_PersVersion;

class CmdVersion_c : public PersCommand_T<VersionFields_t> {
 public:
  CmdVersion_c() : PersCommand_T("pers_version") {
    AddInt("major", PERS_FIELD(VersionFields_t, m_iMajor), 2);
    AddInt("minor", PERS_FIELD(VersionFields_t, m_iMinor), 0);
  }

 protected:
  // Needs no current setup. A major version of 3 or more only warns: the numbers are stored and
  // the blocks that follow still apply. So 2.9 passes silently and 3.0 warns.
  void Apply() override {
    g_PersVersion.m_iMajor = m_Fields.m_iMajor;
    g_PersVersion.m_iMinor = m_Fields.m_iMinor;
    if (m_Fields.m_iMajor >= 3) Warning("Invalid pers version %i.%i", m_Fields.m_iMajor, m_Fields.m_iMinor);
  }
  bool Export(Pers_c&, const PersExportPick_t&, VersionFields_t& fields) const override {
    fields = {g_PersVersion.m_iMajor, g_PersVersion.m_iMinor};
    return true;
  }
};

class CmdPhysic_c : public PersCommand_T<PersPhysic_t> {
 public:
  CmdPhysic_c() : PersCommand_T("pers_physic") {
    // The defaults come from a freshly made record, so the block and a setup without one start
    // from the same numbers. m_fCollisionRadius and m_uSecondFlag get no field here, which Apply
    // has to allow for.
    const PersPhysic_t made;
    AddFloat("body_width", PERS_FIELD(PersPhysic_t, m_fBodyWidth), made.m_fBodyWidth);
    AddFloat("walk_game_speed", PERS_FIELD(PersPhysic_t, m_fWalkGameSpeed), made.m_fWalkGameSpeed);
    AddFloat("walk_anim_speed", PERS_FIELD(PersPhysic_t, m_fWalkAnimSpeed), made.m_fWalkAnimSpeed);
    AddFloat("run_game_speed", PERS_FIELD(PersPhysic_t, m_fRunGameSpeed), made.m_fRunGameSpeed);
    AddFloat("run_anim_speed", PERS_FIELD(PersPhysic_t, m_fRunAnimSpeed), made.m_fRunAnimSpeed);
    AddFloat("rotation_fast_speed", PERS_FIELD(PersPhysic_t, m_fRotationFastSpeed),
             made.m_fRotationFastSpeed);
    AddFloat("rotation_game_speed", PERS_FIELD(PersPhysic_t, m_fRotationGameSpeed),
             made.m_fRotationGameSpeed);
    AddFloat("rotation_anim_speed", PERS_FIELD(PersPhysic_t, m_fRotationAnimSpeed),
             made.m_fRotationAnimSpeed);
    AddFloat("foot_step", PERS_FIELD(PersPhysic_t, m_fFootStep), made.m_fFootStep);
    AddFloat("scale", PERS_FIELD(PersPhysic_t, m_fScale), made.m_fScale);
    AddBool("weapon", PERS_FIELD(PersPhysic_t, m_bWeapon), false);
  }

 protected:
  void Apply() override {
    Pers_c* pers = PersGetCurrent();
    if (!pers) return;
    PersPhysic_t& fields = m_Fields;
    // A walk speed of 5 with a run speed of 4 raises the run speed to 5. The correction is made in
    // m_Fields, ahead of the copy into the setup.
    if (fields.m_fWalkGameSpeed > fields.m_fRunGameSpeed) {
      Warning("[%s] walk game speed > run game speed", pers->GetName());
      fields.m_fRunGameSpeed = fields.m_fWalkGameSpeed;
    }
    if (fields.m_fRotationFastSpeed <= 0.0f) {
      Warning("[%s] rotation fast speed is invalid: %f", pers->GetName(), fields.m_fRotationFastSpeed);
      fields.m_fRotationFastSpeed = 4.0f;
    }
    PersPhysic_t* physic = pers->GetPhysic();
    // The whole-record copy below would overwrite these two with whatever m_Fields holds, and the
    // block has no fields for them, so they are kept aside and put back. A new member without a
    // field needs the same.
    const float radius = physic->m_fCollisionRadius;
    const uint8_t second = physic->m_uSecondFlag;
    *physic = fields;
    physic->m_fCollisionRadius = radius;
    physic->m_uSecondFlag = second;
  }
  bool Export(Pers_c& pers, const PersExportPick_t&, PersPhysic_t& fields) const override {
    fields = *pers.GetPhysic();
    return true;
  }
};

struct BodyFields_t {
  char m_szMesh[kShortText];
};

class CmdBody_c : public PersCommand_T<BodyFields_t> {
 public:
  CmdBody_c() : PersCommand_T("pers_body") {
    AddString("mesh", PERS_FIELD(BodyFields_t, m_szMesh), kShortText, "");
  }

 protected:
  void Apply() override {
    // Only the name is stored. A mesh that cannot be had shows up later, when PersPrefetch asks
    // MeshLock for it.
    if (Pers_c* pers = PersGetCurrent()) pers->m_szBodyMesh = m_Fields.m_szMesh;
  }
  bool Export(Pers_c& pers, const PersExportPick_t&, BodyFields_t& fields) const override {
    CopyText(fields.m_szMesh, pers.GetBodyMesh());
    return true;
  }
};

// Shared by "pers_sound" and "pers_anim_sound", and embedded in SingleFields_t for a single's
// first sound.
struct SoundFields_t {
  char m_szName[kLongText];
  int32_t m_iFrame;
  float m_fVolume;
  float m_fPitch;
  float m_fChance;
};

// These offsets count from the start of SoundFields_t, so this suits commands whose record is
// exactly that type; CmdAnimSingle_c has to add the offset of its embedded record.
void AddSoundFields(ExtConCommand_c* command) {
  command->AddString("sound_name", PERS_FIELD(SoundFields_t, m_szName), kLongText, "");
  command->AddInt("sound_frame", PERS_FIELD(SoundFields_t, m_iFrame), 0);
  command->AddFloat("volume", PERS_FIELD(SoundFields_t, m_fVolume), 1.0f);
  command->AddFloat("pitch", PERS_FIELD(SoundFields_t, m_fPitch), 1.0f);
  command->AddFloat("chance", PERS_FIELD(SoundFields_t, m_fChance), 1.0f);
}

void ExportSound(const PersSound_t& sound, SoundFields_t& fields) {
  CopyText(fields.m_szName, sound.m_pSound ? sound.m_pSound->GetName() : "");
  fields.m_iFrame = sound.m_iFrame;
  fields.m_fVolume = sound.m_fVolume;
  fields.m_fPitch = sound.m_fPitch;
  fields.m_fChance = sound.m_fChance;
}

class CmdPersSound_c : public PersCommand_T<SoundFields_t> {
 public:
  CmdPersSound_c() : PersCommand_T("pers_sound") { AddSoundFields(this); }

 protected:
  void Apply() override {
    Pers_c* pers = PersGetCurrent();
    SoundInfoTable_c* sound = m_Fields.m_szName[0] ? SoundInfoFind(m_Fields.m_szName) : nullptr;
    if (!pers || !sound) return;
    // The initialiser is positional, so its order must match the members of PersSound_t.
    // AddSound's result is not needed: it warns by itself when the setup is full.
    pers->AddSound({sound, m_Fields.m_iFrame, m_Fields.m_fVolume, m_Fields.m_fPitch, m_Fields.m_fChance});
  }
  bool Export(Pers_c& pers, const PersExportPick_t& pick, SoundFields_t& fields) const override {
    if (pick.m_iSound < 0 || pick.m_iSound >= pers.GetSoundCount()) return false;
    ExportSound(pers.GetSound(pick.m_iSound), fields);
    return true;
  }
};

struct StateFields_t {
  char m_szState[kLongText];
  float m_fFadeIn;
  float m_fFadeOut;
  uint8_t m_bLooping;
  uint8_t m_bImmortal;
  uint8_t m_bConstSpeed;
  float m_fRate;
};

class CmdAnimState_c;
// Lets PersGetCurrentStateName reach the name kept in the command's record. The constructor sets
// it and the destructor clears it.
CmdAnimState_c* g_pStateCommand = nullptr;

class CmdAnimState_c : public PersCommand_T<StateFields_t> {
 public:
  CmdAnimState_c() : PersCommand_T("pers_anim_state") {
    AddString("state", PERS_FIELD(StateFields_t, m_szState), kLongText, "");
    AddFloat("fade_in", PERS_FIELD(StateFields_t, m_fFadeIn), 0.1f);
    AddFloat("fade_out", PERS_FIELD(StateFields_t, m_fFadeOut), 0.1f);
    AddBool("flag_looping", PERS_FIELD(StateFields_t, m_bLooping), false);
    AddBool("flag_immortal", PERS_FIELD(StateFields_t, m_bImmortal), false);
    AddBool("const_speed", PERS_FIELD(StateFields_t, m_bConstSpeed), false);
    AddFloat("rate", PERS_FIELD(StateFields_t, m_fRate), 30.0f);
    g_pStateCommand = this;
  }
  ~CmdAnimState_c() override {
    if (g_pStateCommand == this) g_pStateCommand = nullptr;
  }

  const char* GetStateName() const { return m_Fields.m_szState; }

 protected:
  void Apply() override {
    Pers_c* pers = PersGetCurrent();
    // Leaving early, here or when Declare gives null, does not undo the name: m_Fields.m_szState
    // has already become the current state for the blocks that follow.
    if (!pers) return;
    TesselAnimState_c* state = pers->GetAnimStorage()->Declare(AnimStateFromString(m_Fields.m_szState));
    if (!state) return;
    state->SetFlag(ANIM_STATE_LOOPING, m_Fields.m_bLooping);
    state->SetFlag(ANIM_STATE_IMMORTAL, m_Fields.m_bImmortal);
    state->SetFlag(ANIM_STATE_CONST_SPEED, m_Fields.m_bConstSpeed);
    // The three flags above are written either way, but a fade of 0 or less changes neither flag
    // nor time: this block can turn a fade on, not off.
    if (m_Fields.m_fFadeIn > 0.0f) {
      state->SetFlag(ANIM_STATE_FADE_IN, true);
      state->m_dFadeIn = m_Fields.m_fFadeIn;
    }
    if (m_Fields.m_fFadeOut > 0.0f) {
      state->SetFlag(ANIM_STATE_FADE_OUT, true);
      state->m_dFadeOut = m_Fields.m_fFadeOut;
    }
    state->m_fRate = m_Fields.m_fRate;
  }
  // A fade time without its flag goes out as 0, which applying passes over.
  bool Export(Pers_c& pers, const PersExportPick_t& pick, StateFields_t& fields) const override {
    const TesselAnimState_c* state = PickedState(pers, pick);
    if (!state) return false;
    CopyText(fields.m_szState, AnimStateToString(state->m_uCode));
    fields.m_fFadeIn = static_cast<float>(state->FadeInTime());
    fields.m_fFadeOut = static_cast<float>(state->FadeOutTime());
    fields.m_bLooping = state->HasFlag(ANIM_STATE_LOOPING);
    fields.m_bImmortal = state->HasFlag(ANIM_STATE_IMMORTAL);
    fields.m_bConstSpeed = state->HasFlag(ANIM_STATE_CONST_SPEED);
    fields.m_fRate = state->m_fRate;
    return true;
  }
};

uint32_t CurrentStateCode() { return AnimStateFromString(PersGetCurrentStateName()); }

// Adds a sound record to the last single of the current state.
void AddStateSound(const SoundFields_t& fields) {
  // The block does not name its single: the order in the file decides which one a sound joins, so
  // its "pers_anim_single" has to come first.
  Pers_c* pers = PersGetCurrent();
  if (!pers || !fields.m_szName[0]) return;
  pers->GetAnimStorage()->AddSingleSound(CurrentStateCode(), fields.m_szName, fields.m_iFrame,
                                         fields.m_fVolume, fields.m_fPitch, fields.m_fChance);
}

struct SingleFields_t {
  char m_szAnim[kLongText];
  float m_fProbability;
  char m_szTag[kLongText];
  int32_t m_iActionFrame;
  int32_t m_iInterruptFrame;
  int32_t m_iLoopStart;
  int32_t m_iLoopEnd;
  int32_t m_iAttach;
  SoundFields_t m_Sound;
};

class CmdAnimSingle_c : public PersCommand_T<SingleFields_t> {
 public:
  CmdAnimSingle_c() : PersCommand_T("pers_anim_single") {
    AddString("anim", PERS_FIELD(SingleFields_t, m_szAnim), kLongText, "");
    AddFloat("probability", PERS_FIELD(SingleFields_t, m_fProbability), 1.0f);
    AddString("tag", PERS_FIELD(SingleFields_t, m_szTag), kLongText, "none");
    AddInt("action_frame", PERS_FIELD(SingleFields_t, m_iActionFrame), 0);
    AddInt("interrupt_frame", PERS_FIELD(SingleFields_t, m_iInterruptFrame), 200);
    AddInt("loop_start", PERS_FIELD(SingleFields_t, m_iLoopStart), -1);
    AddInt("loop_end", PERS_FIELD(SingleFields_t, m_iLoopEnd), -1);
    AddInt("alt_attach", PERS_FIELD(SingleFields_t, m_iAttach), kAnimNoAttach);
    // The embedded record's offset is added to each sound field's own. The members before m_Sound
    // take 256 + 4 + 256 + 5 x 4 = 536 bytes, and m_iFrame lies 256 into SoundFields_t, so
    // "sound_frame" is written at 792.
    const uint32_t sound = PERS_FIELD(SingleFields_t, m_Sound);
    AddString("sound_name", sound + PERS_FIELD(SoundFields_t, m_szName), kLongText, "");
    AddInt("sound_frame", sound + PERS_FIELD(SoundFields_t, m_iFrame), 0);
    AddFloat("volume", sound + PERS_FIELD(SoundFields_t, m_fVolume), 1.0f);
    AddFloat("pitch", sound + PERS_FIELD(SoundFields_t, m_fPitch), 1.0f);
    AddFloat("chance", sound + PERS_FIELD(SoundFields_t, m_fChance), 1.0f);
  }

 protected:
  void Apply() override {
    Pers_c* pers = PersGetCurrent();
    if (!pers) return;
    // A name that AnimationNameHasKind refuses never reaches AnimationCreate; both failures end in
    // the same warning, and neither a single nor its sound is added.
    Animation_c* animation =
        AnimationNameHasKind(m_Fields.m_szAnim) ? AnimationCreate(m_Fields.m_szAnim) : nullptr;
    if (!animation) {
      Warning("Declare: can't lock animation '%s' for [%s].", m_Fields.m_szAnim, PersGetCurrentStateName());
      return;
    }
    int32_t interrupt = m_Fields.m_iInterruptFrame;
    const int32_t length = animation->GetPlayLength();
    // An interrupt frame past the end is pulled back to it: 200 with a play length of 45 becomes
    // 45. A negative length sets no bound, and the frame stays as given.
    if (length >= 0 && interrupt > length) interrupt = length;
    // On refusal the sound must be skipped too: AddStateSound would put it on whatever single the
    // state already ended with.
    if (!pers->GetAnimStorage()->AddSingle(CurrentStateCode(), animation, m_Fields.m_fProbability,
                                           AnimStateFromString(m_Fields.m_szTag), m_Fields.m_iActionFrame,
                                           interrupt, m_Fields.m_iLoopStart, m_Fields.m_iLoopEnd,
                                           m_Fields.m_iAttach))
      return;
    AddStateSound(m_Fields.m_Sound);
  }
  // The probability goes out as the single's share, which the setup's normalising gives back.
  bool Export(Pers_c& pers, const PersExportPick_t& pick, SingleFields_t& fields) const override {
    const TesselAnimSingle_t* single = PickedSingle(pers, pick);
    if (!single) return false;
    CopyText(fields.m_szAnim, single->m_pAnimation ? single->m_pAnimation->GetName() : "");
    // Probabilities 1 and 3 are held as shares 0.25 and 0.75 after normalising; as those already
    // add up to 1, loading them again gives the same shares.
    fields.m_fProbability = single->m_fProbability;
    CopyText(fields.m_szTag, AnimStateToString(single->m_uTag));
    fields.m_iActionFrame = single->m_iActionFrame;
    // This is the frame after Apply limited it, 45 rather than 200 in the example there; applying
    // it again with the same animation changes nothing.
    fields.m_iInterruptFrame = single->m_iInterruptFrame;
    fields.m_iLoopStart = single->m_iLoopStart;
    fields.m_iLoopEnd = single->m_iLoopEnd;
    fields.m_iAttach = single->m_iAttach;
    // Just the first sound fits this block. Further ones go out as "pers_anim_sound" picks from
    // index 1; writing index 0 as well would add the first sound twice.
    ExportSound(single->m_iSoundCount > 0 ? single->m_aSounds[0] : PersSound_t{}, fields.m_Sound);
    return true;
  }
};

class CmdAnimSound_c : public PersCommand_T<SoundFields_t> {
 public:
  CmdAnimSound_c() : PersCommand_T("pers_anim_sound") { AddSoundFields(this); }

 protected:
  void Apply() override { AddStateSound(m_Fields); }
  bool Export(Pers_c& pers, const PersExportPick_t& pick, SoundFields_t& fields) const override {
    const TesselAnimSingle_t* single = PickedSingle(pers, pick);
    if (!single || pick.m_iSound < 0 || pick.m_iSound >= single->m_iSoundCount) return false;
    ExportSound(single->m_aSounds[pick.m_iSound], fields);
    return true;
  }
};

}  // namespace

// The empty text covers the time before registration and after the command's destruction, so
// callers need no null check.
const char* PersGetCurrentStateName() { return g_pStateCommand ? g_pStateCommand->GetStateName() : ""; }

bool PersWriteBlockText(Pers_c* pers, const char* command, const PersExportPick_t& pick, char* buffer,
                        size_t capacity) {
  // FindCommand may return a command that is no setup block; the cast turns it into null, and a
  // null command name ends up null as well.
  auto* block = dynamic_cast<PersCommand_c*>(command ? GetModuleExtCon()->FindCommand(command) : nullptr);
  return pers && block && buffer && block->WriteFrom(*pers, pick, buffer, capacity);
}

void PersRegisterCommands() {
  ModuleExtCon_c* module = GetModuleExtCon();
  // Constructing a command describes its fields, and CmdAnimState_c also sets g_pStateCommand, so
  // this has to run before PersLock executes a ".per" file.
  module->RegisterCommand(new CmdVersion_c);
  module->RegisterCommand(new CmdPhysic_c);
  module->RegisterCommand(new CmdBody_c);
  module->RegisterCommand(new CmdPersSound_c);
  module->RegisterCommand(new CmdAnimState_c);
  module->RegisterCommand(new CmdAnimSingle_c);
  module->RegisterCommand(new CmdAnimSound_c);
}
