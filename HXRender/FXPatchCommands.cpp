// FXPatchCommands.cpp -- the "patch_mat_" console commands of material patch files.
//
// Each command fills one field of the current patch record. Typed at the console outside a patch
// file there is no current record, and the field commands do nothing.
#include <cstring>

#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "core/ConsoleCommand.h"

namespace {
using PatchSetter_t = void (*)(FXPatchRecord_t& record, const ConArgs_c& args);

// The field must hold at least 256 characters. A missing argument empties it, and longer text is
// cut to 255 characters; strncpy writes no terminator in that case, so the last byte is set by
// hand.
void CopyName(char* field, const ConArgs_c& args) {
  const char* text = args.Count() > 0 ? args.GetString(0) : "";
  std::strncpy(field, text, 255);
  field[255] = 0;
}

// Channels are typed as 0 to 255 and stored as fractions, so 51 becomes 0.2 and 255 becomes 1.
// Nothing is clamped: 510 gives 2. The fourth component is not an argument and is set to 1.
void SetColour(float* colour, const ConArgs_c& args) {
  for (int i = 0; i < 3; ++i) colour[i] = args.GetFloat(i) / 255.0f;
  colour[3] = 1.0f;
}

// A negative number wraps: patch_mat_transparency -1 stores 0xFFFFFFFF, which FXMaterialFromRecord
// turns into opacity 0 like any value from 255 up.
uint32_t Word(const ConArgs_c& args, int index) { return static_cast<uint32_t>(args.GetInt(index)); }

// Writes the type and the rotation fields only; the generator's other fields keep the values they
// had in the record.
void SetTexGen(FXTexGen_t& texgen, const ConArgs_c& args) {
  texgen.m_iType = args.GetInt(0);
  texgen.m_fRotCenterU = args.GetFloat(1);
  texgen.m_fRotCenterV = args.GetFloat(2);
  texgen.m_fRotSpeed = args.GetFloat(3);
}

// One field command: its setter runs on the current record.
class ConCmd_patch_mat_c : public ConsoleCommand_c {
 public:
  ConCmd_patch_mat_c(const char* name, const char* signature, const char* help, PatchSetter_t setter)
      : ConsoleCommand_c(name, signature), m_pSetter(setter) {
    // Assigned in the body because an inherited member cannot stand in this constructor's
    // initializer list.
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool&) override {
    // The record is looked up on each run because patch_mat_index can change which one is current
    // between two commands.
    if (FXPatchRecord_t* record = FXGetPatchArray().Current()) m_pSetter(*record, args);
  }

