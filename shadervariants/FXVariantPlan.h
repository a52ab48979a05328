// FXVariantPlan.h -- the build plan of a material kind's shader-variant tables.
//
// Each kind has two tables of shader references, vertex and pixel, of five regions (one per
// shading path) indexed by pass and some bits of the shader key. Its plan, generated at build
// time from the kind's manifest in shadervariants/shaders/, carries the kind's precompiled
// programs as token streams and the steps that fill the tables: per region (a table on one path,
// built always or only when that path is the active one) each step either creates a new shader
// from a program or stores again the shader of an entry filled before. Walking the plan for the
// active path gives the tables the kind's builder fills; the walk is the one thing the builder
// and the tests share.
#pragma once
#include <cstdint>

enum FXVariantTable_e { FX_VARIANT_VERTEX = 0, FX_VARIANT_PIXEL = 1 };

constexpr int FX_VARIANT_PATHS = 5;
constexpr int FX_VARIANT_MAX_FIELDS = 8;

// A field of the shader key that enters a table's index: key bits iKeyBit .. iKeyBit + iWidth - 1.
struct FXVariantField_t {
  int32_t iKeyBit;
  int32_t iWidth;
};

// Index = path x iPathStride + pass x iPassStride + the fields packed from index bit 0 up.
struct FXVariantLayout_t {
  int32_t iEntries;
  int32_t iPathStride;
  int32_t iPassStride;  // 0: the table has no pass term
  int32_t iFieldCount;
  FXVariantField_t aFields[FX_VARIANT_MAX_FIELDS];
};

// One program: its token stream (the first token is the version), the stream's length in dwords
// and, for vertex shaders, the label it is created with.
struct FXVariantProgram_t {
  const uint32_t* pTokens;
  uint32_t uLength;
  const char* pLabel;
};

// A store into a table: the program iProgram created anew, or (iProgram < 0) the shader already
// held by entry iSource.
struct FXVariantStep_t {
  int32_t iEntry;
  int32_t iProgram;
  int32_t iSource;
};

// The steps of one table's region for one path, in the table's step list.
struct FXVariantRegion_t {
  int32_t iTable;
  int32_t iPath;
  int32_t bAlways;  // built whatever the active path; else only when iPath is active
  int32_t iFirstStep;
  int32_t iStepCount;
};

struct FXVariantPlan_t {
  const char* pName;  // the kind's name, as the manifest gives it
  int32_t iKind;
  FXVariantLayout_t aLayout[2];
  const FXVariantProgram_t* apPrograms[2];
  int32_t aiProgramCount[2];
  const FXVariantStep_t* apSteps[2];
  int32_t aiStepCount[2];
  const FXVariantRegion_t* pRegions;  // in build order
  int32_t iRegionCount;
};

// The entry of a path, pass and shader key in a table; -1 when the path or the pass lies outside
// the table.
int FXVariantIndex(const FXVariantLayout_t& layout, int path, int pass, uint32_t key);

// Calls step(table, step) for every step the builder takes when `activePath` is the shading path,
// in build order.
template <typename F>
void FXVariantWalk(const FXVariantPlan_t& plan, int activePath, F step) {
  for (int r = 0; r < plan.iRegionCount; ++r) {
    const FXVariantRegion_t& region = plan.pRegions[r];
    if (!region.bAlways && region.iPath != activePath) continue;
    const FXVariantStep_t* steps = plan.apSteps[region.iTable];
    for (int s = region.iFirstStep; s < region.iFirstStep + region.iStepCount; ++s)
      step(region.iTable, steps[s]);
  }
}
