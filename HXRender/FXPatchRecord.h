// FXPatchRecord.h -- material patch records: the simple materials of meshes (a few texture names
// and colours) and the patch commands of ".vmpd" files that fill them.
//
// Patch files are console scripts. Their "patch_mat_" commands fill the current record of one
// global growable array (the last one in use); the array exists only while a patch file runs.
// Records are moved as raw memory when the array grows, so they hold no pointers. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "HXRender/FXMaterial.h"

// The record flag that allows the environment-mask kinds (the others are material flags).
constexpr uint32_t kFXPatchFlagEnvMask = 0x10;

struct FXPatchRecord_t {
  FXPatchRecord_t();

  float m_cLuminosity[4];
  float m_cDiffuse[4];
  float m_cSpecular[4];
  float m_cEnv[4];
  FXTexGen_t m_tgDiffuse;
  FXTexGen_t m_tgExtra;
  char m_szName[256];
  char m_szDiffuseTex[256];
  char m_szSpecularTex[256];
  char m_szBumpTex[256];
  char m_szEnvTex[256];
  char m_szEnvGlossTex[256];
  char m_szPackedSpecularTex[256];
  char m_szPackedBumpTex[256];
  float m_fShadowTransp;
  uint32_t m_uFlags;
  uint32_t m_uAlphaCut;
  uint32_t m_uTransparency;  // 0-255
  uint32_t m_uBlendOp;       // a D3DBLENDOP value, 0 none
  uint32_t m_uSrcBlend;      // D3DBLEND values
  uint32_t m_uDestBlend;
  uint32_t m_uLayer;
  float m_fTranspMin;
  float m_fTranspMax;
  float m_fTranspNoise;
  float m_fTranspPeriodMin;
  float m_fTranspPeriodMax;
  uint32_t m_auReserved[3];  // not read
};
static_assert(offsetof(FXPatchRecord_t, m_tgDiffuse) == 64);
static_assert(offsetof(FXPatchRecord_t, m_szName) == 224);
static_assert(offsetof(FXPatchRecord_t, m_szPackedBumpTex) == 2016);
static_assert(offsetof(FXPatchRecord_t, m_fShadowTransp) == 2272);
static_assert(offsetof(FXPatchRecord_t, m_fTranspMin) == 2304);
static_assert(offsetof(FXPatchRecord_t, m_auReserved) == 2324);

// The growable array of patch records.
struct MaterialPatchArray_t {
  int32_t m_iCapacity = 0;
  FXPatchRecord_t* m_pRecords = nullptr;
  int32_t m_iCount = 0;  // records in use; the last one is the current record

  // Makes room for at least n records: a new block of n default records takes the first count
  // records over as raw memory. Never shrinks and never changes the count.
  void Reserve(int32_t n);
  // Grows (32 from empty, then doubling) until at least n records fit.
  void ReserveFor(int32_t n);
  // The block freed; capacity and count 0.
  void Free();
  // The current record, or null when none is in use.
  FXPatchRecord_t* Current();
};

MaterialPatchArray_t& FXGetPatchArray();

// The material blend mode 0-6 of the record's operation and factors.
int FXBlendModeFromRecord(const FXPatchRecord_t& record);
