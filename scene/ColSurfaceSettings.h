// ColSurfaceSettings.h -- the surface values of collision objects: two cosine thresholds and two
// friction factors per contact kind, in three tables read from "colsettings.csv".
//
// Each table holds the Gravity, Bump and Default records, in that order. Objects hand out
// pointers into the tables, so a reload of the file reaches them on their next query. The
// loaders take the name of a changed media file and read only when it is "colsettings.csv"
// (case-sensitive); the scene and world modules call them at their start and keep them on
// g_FileReloadCallbacks while they run. Main thread only.
#pragma once
#include <cstdint>

struct ColSurface_t {
  float m_fCosInner;    // a contact at least this head-on blocks
  float m_fCosOuter;    // ... at least this brakes by the friction
  float m_fFrictionHr;  // horizontal friction factor
  float m_fFrictionVr;  // vertical friction factor
};

// Contact kinds; any other value selects the Default record.
enum ColSurfaceKind_t : uint32_t {
  COL_SURFACE_GRAVITY = 1,
  COL_SURFACE_BUMP = 2,
};

constexpr int kColSurfaceRecords = 3;  // Gravity, Bump, Default

// The tables of generic objects (row "default"), of mesh objects with a collision mesh
// ("colmesh") and of land patches ("land").
extern ColSurface_t g_aColSurfaceDefault[kColSurfaceRecords];
extern ColSurface_t g_aColSurfaceMesh[kColSurfaceRecords];
extern ColSurface_t g_aColSurfaceLand[kColSurfaceRecords];

// The record of a kind in a table.
const ColSurface_t* ColSurfaceSelect(const ColSurface_t* table, uint32_t kind);
// The record of a kind in the land table.
const ColSurface_t* ColLandSurfaceSettings(uint32_t kind);

// Read one table's row from "colsettings.csv" when the path's file name is exactly that name.
// A missing file or column changes nothing; a missing row warns and changes nothing.
void ColSettingsLoadDefault(const char* fileName);
void ColSettingsLoadMesh(const char* fileName);
void ColSettingsLoadLand(const char* fileName);

// The scene module's part: reads the "default" and "colmesh" tables and puts their loaders on
// g_FileReloadCallbacks; the stop takes them off.
void ColSettingsSceneStart();
void ColSettingsSceneStop();
// The world module's part, for the "land" table.
void ColSettingsLandStart();
void ColSettingsLandStop();
