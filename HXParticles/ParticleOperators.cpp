// ParticleOperators.cpp -- the operator table: layouts, commands, text and binary forms.
#include "HXParticles/ParticleOperators.h"

#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleOperatorApply.h"
#include "HXParticles/ParticleTickForms.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"
#include "core/Serialize.h"

namespace {
// clang-format off
const UpdateDesc_t kOps[kParticleOperatorCount] = {
  {1, "particle_spawn_BoxPosition", "nnnnnn", true, "f0f1f2f4f5f6", "particle_spawn_BoxPosition /// adds box emission spawn", ApplyBoxPosition, false},
  {2, "particle_spawn_SphericalPosition", "nn", true, "f0f1", "particle_spawn_SphericalPosition /// adds spherical emission spawn", ApplySphericalPosition, false},
  {3, "particle_spawn_CylindrycalPosition", "nn", true, "f0f1", "particle_spawn_CylindrycalPosition /// adds cylindrical emission spawn", ApplyCylindrycalPosition, false},
  {4, "particle_spawn_RandomSize", "nn", true, "f0f1", "particle_spawn_RandomSize /// adds random size emission spawn", ApplyRandomSize, false},
  {5, "particle_spawn_BoxVelocity", "nnnnnn", true, "f0f1f2f4f5f6", "particle_spawn_BoxVelocity /// adds box emission spawn", ApplyBoxVelocity, false},
  {6, "particle_spawn_StarVelocity", "nnnnn", true, "f0f1f2f4f5", "particle_spawn_StarVelocity /// adds star velocity spawn", ApplyStarVelocity, false},
  {7, "particle_spawn_RandomRotation", "nn", true, "f0f1", "particle_spawn_RandomRotation /// adds random rotation emission spawn", ApplyRandomRotation, false},
  {8, "particle_spawn_BoxColor", "nnnnnnnn", true, "f0f1f2f3f4f5f6f7", "particle_spawn_BoxColor /// adds box color spawn", ApplyBoxColor, false},
  {9, "particle_spawn_PerlinAlpha", "nnnnn", true, "f0f1f2f3f4", "particle_spawn_PerlinAlpha /// adds perlin noise alpha", ApplyPerlinAlpha, false},
  {10, "particle_spawn_RandomTime", "nn", true, "f0f1", "particle_spawn_RandomTime /// adds random time emission spawn", ApplyRandomTime, false},
  {11, "particle_spawn_DelayTime", "nn", true, "f0f1", "particle_spawn_DelayTime /// adds random time emission spawn", ApplyDelayTime, false},
  {12, "particle_spawn_ResetPosition", "", true, "", "particle_spawn_ResetPosition /// reset particle position", ApplyResetPosition, false},
  {13, "particle_spawn_ResetVelocity", "", true, "", "particle_spawn_ResetVelocity /// reset particle velocity", ApplyResetVelocity, false},
  {14, "particle_spawn_ResetRotation", "", true, "", "particle_spawn_ResetRotation /// reset particle rotation", ApplyResetRotation, false},
  {15, "particle_spawn_MeshEmission", "n", true, "f0", "particle_spawn_MeshEmission /// adds mesh emission spawn", ApplyMeshEmission, false},
  {16, "particle_spawn_MeshPosition", "", true, "", "particle_spawn_MeshPosition /// spawn particles at mesh center position", ApplyMeshPosition, false},
  {17, "particle_spawn_RandomSpin", "", true, "", "particle_spawn_RandomSpin /// random rotation direction", ApplyRandomSpin, false},
  {18, "particle_spawn_MeshBoneEmission", "nn", true, "i0f1", "particle_spawn_MeshBoneEmission /// adds bone emission spawn", ApplyMeshBoneEmission, false},
  {19, "particle_exec_Chain", "nn", false, "f0f1", "particle_exec_Chain /// adds chain update", ApplyChain, false},
  {20, "particle_exec_SinWave", "nnnn", false, "f0f1f2f3", "particle_exec_SinWave /// adds sinwave update", ApplySinWave, false},
  {21, "particle_exec_SpeedLimit", "nnnnnn", false, "f0f1f2f3f4f5", "particle_exec_SpeedLimit /// adds speed limit update", ApplySpeedLimit, false},
  {22, "particle_exec_CorkScrew", "nnnnnn", false, "f0f1f2f3f4f5", "particle_exec_CorkScrew /// adds corkscrew effect", ApplyCorkScrew, false},
  {23, "particle_exec_SizeSpeed", "nnn", false, "f0f1f2", "particle_exec_SizeSpeed /// adds sizespeed update", ApplySizeSpeed, false},
  {24, "particle_exec_Acseleration", "nnnnnnnn", false, "f0f1f2f4f5f6f8f9", "particle_exec_Acseleration /// adds gravity update", ApplyAcseleration, false},
  {25, "particle_exec_RotationSpeed", "nnn", false, "f0f1f2", "particle_exec_RotationSpeed /// adds sizespeed update", ApplyRotationSpeed, false},
  {26, "particle_exec_ColorSpeed", "nnnnnn", false, "f0f1f2f3f4f5", "particle_exec_ColorSpeed /// adds extra color speed update", ApplyColorSpeed, false},
  {27, "particle_exec_PerlinAlphaNoise", "nnnnn", false, "f0f1f2f3f4", "particle_exec_PerlinAlphaNoise /// adds perlin noise alpha", ApplyPerlinAlphaNoise, false},
  {28, "particle_exec_RandomSpawn", "nnns", false, "f0f1f2r3", "particle_exec_RandomSpawn /// adds random spawn update", ApplyRandomSpawn, false},
  {29, "particle_exec_GroundSpawn", "ns", false, "f0r1", "particle_exec_GroundSpawn /// adds groundspawn update", ApplyGroundSpawn, false},
  {30, "particle_exec_GroundKill", "n", false, "f0", "particle_exec_GroundKill /// adds groundkill update", ApplyGroundKill, false},
  {31, "particle_exec_Everywhere", "nnnnnn", false, "f0f1f2f3f4f5", "particle_exec_Everywhere /// adds everywhere update", ApplyEverywhere, false},
  {32, "particle_exec_Decaling", "nnnnnnnnnns", false, "f0f1f2f3f4f5f6f7i8i9ta", "particle_exec_Decaling /// adds decaling update", ApplyDecaling, false},
  {33, "particle_exec_Slowing", "nn", false, "f0f1", "particle_exec_Slowing /// adds slowing effect", ApplySlowing, false},
  {34, "particle_exec_Interpolation", "nnnnnn", false, "f0f1f2g3f4f5f6", "particle_exec_Interpolation /// adds interpolation effect", ApplyInterpolation, false},
  {35, "particle_exec_TimeKill", "n", false, "f0", "particle_exec_TimeKill /// adds timekill effect", ApplyTimeKill, false},
  {36, "particle_exec_Jittering", "nnnn", false, "f0f1f2f3", "particle_exec_Jittering /// adds jittering to particle position", ApplyJittering, false},
  {37, "particle_exec_PerlinVelocityNoise", "nnn", false, "f0f1f2", "particle_exec_PerlinVelocityNoise /// adds perlin noise velocity", ApplyPerlinVelocityNoise, false},
  {38, "particle_collision_Bounce", "nnn", false, "h0h1h2", "particle_collision_Bounce /// adds bounce update", ApplyBounce, false},
  {39, "particle_collision_SpawnOnCollision", "", false, "", "particle_collision_SpawnOnCollision /// adds spawn on collision update", ApplySpawnOnCollision, true},
  {40, "particle_collision_SpawnCopyOnCollision", "", false, "", "particle_collision_SpawnCopyOnCollision /// adds copy spawn on collision update", ApplySpawnCopyOnCollision, true},
  {41, "particle_collision_SpawnBounceOnCollision", "", false, "", "particle_collision_SpawnBounceOnCollision /// adds bounce spawn on collision update", ApplySpawnBounceOnCollision, true},
  {42, "particle_collision_KillOnCollision", "", false, "", "particle_collision_KillOnCollision /// adds kill on collision update", ApplyKillOnCollision, true},
  {43, "particle_spawn_MeshAttachEmission", "n", true, "i0", "particle_spawn_MeshAttachEmission /// adds attach emission spawn", ApplyMeshAttachEmission, false},
  {44, "particle_spawn_TextureStartFrame", "nn", true, "i0i1", "particle_spawn_TextureStartFrame /// adds texture animation spawn with random frame", ApplyTextureStartFrame, false},
  {45, "particle_exec_TextureAnimation", "nnn", false, "i0f1f2", "particle_exec_TextureAnimation /// make texture animation", ApplyTextureAnimation, false},
  {46, "particle_exec_TextureNextFrame", "nnn", false, "i0i1f2", "particle_exec_TextureNextFrame /// set rnadom animation frame", ApplyTextureNextFrame, false},
  {47, "particle_exec_AttachedSpawn", "nns", false, "f0f1r3", "particle_exec_AttachedSpawn /// adds attached spawn update", ApplyAttachedSpawn, false},
  {48, "particle_exec_ExitNode", "s", false, "r1", "particle_exec_ExitNode /// adds exit node update", ApplyExitNode, false},
  {49, "particle_spawn_MeshAttachDirectionEmission", "nn", true, "i0f1", "particle_spawn_MeshAttachDirectionEmission /// adds attach emission spawn with direction", ApplyMeshAttachDirectionEmission, false},
  {50, "particle_exec_RandomAlpha", "nnnn", false, "f0f1f2f3", "particle_exec_RandomAlpha /// adds random alpha update", ApplyRandomAlpha, false},
  {51, "particle_spawn_RandomSizeAxis", "nnnn", true, "f0f1f2f3", "particle_spawn_RandomSizeAxis /// adds random non uniform size emission spawn", ApplyRandomSizeAxis, false},
  {52, "particle_exec_SizeSpeedXY", "nnnnnn", false, "f0f1f2f3f4f5", "particle_exec_SizeSpeedXY /// adds sizespeedxy update", ApplySizeSpeedXY, false},
};
// clang-format on

struct OperatorTable_t {
  // Raw bytes, because each operator is built in place from its own table row. A row of bytes is
  // exactly one object long, and an object's size is a multiple of its alignment, so aligning the
  // array aligns every element.
  alignas(
      SpawnUpdateOperator_c) unsigned char m_aStorage[kParticleOperatorCount][sizeof(SpawnUpdateOperator_c)];
  // Index i holds the operator with code i + 1. UpdateCodeOf and UpdateFromCode both count on
  // this.
  SpawnUpdateOperator_c* m_apOps[kParticleOperatorCount];
  // Takes the rows of kOps in order and never looks at m_iCode, so the rows must stay sorted by
  // code without gaps. A row put in the middle would shift the code of every operator after it,
  // and stored binary effects would load the wrong ones.
  OperatorTable_t() {
    for (int i = 0; i < kParticleOperatorCount; ++i)
      m_apOps[i] = ::new (m_aStorage[i]) SpawnUpdateOperator_c(kOps[i]);
  }
};

// The 52 operator objects exist for the whole run, made on first use whatever the order of
// static construction.
OperatorTable_t& Table() {
  // Never deleted, so the m_pOperator pointers kept in effect entries stay valid even while static
  // objects are destroyed at exit.
  static OperatorTable_t* s_pTable = new OperatorTable_t();
  return *s_pTable;
}

// Turns the second character of a layout pair into a parameter index: '7' gives 7 and 'a' gives
// 10, as in the "ta" of Decaling. Nothing is range-checked, so layouts may hold only digits and
// lower-case letters here.
int SlotOf(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

}  // namespace

// The signature has one letter for each layout pair the command reads: 'n' for f, h and i, 's' for
// r and t. A 'g' pair gets no letter, which is why Interpolation has seven pairs but only six
// letters. Signature and layout have to be changed together.
SpawnUpdateOperator_c::SpawnUpdateOperator_c(const UpdateDesc_t& desc)
    : ConsoleCommand_c(desc.m_pCommand, desc.m_pSignature), m_Desc(desc) {
  m_pHelp = desc.m_pHelp;
  // The bare function, without the null and alive tests of Apply; whoever calls through this
  // pointer has to make them first.
  m_pDirectApply = desc.m_pApply;
  // Zero can stand for "no tick form" because operator codes start at 1.
  m_iTickForm = ParticleHasTickForm(desc.m_iCode) ? desc.m_iCode : 0;
}

// Dead particles are skipped here, so an operator run after one that cleared PARTICLE_ALIVE leaves
// that particle untouched. The entry is passed on unchecked.
void SpawnUpdateOperator_c::Apply(Particle_t* particle, Update_t* entry) {
  if (!particle || !(particle->m_uFlags & PARTICLE_ALIVE)) return;
  m_Desc.m_pApply(particle, entry);
}

// Writes the operator as one line of text, in the argument order Execute reads. Operators marked
// as writing nothing, codes 39 to 42, leave no line at all.
void SpawnUpdateOperator_c::Write(FILE* file, const Update_t* entry) {
  if (m_Desc.m_bWritesNothing || !file) return;
  // Lower-casing works in place, so it is done on a local copy and the name in the table keeps its
  // capitals. The longest name in the table has 42 characters, which fits the 64.
  String_T<64> name(m_Desc.m_pCommand);
  StringToLower(name.GetBuffer());
  std::fputs(name, file);
  // Walks the layout two characters at a time, a kind and a slot. For AttachedSpawn, "f0f1r3"
  // gives two floats from slots 0 and 1 and then the quoted name of the reference.
  for (const char* f = m_Desc.m_pLayout; f[0] && f[1]; f += 2) {
    const int slot = SlotOf(f[1]);
    switch (f[0]) {
      case 'f':
      case 'h':
        std::fprintf(file, " %f", entry->m_afParam[slot]);
        break;
      case 'i':
        std::fprintf(file, " %d", entry->m_aiParam[slot]);
        break;
      case 'r':
        // A missing reference still writes a word, so the line keeps its full number of arguments
        // and Execute finds each one at its place.
        std::fprintf(file, " \"%s\"", entry->m_pReference ? entry->m_pReference->m_szName : "default");
        break;
      case 't':
        std::fprintf(file, " \"%s\"", entry->m_szTexture[0] ? entry->m_szTexture : "default");
        break;
      default:
        break;
    }
  }
  std::fputc('\n', file);
}

// Appends this operator to the effect now being defined, filling the entry from the command's
// arguments. Without a current effect, or with the list already full, the command changes nothing.
void SpawnUpdateOperator_c::Execute(const ConArgs_c& args, bool& result) {
  Effect_t* effect = ParticleGetCurrentEffect();
  if (!effect) return;
  // A reference, so the increment below moves the effect's own count. The same flag must choose
  // both the count and the array, or an entry would land in one list and be counted in the other.
  int32_t& count = m_Desc.m_bSpawn ? effect->m_iSpawnCount : effect->m_iTickCount;
  if (count >= kParticleMaxOperators) return;
  // With a count of 3 the entry at index 3 is taken and the count becomes 4.
  Update_t& entry = (m_Desc.m_bSpawn ? effect->m_aSpawn : effect->m_aTick)[count++];
  // The slot may still hold a texture from an earlier use. It has to be released before the memset
  // wipes the only pointer to it here.
  RenderObjectRelease(entry.m_pTexture);
  // Slots the layout skips, such as slot 3 of BoxPosition, are zero from here on. The operator
  // pointer is set afterwards, since this would clear it.
  std::memset(&entry, 0, sizeof(entry));
  entry.m_pOperator = this;
  // Arguments are counted apart from slots, because layouts may skip slots. For Acseleration the
  // fourth argument goes to slot 4 and the eighth to slot 9.
  int arg = 0;
  for (const char* f = m_Desc.m_pLayout; f[0] && f[1]; f += 2) {
    const int slot = SlotOf(f[1]);
    switch (f[0]) {
      case 'f':
      case 'h':
        entry.m_afParam[slot] = args.GetFloat(arg++);
        break;
      case 'i':
        entry.m_aiParam[slot] = args.GetInt(arg++);
        break;
      case 'r': {
        char full[64];
        // The name given in the command is first made into a full effect name, and the lookup uses
        // that. The slot digit of an 'r' pair is not used, as an entry has just one m_pReference.
        ParticleJoinName(full, args.GetString(arg++));
        entry.m_pReference = ParticleEffectFind(full);
        break;
      }
      case 't':
        // A name too long for the entry is cut and still terminated; the texture is then loaded by
        // the stored name, so both agree.
        std::snprintf(entry.m_szTexture, sizeof(entry.m_szTexture), "%s", args.GetString(arg++));
        entry.m_pTexture = ParticleLoadTexture(entry.m_szTexture, nullptr);
        break;
      default:  // a slot of the binary form only
        break;
    }
  }
}

// Finds the code by comparing pointers with the table. Null, or an operator that is not in the
// table, gives 0, which UpdateFromCode turns back into null.
int UpdateCodeOf(const SpawnUpdateBase_c* op) {
  if (!op) return 0;
  OperatorTable_t& table = Table();
  for (int i = 0; i < kParticleOperatorCount; ++i)
    if (table.m_apOps[i] == op) return i + 1;
  return 0;
}

SpawnUpdateOperator_c* UpdateFromCode(int code) {
  // Codes run from 1 to 52: 1 gives the first element, 52 the last, and 0 or 53 give null.
  if (code < 1 || code > kParticleOperatorCount) return nullptr;
  return Table().m_apOps[code - 1];
}

// Makes every operator available as a console command. A name that is already registered is left
// alone, so a second call adds nothing.
void ParticleOperatorsRegister() {
  OperatorTable_t& table = Table();
  for (SpawnUpdateOperator_c* op : table.m_apOps)
    if (!ConsoleFindCommand(op->GetName())) ConsoleCommand_c::Register(op, true);
}

// One path both reads and writes the binary form, so the order of the fields cannot differ between
// the two. Fields follow the operator's layout, which means that changing a layout also changes
// the stored format.
bool UpdateTransfer(Serializeable_c& stream, Update_t& entry) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("Update_t");
  // When writing, this is the value stored; when reading, the stream replaces it. An entry without
  // an operator yields 0 and ends in the error branch below.
  uint32_t code = static_cast<uint32_t>(UpdateCodeOf(entry.m_pOperator));
  stream.TransferValue(code);
  if (stream.HasError()) return false;
  // A huge stored value cannot pass as a code: 0xFFFFFFFF becomes -1 and is refused like any other
  // number outside 1 to 52.
  SpawnUpdateOperator_c* op = UpdateFromCode(static_cast<int>(code));
  if (!op) {
    stream.SetError();
    return false;
  }
  if (reading) {
    // The old contents are dropped only once the code has proved valid, so a bad code leaves the
    // entry as it was.
    RenderObjectRelease(entry.m_pTexture);
    std::memset(&entry, 0, sizeof(entry));
    entry.m_pOperator = op;
  }
  const int c = static_cast<int>(code);
  // The running amounts of AttachedSpawn and ExitNode start again with every transfer.
  if (c == 47) entry.m_afParam[2] = 0.0f;
  // Neither slot is in its operator's layout, so the stream does not carry them. The memset has
  // already cleared them on reading; on writing, these lines reset the live entry itself.
  if (c == 48) entry.m_afParam[0] = 0.0f;
  // Differs from the text form in two kinds: 'g', slot 3 of Interpolation, exists only here, while
  // 'h', the three slots of Bounce, is passed over.
  for (const char* f = op->GetDesc().m_pLayout; f[0] && f[1]; f += 2) {
    const int slot = SlotOf(f[1]);
    switch (f[0]) {
      case 'f':
      case 'g':
      case 'i':
        // Floats go through the integer array as well, so m_aiParam and m_afParam have to share
        // the same storage.
        stream.Transfer(&entry.m_aiParam[slot], 4);
        break;
      case 'r':
        ParticleEffectReferenceTransfer(stream, entry.m_pReference);
        break;
      case 't': {
        // The stream works on a local copy, so a failed read leaves the entry's texture name
        // empty, as the memset set it.
        char name[256];
        std::snprintf(name, sizeof(name), "%s", entry.m_szTexture);
        stream.TransferString(name, sizeof(name));
        // Writing needs no load, and after a stream error the name cannot be relied on.
        if (reading && !stream.HasError()) {
          std::snprintf(entry.m_szTexture, sizeof(entry.m_szTexture), "%s", name);
          entry.m_pTexture = ParticleLoadTexture(name, stream.GetFileName());
        }
        break;
      }
      default:  // 'h': the command's only
        break;
    }
  }
  // On a failed read past the code, the entry already has its operator and may be only partly
  // filled, so callers must heed the result.
  return !stream.HasError();
}
