// FXPatchRecordStream.cpp -- the texgen field form and the patch records of old mesh streams.
#include "HXRender/FXMaterialStream.h"
#include "core/Serialize.h"

// Moves texgen settings and whole patch records through a Serializeable_c, with one field list for
// reading and writing, so the order of the calls is the stream layout. The stream's version
// decides which fields are present, and a record being read keeps its earlier values in the
// others. The two legacy entry points check the stream's direction before the shared transfer
// touches a field. A true result means failure throughout.
bool FXTexGenTransfer(FXTexGen_t* record, Serializeable_c& stream) {
  stream.TransferValue(record->m_iType);
  stream.TransferValue(record->m_fSpeedU);
  stream.TransferValue(record->m_fSpeedV);
  stream.TransferValue(record->m_fScaleU);
  stream.TransferValue(record->m_fScaleV);
  if (stream.GetVersion() >= kFXStreamVersion4_8) {
    stream.TransferValue(record->m_fRotCenterU);
    stream.TransferValue(record->m_fRotCenterV);
    stream.TransferValue(record->m_fRotSpeed);
  }
  return stream.HasError();
}

namespace {
// Both directions share the layout; the caller's stream decides which way the bytes go.
bool TransferLegacy(Serializeable_c& stream, FXPatchRecord_t& r) {
  bool newer = stream.GetVersion() >= kFXStreamVersion4_2;
  stream.TransferString(r.m_szName, sizeof(r.m_szName));
  stream.TransferString(r.m_szDiffuseTex, sizeof(r.m_szDiffuseTex));
  stream.TransferString(r.m_szSpecularTex, sizeof(r.m_szSpecularTex));
  stream.TransferString(r.m_szBumpTex, sizeof(r.m_szBumpTex));
  if (newer) {
    stream.TransferString(r.m_szEnvTex, sizeof(r.m_szEnvTex));
    stream.TransferString(r.m_szEnvGlossTex, sizeof(r.m_szEnvGlossTex));
    stream.TransferValue(r.m_uFlags);
  }
  // Three of the four components travel; the fourth stays as the record had it, such as the 1 the
  // constructor gives diffuse.
  for (int i = 0; i < 3; ++i) stream.TransferValue(r.m_cLuminosity[i]);
  for (int i = 0; i < 3; ++i) stream.TransferValue(r.m_cDiffuse[i]);
  for (int i = 0; i < 3; ++i) stream.TransferValue(r.m_cSpecular[i]);
  if (newer) {
    for (int i = 0; i < 3; ++i) stream.TransferValue(r.m_cEnv[i]);
    stream.TransferValue(r.m_fShadowTransp);
    stream.TransferValue(r.m_uAlphaCut);
    stream.TransferValue(r.m_uTransparency);
    stream.TransferValue(r.m_uBlendOp);
    stream.TransferValue(r.m_uSrcBlend);
    stream.TransferValue(r.m_uDestBlend);
    stream.TransferValue(r.m_uLayer);
    FXTexGenTransfer(&r.m_tgDiffuse, stream);
    FXTexGenTransfer(&r.m_tgExtra, stream);
  } else {
    // The older layout has a 32-bit word here and the flags last. Reading drops the word and
    // writing sends zero; it must still be transferred, or the flags would come from the wrong
    // four bytes.
    uint32_t ignored = 0;
    stream.TransferValue(ignored);
    stream.TransferValue(r.m_uFlags);
  }
  return stream.HasError();
}
}  // namespace

bool FXPatchRecordReadLegacy(Serializeable_c& stream, FXPatchRecord_t& record) {
  if (!stream.IsReading()) {
    stream.SetError();
    return true;
  }
  return TransferLegacy(stream, record);
}

bool FXPatchRecordWriteLegacy(Serializeable_c& stream, FXPatchRecord_t& record) {
  if (stream.IsReading()) {
    stream.SetError();
    return true;
  }
  return TransferLegacy(stream, record);
}