 private:
  PatchSetter_t m_pSetter;
};

// "patch_mat_index": 0 makes the first record current; any other value appends a record.
class ConCmd_patch_mat_index_c : public ConsoleCommand_c {
 public:
  ConCmd_patch_mat_index_c() : ConsoleCommand_c("patch_mat_index", "n") {
    m_pHelp = "[material_index] // begin i-th material definition";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    MaterialPatchArray_t& array = FXGetPatchArray();
    // The argument is only tested for 0 and is not used as a position: with two records, both 1
    // and 5 raise the count to 3, while 0 sets it back to 1. FXApplyPatchFile starts with a count
    // of 1, so a file can fill the first record without this command.
    int32_t count = args.GetInt(0) == 0 ? 1 : array.m_iCount + 1;
    if (count < 1) count = 1;
    // Room is reserved before the count is set, so the count does not run ahead of the storage.
    array.ReserveFor(count);
    array.m_iCount = count;
  }
};

// The signature has one letter per argument, s for text and n for a number, and must cover every
// index the setter reads.
struct PatchCommand_t {
  const char* m_pName;
  const char* m_pSignature;
  const char* m_pHelp;
  PatchSetter_t m_pSetter;
};

// A new field command needs only a row here. The lambdas must stay without captures, or they would
// not convert to the plain function pointer PatchSetter_t.
const PatchCommand_t kPatchCommands[] = {
    {"patch_mat_name", "s", "[material_name] // material name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szName, a); }},
    {"patch_mat_flags", "n", "[flags] // misc material flags",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { r.m_uFlags = Word(a, 0); }},
    {"patch_mat_diffuse_tex", "s", "[texture_file] // diffuse texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szDiffuseTex, a); }},
    {"patch_mat_specular_tex", "s", "[texture_file] // specular texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szSpecularTex, a); }},
    {"patch_mat_bump_tex", "s", "[texture_file] // bump texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szBumpTex, a); }},
    {"patch_mat_packed_bump", "s", "[texture_file] // packed bump texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szPackedBumpTex, a); }},
    {"patch_mat_packed_specular", "s", "[texture_file] // pack specular texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szPackedSpecularTex, a); }},
    {"patch_mat_ebm_tex", "s", "[texture_file] // EBM texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szEnvTex, a); }},
    {"patch_mat_ebm_gloss_tex", "s", "[texture_file] // EBM gloss texture file name",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { CopyName(r.m_szEnvGlossTex, a); }},
    {"patch_mat_luminosity", "nnn", "[color] // luminosity color",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetColour(r.m_cLuminosity, a); }},
    {"patch_mat_diffuse", "nnn", "[color] // diffuse color",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetColour(r.m_cDiffuse, a); }},
    {"patch_mat_specular", "nnn", "[color] // specular color",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetColour(r.m_cSpecular, a); }},
    {"patch_mat_ebm", "nnn", "[color] // EBM color",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetColour(r.m_cEnv, a); }},
    {"patch_mat_shadow_transparency", "n", "[intensity] // shadow transparency",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { r.m_fShadowTransp = a.GetFloat(0); }},
    {"patch_mat_alpha_cut", "n", "[alpha_cut] // alpha-cut value",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { r.m_uAlphaCut = Word(a, 0); }},
    {"patch_mat_transparency", "n", "[transparency] // transparency value",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { r.m_uTransparency = Word(a, 0); }},
    {"patch_mat_anim_diffuse", "nnnn", "[type] [params] // UV animation params",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetTexGen(r.m_tgDiffuse, a); }},
    {"patch_mat_anim_extra", "nnnn", "[type] [params] // UV animation params",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { SetTexGen(r.m_tgExtra, a); }},
    {"patch_mat_anim_transp", "nnnnn", "[params] // transparency animation params",
     [](FXPatchRecord_t& r, const ConArgs_c& a) {
       // These are transparencies, while the material stores opacities, so FXMaterialFromRecord
       // subtracts them from 1 and swaps the ends: 0.2 and 0.7 here become 0.3 and 0.8 there. It
       // reads all five values only when the record's flags contain FX_FLAG_ALPHA_ANIM.
       r.m_fTranspMin = a.GetFloat(0);
       r.m_fTranspMax = a.GetFloat(1);
       r.m_fTranspNoise = a.GetFloat(2);
       r.m_fTranspPeriodMin = a.GetFloat(3);
       r.m_fTranspPeriodMax = a.GetFloat(4);
     }},
    {"patch_mat_blending", "nnn", "[op] [src] [dst] // blending",
     [](FXPatchRecord_t& r, const ConArgs_c& a) {
       // Kept as typed; FXMaterialFromRecord later derives the material's single blend mode
       // through FXBlendModeFromRecord.
       r.m_uBlendOp = Word(a, 0);
       r.m_uSrcBlend = Word(a, 1);
       r.m_uDestBlend = Word(a, 2);
     }},
    {"patch_mat_layer", "n", "[layer] // blending layer",
     [](FXPatchRecord_t& r, const ConArgs_c& a) { r.m_uLayer = Word(a, 0); }},
};
}  // namespace

void FXRegisterPatchCommands() {
  // Registered apart from the table because it changes the record array itself and needs no
  // setter.
  ConsoleCommand_c::Register(new ConCmd_patch_mat_index_c, false);
  for (const PatchCommand_t& command : kPatchCommands)
    ConsoleCommand_c::Register(
        new ConCmd_patch_mat_c(command.m_pName, command.m_pSignature, command.m_pHelp, command.m_pSetter),
        false);
}
