// FXMaterial.cpp -- the material base: parameters, copying, flags and the animated-material list.
#include "HXRender/FXMaterial.h"

#include <cstring>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXMaterialAnim.h"
#include "HXRender/ShadingPath.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "core/StrNoCase.h"

namespace {

// Implements a material as an object driven by a table: the kind record gives each parameter's
// type, name and byte offset, and GetParam turns an index into an address inside the object. The
// named setters look up the index, check the type and write through that address, so an unknown
// name or a wrong type changes nothing. Texture slots are set through their own calls instead of
// being copied as bytes, also in assignment. SetFlags and the destructor keep the animated list in
// step with the flags, which also decide what Update advances.
size_t ParamSize(int type) {
  switch (type) {
    case FX_PARAM_BOOL:
      return 1;
    case FX_PARAM_INT:
    case FX_PARAM_FLOAT:
      return 4;
    case FX_PARAM_VECTOR:
    case FX_PARAM_COLOR:
      return 16;
    case FX_PARAM_TEXGEN:
      return sizeof(FXTexGen_t);
    default:
      return 0;
  }
}

// Both types share one layout, so SetVector and SetColor each accept either.
bool IsFourFloats(int type) { return type == FX_PARAM_VECTOR || type == FX_PARAM_COLOR; }

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

FXMaterial_c::FXMaterial_c(const FXKindInfo_t* kind) : m_pKind(kind) {
  m_AlphaGen = {0.0f, 1.0f, 0.2f, 1.0f, 2.0f, 0.0f, 0.1f};
  // The first texture parameter becomes the main one; a kind without textures leaves
  // m_iMainTexture as it was initialized.
  for (int i = 0; i < kind->paramCount; ++i) {
    if (kind->params[i].type == FX_PARAM_TEXTURE) {
      m_iMainTexture = i;
      break;
    }
  }
}

// The kinds' destructor bodies have emptied their slots already; what is left is the list.
FXMaterial_c::~FXMaterial_c() {
  // Left in the list, the dead object would be updated in the next frame.
  if (m_iFlags & FX_FLAG_ANIMATED) FXAnimatedListRemove(this);
}

void FXMaterial_c::Unload() {
  for (int i = 0; i < m_pKind->paramCount; ++i) {
    if (FXMap_t* slot = GetParamTexture(i)) slot->Reset();
  }
}

// ---- Parameters --------------------------------------------------------------------------------

int FXMaterial_c::GetParamType(int i) const {
  // The setters pass a failed lookup's -1 straight in and rely on getting -1 back, which is no
  // parameter type.
  return i >= 0 && i < m_pKind->paramCount ? m_pKind->params[i].type : -1;
}

const char* FXMaterial_c::GetParamCaption(int i) const {
  return i >= 0 && i < m_pKind->paramCount ? m_pKind->params[i].caption : nullptr;
}

const char* FXMaterial_c::GetParamName(int i) const {
  return i >= 0 && i < m_pKind->paramCount ? m_pKind->params[i].name : nullptr;
}

int FXMaterial_c::FindParam(const char* name) const {
  if (!name) return -1;
  // The first match wins, ignoring case; operator= compares names with case.
  for (int i = 0; i < m_pKind->paramCount; ++i) {
    if (StrEqualNoCase(m_pKind->params[i].name, name)) return i;
  }
  return -1;
}

bool FXMaterial_c::IsParamExposed(int i) const {
  return i >= 0 && i < m_pKind->paramCount && m_pKind->params[i].exposed;
}

const float* FXMaterial_c::GetParamMin(int i) const {
  return i >= 0 && i < m_pKind->paramCount ? m_pKind->params[i].min : nullptr;
}

const float* FXMaterial_c::GetParamMax(int i) const {
  return i >= 0 && i < m_pKind->paramCount ? m_pKind->params[i].max : nullptr;
}

void* FXMaterial_c::GetParam(int i) {
  if (i < 0 || i >= m_pKind->paramCount) return nullptr;
  // Offsets count bytes from the start of the FXMaterial_c part, hence the char pointer.
  return reinterpret_cast<char*>(this) + m_pKind->params[i].offset;
}

const void* FXMaterial_c::GetParam(int i) const {
  if (i < 0 || i >= m_pKind->paramCount) return nullptr;
  return reinterpret_cast<const char*>(this) + m_pKind->params[i].offset;
}

FXMap_t* FXMaterial_c::GetParamTexture(int i) {
  return GetParamType(i) == FX_PARAM_TEXTURE ? static_cast<FXMap_t*>(GetParam(i)) : nullptr;
}

FXTexGen_t* FXMaterial_c::GetParamTexGen(int i) {
  return GetParamType(i) == FX_PARAM_TEXGEN ? static_cast<FXTexGen_t*>(GetParam(i)) : nullptr;
}

// One nameless slot is enough for false. The result is true when no slot qualifies: a kind without
// textures, or sourcesOnly with no source slot.
bool FXMaterial_c::HasTextureNames(bool sourcesOnly) const {
  for (int i = 0; i < m_pKind->paramCount; ++i) {
    if (m_pKind->params[i].type != FX_PARAM_TEXTURE) continue;
    const FXMap_t* slot = static_cast<const FXMap_t*>(GetParam(i));
    if (sourcesOnly && slot->m_iMode != FX_MAP_SOURCE) continue;
    if (slot->GetFileName()[0] == '\0') return false;
  }
  return true;
}

void FXMaterial_c::RunCompositeHooks() {
  for (int i = 0; i < m_pKind->paramCount; ++i) {
    FXMap_t* slot = GetParamTexture(i);
    if (slot && slot->m_iMode == FX_MAP_COMPOSITE) CompositeHook(i);
  }
}

// ---- Setters -----------------------------------------------------------------------------------

void FXMaterial_c::SetTexture(const char* name, RenderTextureObject_c* texture) {
  SetTextureAt(FindParam(name), texture);
}

void FXMaterial_c::SetTextureFile(const char* name, const char* file) {
  SetTextureFileAt(FindParam(name), file, true);
}

void FXMaterial_c::SetTextureAt(int i, RenderTextureObject_c* texture) {
  if (FXMap_t* slot = GetParamTexture(i)) slot->SetTexture(texture);
}

void FXMaterial_c::SetTextureFileAt(int i, const char* file, bool runHook) {
  FXMap_t* slot = GetParamTexture(i);
  if (!slot) return;
  if (slot->m_iMode != FX_MAP_SOURCE) {
    RenderTextureObject_c* texture = FXLockTexture(file);
    slot->SetTexture(texture);
    // Gives back the reference from FXLockTexture, and only after the slot has been given the
    // texture; released earlier, the texture could be gone before the slot gets it.
    RenderObjectRelease(reinterpret_cast<RenderObject_c*>(texture));
    return;
  }
  // A source slot loads nothing: the file argument is ignored and the slot is emptied.
  slot->SetTexture(nullptr);
  slot->m_pFile = nullptr;
  // The hook receives the index stored in the slot's m_iPackIndex, not i.
  if (runHook) CompositeHook(static_cast<int>(slot->m_iPackIndex));
}

void FXMaterial_c::SetBool(const char* name, bool value) {
  int i = FindParam(name);
  // A bool parameter is one byte wide; a wider store would run into whatever follows it.
  if (GetParamType(i) == FX_PARAM_BOOL) *static_cast<uint8_t*>(GetParam(i)) = value ? 1 : 0;
}

void FXMaterial_c::SetInt(const char* name, int32_t value) {
  int i = FindParam(name);
  if (GetParamType(i) == FX_PARAM_INT) *static_cast<int32_t*>(GetParam(i)) = value;
}

void FXMaterial_c::SetFloat(const char* name, float value) {
  int i = FindParam(name);
  if (GetParamType(i) == FX_PARAM_FLOAT) *static_cast<float*>(GetParam(i)) = value;
}

void FXMaterial_c::SetTexGen(const char* name, const FXTexGen_t& record) {
  if (FXTexGen_t* texgen = GetParamTexGen(FindParam(name))) *texgen = record;
}

void FXMaterial_c::SetVector(const char* name, const float* value) {
  int i = FindParam(name);
  if (IsFourFloats(GetParamType(i))) std::memcpy(GetParam(i), value, 16);
}

void FXMaterial_c::SetColor(const char* name, const float* value) {
  int i = FindParam(name);
  if (IsFourFloats(GetParamType(i))) std::memcpy(GetParam(i), value, 16);
}

// ---- Flags, copying and the kind record --------------------------------------------------------

void FXMaterial_c::SetFlags(uint32_t flags) {
  bool wasAnimated = (m_iFlags & FX_FLAG_ANIMATED) != 0;
  bool isAnimated = (flags & FX_FLAG_ANIMATED) != 0;
  // The list changes only when the animated state flips: setting the same flag twice adds no
  // second entry, and going from 0x20 to 0x400 keeps the entry in its place. The old flags must be
  // read before they are overwritten.
  if (wasAnimated && !isAnimated) FXAnimatedListRemove(this);
  if (!wasAnimated && isAnimated) FXAnimatedListAdd(this);
  m_iFlags = flags;
}

// The values of FX_ADDRESS_CLAMP and FX_ADDRESS_WRAP.
uint32_t FXMaterial_c::GetAddressMode() const { return (m_iFlags & FX_FLAG_CLAMP) ? 3u : 1u; }

int FXMaterial_c::GetPassCount() const {
  int path = RenderGetShadingPath();
  // A path outside the table counts as no passes.
  return path >= 0 && path < FX_PATH_COUNT ? m_pKind->passCount[path] : 0;
}

FXMaterial_c& FXMaterial_c::operator=(const FXMaterial_c& other) {
  // Without this, a material assigned to itself would empty its own source slots.
  if (&other == this) return *this;
  bool sameKind = other.m_pKind == m_pKind;
  for (int i = 0; i < m_pKind->paramCount; ++i) {
    const FXParamDesc_t& desc = m_pKind->params[i];
    int source = -1;
    // Within one kind the indices correspond. Across kinds a parameter needs the same type and the
    // same name, and one without a partner keeps its present value.
    if (sameKind) {
      source = i;
    } else {
      for (int j = 0; j < other.m_pKind->paramCount; ++j) {
        const FXParamDesc_t& candidate = other.m_pKind->params[j];
        if (candidate.type == desc.type && std::strcmp(candidate.name, desc.name) == 0) {
          source = j;
          break;
        }
      }
      if (source < 0) continue;
    }
    const void* from = other.GetParam(source);
    void* to = GetParam(i);
    if (desc.type == FX_PARAM_TEXTURE) {
      const FXMap_t* slot = static_cast<const FXMap_t*>(from);
      const char* fileName = slot->GetFileName();
      // A source slot's content is not carried over; the target gets "none" and no hook runs. A
      // named texture is set again by its file name, with the hook only across kinds, and a
      // nameless one is handed over by pointer.
      if (slot->m_iMode == FX_MAP_SOURCE) {
        SetTextureFileAt(i, "none", false);
      } else if (fileName[0] != '\0') {
        SetTextureFileAt(i, fileName, !sameKind);
      } else {
        SetTextureAt(i, slot->m_pTexture);
      }
      continue;
    }
    size_t size = ParamSize(desc.type);
    // Textures were handled above, so a size of 0 means a type ParamSize does not know: a new
    // parameter type needs its case there.
    if (size == 0)
      FatalError("INTERNAL ERROR: unknown param type '%d' in FXMaterial_c::operator = ()", desc.type);
    std::memcpy(to, from, size);
  }
  m_iAlphaCut = other.m_iAlphaCut;
  m_iBlend = other.m_iBlend;
  m_iLayer = other.m_iLayer;
  std::memcpy(m_szName, other.m_szName, sizeof(m_szName));
  m_iAlpha = other.m_iAlpha;
  m_AlphaGen = other.m_AlphaGen;
  m_iMainTexture = other.m_iMainTexture;
  m_aiReserved[0] = other.m_aiReserved[0];
  m_aiReserved[1] = other.m_aiReserved[1];
  // Goes through SetFlags, since a plain assignment would leave the target out of the animated
  // list, or wrongly in it.
  SetFlags(other.m_iFlags);
  return *this;
}

int32_t FXMaterialKindReserved(const FXMaterial_c* material) { return material->GetKindInfo()->kindFlags; }

// ---- Animation ---------------------------------------------------------------------------------

void FXMaterial_c::Update(float dt) {
  // The two flags are tested separately, so one call can advance both the texture coordinates and
  // the opacity.
  if (m_iFlags & FX_FLAG_TEXGEN_ANIM) {
    for (int i = 0; i < m_pKind->paramCount; ++i) {
      if (FXTexGen_t* texgen = GetParamTexGen(i)) FXTexGenUpdate(texgen, dt);
    }
  }
  if (m_iFlags & FX_FLAG_ALPHA_ANIM) m_iAlpha = FXOpacityByte(FXNoiseGenUpdate(&m_AlphaGen, dt));
}
