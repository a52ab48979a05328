// FXMaterialBlocks.cpp -- the definition blocks of materials and of their typed parameters, and
// materials written back out as blocks.
#include "HXRender/FXMaterialBlocks.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXPatch.h"
#include "HXRender/rmode_textures.h"
#include "core/ExtConCommand.h"
#include "core/FileSystem.h"
#include "core/ModuleExtCon.h"
#include "core/String.h"

// The material classes have a virtual table but no virtual base: offsetof is exact for their
// fields, which the block fields address by offset.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

constexpr char kNoiseGenBlock[] = "noisegen";
constexpr char kFloat4Block[] = "fxparam_float4";
constexpr char kTexGenBlock[] = "fxparam_texgen2";
constexpr char kTextureBlock[] = "fxparam_texture";

// ---- Parameter blocks: nested bodies that fill a member of a material --------------------------

class NoiseGenBlock_c : public ExtConCommand_c {
 public:
  NoiseGenBlock_c() : ExtConCommand_c(kNoiseGenBlock) {
    // The time and the current period belong to the running animation: they are no fields.
    AddFloat("min", offsetof(FXNoiseGen_t, m_fMin), 0.0f);
    AddFloat("max", offsetof(FXNoiseGen_t, m_fMax), 1.0f);
    AddFloat("noiseamp", offsetof(FXNoiseGen_t, m_fNoise), 0.2f);
    AddFloat("periodmin", offsetof(FXNoiseGen_t, m_fPeriodMin), 1.0f);
    AddFloat("periodmax", offsetof(FXNoiseGen_t, m_fPeriodMax), 2.0f);
  }
};

class Float4Block_c : public ExtConCommand_c {
 public:
  Float4Block_c() : ExtConCommand_c(kFloat4Block) {
    AddFloat("x", 0);
    AddFloat("y", 4);
    AddFloat("z", 8);
    AddFloat("w", 12);
  }
};

// A texgen's fields depend on its type, so they are rebuilt whenever the type is known: the
// construction field "type" is read first, then the fields of that type.
class TexGenBlock_c : public ExtConCommand_c {
 public:
  TexGenBlock_c() : ExtConCommand_c(kTexGenBlock) {
    SetConstructionFlag(true);
    AddInt("type", OwnMemberOffset(&m_iType));
    SetConstructionFlag(false);
  }

  void OnTargetGiven() override {
    Target()->m_iType = m_iType;
    Rebuild();
  }
  void OnWriteBegin() override {
    m_iType = Target()->m_iType;
    Rebuild();
  }
  void OnParseEnd() override {
    // A scale of (nearly) nothing would squeeze the texture to a point.
    FXTexGen_t* texgen = Target();
    if (std::fabs(texgen->m_fScaleU) < 0.01f) texgen->m_fScaleU = 1.0f;
    if (std::fabs(texgen->m_fScaleV) < 0.01f) texgen->m_fScaleV = 1.0f;
  }

 private:
  FXTexGen_t* Target() const { return static_cast<FXTexGen_t*>(GetTarget()); }

  void Rebuild() {
    RemoveRecordsFrom(1);
    if (m_iType == 0) {
      AddFloat("speedu", offsetof(FXTexGen_t, m_fSpeedU));
      AddFloat("speedv", offsetof(FXTexGen_t, m_fSpeedV));
      AddFloat("scaleu", offsetof(FXTexGen_t, m_fScaleU));
      AddFloat("scalev", offsetof(FXTexGen_t, m_fScaleV));
    } else if (m_iType == 1) {
      AddFloat("rotcenteru", offsetof(FXTexGen_t, m_fRotCenterU));
      AddFloat("rotcenterv", offsetof(FXTexGen_t, m_fRotCenterV));
      AddFloat("rotspeed", offsetof(FXTexGen_t, m_fRotSpeed));
    }
  }

  int32_t m_iType = 0;
};

// A texture slot: the block names the file; the slot loads it as soon as the name is read.
class TextureBlock_c : public ExtConCommand_c {
 public:
  TextureBlock_c() : ExtConCommand_c(kTextureBlock) {
    SetConstructionFlag(true);
    AddString("name", OwnMemberOffset(m_szName), sizeof(m_szName), "none");
    AddDword("target", OwnMemberOffset(&m_uTarget));  // kept for the files; used by nothing
    SetConstructionFlag(false);
  }

  void OnTargetGiven() override {
    FXMap_t* slot = Target();
    if (slot->m_iMode == FX_MAP_SOURCE) {
      // A composite's source never holds a texture.
      slot->SetTexture(nullptr);
      slot->m_pFile = nullptr;
      return;
    }
    RenderTextureObject_c* texture = FXLockTexture(m_szName);
    slot->SetTexture(texture);
    RenderObjectRelease(texture);
    slot->m_pFile = nullptr;
  }
  void OnWriteBegin() override { std::snprintf(m_szName, sizeof(m_szName), "%s", Target()->GetFileName()); }

 private:
  FXMap_t* Target() const { return static_cast<FXMap_t*>(GetTarget()); }

  char m_szName[256] = {};
  uint32_t m_uTarget = 0;
};

// ---- Material blocks: "fxmaterial_<kind>", one per kind ----------------------------------------

