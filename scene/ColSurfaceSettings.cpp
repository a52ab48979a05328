// ColSurfaceSettings.cpp -- the three surface tables and their loaders.
#include "scene/ColSurfaceSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/Path.h"
#include "core/Report.h"

namespace {

// Fills three tables of contact thresholds and friction factors from one CSV file and hands out
// pointers to their records. The start functions call the loaders directly and then register the
// same loaders for reloads, so both paths pass through LoadTable and its file-name check.
// LoadTable picks a row by key, and ReadValue overwrites an entry only when its column can be
// read, so the built-in values serve as fallback.
constexpr const char* kFileName = "colsettings.csv";
constexpr const char* kRecordNames[kColSurfaceRecords] = {"Gravity_", "Bump_", "Default_"};

// Joins record and field into a column name such as "Gravity_CosInner". Angles are in degrees in
// the file and stored as cosines: 60 becomes 0.5, so a larger angle gives a smaller threshold.
void ReadValue(CsvReader_c& table, const char* record, const char* field, bool angle, float* value) {
  char column[64];
  std::snprintf(column, sizeof(column), "%s%s", record, field);
  float read;
  if (!table.GetFloat(column, &read)) return;
  *value = angle ? std::cos(read * 0.017453292f) : read;
}

void LoadTable(const char* path, const char* rowKey, ColSurface_t* records) {
  if (!path) return;
  String256_c name;
  if (std::strcmp(PathGetFileName(path, name), kFileName) != 0) return;
  CsvReader_c table;
  // Opens the fixed name, not the path passed in; the path only decides whether this file is the
  // one concerned.
  if (!table.Open(kFileName)) return;
  if (!table.FindRow(rowKey)) {
    Warning("Invalid file colsettings.csv - Update your media.");
    table.Close();
    return;
  }
  // The index ties kRecordNames to the positions ColSurfaceSelect returns, so reordering one means
  // reordering the other.
  for (int i = 0; i < kColSurfaceRecords; ++i) {
    ReadValue(table, kRecordNames[i], "CosInner", true, &records[i].m_fCosInner);
    ReadValue(table, kRecordNames[i], "CosOuter", true, &records[i].m_fCosOuter);
    ReadValue(table, kRecordNames[i], "FrictionHr", false, &records[i].m_fFrictionHr);
    ReadValue(table, kRecordNames[i], "FrictionVr", false, &records[i].m_fFrictionVr);
  }
  table.Close();
}

}  // namespace

// The values until the file is read.
ColSurface_t g_aColSurfaceDefault[kColSurfaceRecords] = {
    {0.9999f, 0.0001f, 0.1f, 0.1f}, {0.9999f, 0.9998f, 1.0f, 0.1f}, {0.9999f, 0.0001f, 0.1f, 0.1f}};
// These initial thresholds are already cosines, unlike the angles in the file.
ColSurface_t g_aColSurfaceMesh[kColSurfaceRecords] = {
    {0.3f, 0.0f, 1.0f, 1.0f}, {0.9999f, 0.9998f, 1.0f, 1.0f}, {0.9999f, 0.0001f, 0.1f, 0.1f}};
ColSurface_t g_aColSurfaceLand[kColSurfaceRecords] = {
    {0.3f, 0.0f, 1.0f, 1.0f}, {0.9999f, 0.9998f, 1.0f, 1.0f}, {0.8f, 0.3f, 0.5f, 1.0f}};

// Kind 1 gives record 0 and kind 2 gives record 1; 0, 3 or a combined value such as 1 | 2 falls
// through to record 2.
const ColSurface_t* ColSurfaceSelect(const ColSurface_t* table, uint32_t kind) {
  if (kind == COL_SURFACE_GRAVITY) return &table[0];
  if (kind == COL_SURFACE_BUMP) return &table[1];
  return &table[2];
}

const ColSurface_t* ColLandSurfaceSettings(uint32_t kind) {
  return ColSurfaceSelect(g_aColSurfaceLand, kind);
}

void ColSettingsLoadDefault(const char* fileName) { LoadTable(fileName, "default", g_aColSurfaceDefault); }
void ColSettingsLoadMesh(const char* fileName) { LoadTable(fileName, "colmesh", g_aColSurfaceMesh); }
void ColSettingsLoadLand(const char* fileName) { LoadTable(fileName, "land", g_aColSurfaceLand); }

void ColSettingsSceneStart() {
  // Passing the expected name itself gets the first load past the file-name check in LoadTable.
  ColSettingsLoadDefault(kFileName);
  ColSettingsLoadMesh(kFileName);
  g_FileReloadCallbacks.Add(ColSettingsLoadDefault);
  g_FileReloadCallbacks.Add(ColSettingsLoadMesh);
}

void ColSettingsSceneStop() {
  g_FileReloadCallbacks.Unregister(ColSettingsLoadDefault);
  g_FileReloadCallbacks.Unregister(ColSettingsLoadMesh);
}

void ColSettingsLandStart() {
  ColSettingsLoadLand(kFileName);
  g_FileReloadCallbacks.Add(ColSettingsLoadLand);
}

void ColSettingsLandStop() { g_FileReloadCallbacks.Unregister(ColSettingsLoadLand); }
