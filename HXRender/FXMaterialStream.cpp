// FXMaterialStream.cpp -- materials in mesh streams: from 4.6 the kind name and the material's
// own fields and parameters, before that a patch record converted on reading.
#include "HXRender/FXMaterialStream.h"

#include <cstdio>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXPatch.h"
#include "core/Serialize.h"

namespace {

// One parameter's value by the kind's type; the stored name and type were moved before it.
void TransferParam(FXMaterial_c& material, int i, Serializeable_c& stream) {
  void* value = material.GetParam(i);
  switch (material.GetParamType(i)) {
    case FX_PARAM_BOOL:
      stream.Transfer(value, 1);
      break;
    case FX_PARAM_INT:
    case FX_PARAM_FLOAT:
      stream.Transfer(value, 4);
      break;
    case FX_PARAM_VECTOR:
    case FX_PARAM_COLOR:
      stream.Transfer(value, 16);
      break;
    case FX_PARAM_TEXGEN:
      if (stream.GetVersion() < kFXStreamVersion4_7)
        stream.Transfer(value, sizeof(FXTexGen_t));
      else
        FXTexGenTransfer(material.GetParamTexGen(i), stream);
      break;
    case FX_PARAM_TEXTURE: {
      char file[256] = {};
      if (!stream.IsReading()) {
        const char* held = material.GetParamTexture(i)->GetFileName();
        std::snprintf(file, sizeof(file), "%s", held[0] ? held : "none");
      }
      if (stream.TransferString(file, sizeof(file)) && stream.IsReading())
        material.SetTextureFileAt(i, file, false);
      break;
    }
    default:
      // The kinds' tables hold only the seven types; another one cannot be laid out.
      stream.SetError();
      break;
  }
}

}  // namespace

bool FXMaterial_c::Transfer(Serializeable_c& stream) {
  stream.TransferString(m_szName, sizeof(m_szName));
  stream.TransferValue(m_iAlphaCut);
  stream.TransferValue(m_iBlend);
  stream.TransferValue(m_iLayer);
  uint32_t flags = m_iFlags;
  if (stream.TransferValue(flags) && stream.IsReading()) SetFlags(flags);
  stream.TransferValue(m_aiReserved[0]);
  stream.TransferValue(m_aiReserved[1]);
  stream.TransferValue(m_iAlpha);
  stream.TransferValue(m_AlphaGen);
  if (stream.GetVersion() >= kFXStreamVersion4_7) {
    uint32_t count = static_cast<uint32_t>(GetParamCount());
    stream.TransferValue(count);  // the kind's own count decides on reading
  }
  for (int i = 0; i < GetParamCount() && !stream.HasError(); ++i) {
    // Stored names and types are read and ignored: values go by position and the kind's types.
    char name[256] = {};
    std::snprintf(name, sizeof(name), "%s", GetParamName(i));
    stream.TransferString(name, sizeof(name));
    int32_t type = GetParamType(i);
    stream.TransferValue(type);
    if (!stream.HasError()) TransferParam(*this, i, stream);
  }
  return stream.HasError();
}

bool FXMaterialReadLegacy(Serializeable_c& stream, FXMaterial_c*& material) {
  FXPatchRecord_t record;
  if (FXPatchRecordReadLegacy(stream, record)) return true;
  material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
  return stream.HasError();
}

bool FXMaterialTransfer(Serializeable_c& stream, FXMaterial_c*& material) {
  if (stream.GetVersion() < kFXStreamVersion4_6) {
    if (stream.IsReading()) return FXMaterialReadLegacy(stream, material);
    stream.SetError();  // the old layouts are only read
    return true;
  }
  char kindName[256] = {};
  if (!stream.IsReading()) {
    if (!material) {
      stream.SetError();
      return true;
    }
    std::snprintf(kindName, sizeof(kindName), "%s", material->GetKindInfo()->name);
  }
  if (!stream.TransferString(kindName, sizeof(kindName))) return true;
  if (stream.IsReading()) {
    // A kind this program does not hold cannot be read on: the stream fails here.
    int32_t kind = FXMaterialNameFind(kindName);
    material = kind >= 0 ? FXMaterialNew(kind) : nullptr;
    if (!material) {
      stream.SetError();
      return true;
    }
  }
  return material->Transfer(stream);
}