class MaterialBlock_c : public ExtConCommand_c {
 public:
  MaterialBlock_c(const char* name, const FXKindInfo_t* kind) : ExtConCommand_c(name), m_pKind(kind) {
    SetConstructionFlag(true);
    AddDword("flags", OwnMemberOffset(&m_uFlags), 2u);
    SetConstructionFlag(false);
    AddInt("alphacut", offsetof(FXMaterial_c, m_iAlphaCut), 128);
    AddInt("blend", offsetof(FXMaterial_c, m_iBlend), 0);
    AddInt("layer", offsetof(FXMaterial_c, m_iLayer), 0);
    AddString("name", offsetof(FXMaterial_c, m_szName), sizeof(FXMaterial_c::m_szName), "");
    AddInt("alpha", offsetof(FXMaterial_c, m_iAlpha), 255);
    const FXNoiseGen_t alphaGen = {0.0f, 1.0f, 0.2f, 1.0f, 2.0f, 0.0f, 0.1f};
    AddCommandRecord("alphagen", offsetof(FXMaterial_c, m_AlphaGen), kNoiseGenBlock, sizeof(alphaGen),
                     &alphaGen);
    // The kind's parameters have no defaults: what the kind's constructor set stays.
    for (int i = 0; i < kind->paramCount; ++i) {
      const FXParamDesc_t& param = kind->params[i];
      switch (param.type) {
        case FX_PARAM_BOOL:
          AddBool(param.name, param.offset);
          break;
        case FX_PARAM_INT:
          AddInt(param.name, param.offset);
          break;
        case FX_PARAM_FLOAT:
          AddFloat(param.name, param.offset);
          break;
        case FX_PARAM_VECTOR:
        case FX_PARAM_COLOR:
          AddCommandRecord(param.name, param.offset, kFloat4Block, 4 * sizeof(float));
          break;
        case FX_PARAM_TEXGEN:
          AddCommandRecord(param.name, param.offset, kTexGenBlock, sizeof(FXTexGen_t));
          break;
        case FX_PARAM_TEXTURE:
          AddCommandRecord(param.name, param.offset, kTextureBlock, sizeof(FXMap_t));
          break;
        default:
          break;
      }
    }
  }
  void* ConstructObject() override {
    FXMaterial_c* material = FXMaterialNew(m_pKind->kind);
    if (!material) return nullptr;
    material->SetFlags(m_uFlags);
    m_pUnfinished = material;
    return material;
  }
  void OnParseEnd() override {
    // Only a material this block made goes to the definition list, with its reference.
    if (m_pUnfinished && GetTarget() == m_pUnfinished) FXDefinitionListAppend(m_pUnfinished);
    m_pUnfinished = nullptr;
    SetTarget(nullptr);
  }
  void OnParseFailed() override {
    // A material whose block failed after it was made is no definition: its reference goes.
    if (m_pUnfinished && GetTarget() == m_pUnfinished) RenderObjectRelease(m_pUnfinished);
    m_pUnfinished = nullptr;
  }
  void OnWriteBegin() override { m_uFlags = static_cast<const FXMaterial_c*>(GetTarget())->GetFlags(); }

 private:
  const FXKindInfo_t* m_pKind;
  uint32_t m_uFlags = 2;
  FXMaterial_c* m_pUnfinished = nullptr;
};

void RegisterOnce(ExtConCommand_c* command) {
  ModuleExtCon_c* blocks = GetModuleExtCon();
  if (blocks->FindCommand(command->GetName()))
    delete command;  // a new start of the render layer finds its blocks registered
  else
    blocks->RegisterCommand(command);
}

ExtConCommand_c* FindMaterialBlock(const FXMaterial_c* material) {
  char name[64];
  std::snprintf(name, sizeof(name), "fxmaterial_%s", material->GetKindInfo()->name);
  return GetModuleExtCon()->FindCommand(name);
}

}  // namespace

void FXRegisterParamBlocks() {
  RegisterOnce(new NoiseGenBlock_c);
  RegisterOnce(new Float4Block_c);
  RegisterOnce(new TexGenBlock_c);
  RegisterOnce(new TextureBlock_c);
}

void FXRegisterMaterialBlocks() {
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind) {
    const FXKindInfo_t* info = FXGetKindInfo(kind);
    if (!info) continue;  // a kind not built into this program has no block
    char name[64];
    std::snprintf(name, sizeof(name), "fxmaterial_%s", info->name);
    if (!GetModuleExtCon()->FindCommand(name))
      GetModuleExtCon()->RegisterCommand(new MaterialBlock_c(name, info));
  }
}

// ---- Materials written as blocks ---------------------------------------------------------------

namespace {
void RunPackFolderHook(FXMaterial_c* material) {
  String256_c root;
  GetMediaRoot(root, false);
  String_T<512> folder(root);
  size_t length = std::strlen(folder);
  if (length == 0 || folder[length - 1] != '\\') folder += "\\";
  folder += FileGetAddonFlag() ? "qrnaddon\\textures\\packed\\" : "textures\\packed\\";
  material->PackFolderHook(folder);
}
}  // namespace

bool FXMaterial_c::PrintDefinition(char* buffer, size_t size) {
  RunPackFolderHook(this);
  ExtConCommand_c* command = FindMaterialBlock(this);
  return command && ExtConWriteBlockText(buffer, size, this, command);
}

bool FXMaterial_c::WriteDefinition(HANDLE file) {
  RunPackFolderHook(this);
  ExtConCommand_c* command = FindMaterialBlock(this);
  return command && ExtConWriteBlock(file, this, command);
}
