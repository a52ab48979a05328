// WorldFixtures.cpp -- fixture worlds built with the world's own operations and bodies.
#include "tools/WorldFixtures.h"

#include <utility>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"

namespace {
// Each index serves both to register a class and, for the patches, to pick their list in
// m_apClassLists, so the two uses must agree.
constexpr int kLandObjectIndex = 0;
constexpr int kLightIndex = 2;
}  // namespace

void WorldFixtureRegisterClasses() {
  // Only an empty slot gets a class, so one that a caller registered earlier stays in place.
  if (!g_SceneObjectClasses.GetClassByIndex(kLandObjectIndex))
    new TesselObjectClass_LandObject_c(kLandObjectIndex, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(kLightIndex))
    new SceneObjectClass_Light_c(kLightIndex, &g_SceneObjectClasses);
}

TesselWorld_c* WorldFixtureBuild(const WorldFixtureSpec_t& spec) {
  auto* world = new TesselWorld_c(spec.m_iTilesX, spec.m_iTilesZ);
  const int32_t cellsX = spec.m_iTilesX * TesselWorld_c::kTileSize,
                cellsZ = spec.m_iTilesZ * TesselWorld_c::kTileSize;
  if (spec.m_bHeights)
    for (int32_t cz = 0; cz < cellsZ; ++cz)
      for (int32_t cx = 0; cx < cellsX; ++cx) {
        LandCell_t* cell = LandGridCell(cx, cz);
        // Cell (3, 2) gets 16 * 1007 + 27 % 16 = 16123. The remainder stays below 16, so it never
        // reaches the next step of the ramp. The sum fits int16_t while cx + 2 * cz is at most
        // 1047.
        cell->m_iHeight = int16_t(16 * (1000 + cx + 2 * cz) + (cx * 7 + cz * 3) % 16);
        cell->m_aLevelData[0] = uint8_t(cx);
        cell->m_aLevelData[2] = uint8_t(cz);
        cell->m_uCellByte = uint8_t(cx ^ cz);
      }

  for (int32_t t = 0; t < spec.m_iTextures; ++t) {
    auto* texture = new TesselTextureObject_t;
    // The values tell textures and parameters apart: texture 1, parameter 2 holds 0x202.
    for (uint32_t p = 0; p < 4; ++p) texture->m_auParams[p] = uint32_t(0x100 * (t + 1) + p);
    texture->m_bRoad = t == 1 ? 1 : 0;
    world->AddLandscapeTexture(texture);
  }
  // This adds the same object again, not a copy. The patches' indices are taken modulo
  // m_iTextures.
  if (spec.m_iTextures >= 2) world->AddLandscapeTexture(world->GetLandscapeTexture(0));

  for (QLink_T<0>* link = world->m_apClassLists[kLandObjectIndex]; link; link = link->m_pNext) {
    auto* patch = static_cast<TesselLandObject_c*>(SceneObjectFromClassLink(link));
    // With three textures, a patch at tile x 1 gets 1, 2, 0 in its first layers and -1 in any
    // further ones. The comparison also keeps the modulo from dividing by zero when there are no
    // textures.
    for (int k = 0; k < TesselLandObject_c::kLayers; ++k)
      patch->m_aiTextures[k] = k < spec.m_iTextures ? (k + patch->m_iTileX) % spec.m_iTextures : -1;
    patch->m_iLod = (patch->m_iTileX + patch->m_iTileZ) % 4;
    // Layer 0 has full weight everywhere; the others vary by cell, so i 3, j 5, layer 2 gives 48 +
    // 10 = 58.
    for (int32_t j = 0; j < TesselLandObject_c::kCells; ++j)
      for (int32_t i = 0; i < TesselLandObject_c::kCells; ++i)
        for (int k = 0; k < spec.m_iTextures && k < TesselLandObject_c::kLayers; ++k)
          patch->Cell(i, j)->m_aWeights[k] = uint8_t(k == 0 ? 255 : (i * 16 + j * k) & 0xFF);
  }
  // Comes after the loop because the patches' fields were written directly.
  world->RefreshLandObjects();

  for (int32_t l = 0; l < spec.m_iLights; ++l) {
    // The modulo keeps every light inside the world and the half puts it mid-cell: in a world 64
    // cells wide, light 2 has x = 74 % 64 + 0.5 = 10.5.
    const float x = float((l * 37) % cellsX) + 0.5f, z = float((l * 53) % cellsZ) + 0.5f;
    auto* light = new SceneLight_c(D3DXVECTOR4(x, 1030, z, 1), 4.0f + float(l));
    D3DXMATRIX place(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 1030, z, 1);
    light->SetTransform(place);
    world->AddObject(light);
  }
  // Removal comes last, since the loop above finds the patches through their class list.
  if (!spec.m_bPatches) world->RemoveAllObjects();
  return world;
}

bool WorldFixtureWrite(const std::string& path, TesselWorld_c* world, uint32_t version, uint32_t patchFlags) {
  Writeable_c out(path.c_str(), version);
  if (!out.Open()) return false;
  // The patches' flag words as written carry the extra bits; the world keeps its own.
  std::vector<std::pair<SceneObject_c*, uint32_t>> kept;
  // With patchFlags zero the walk ends at once and nothing is changed or kept.
  for (QLink_T<0>* link = world->m_apClassLists[kLandObjectIndex]; patchFlags && link; link = link->m_pNext) {
    SceneObject_c* patch = SceneObjectFromClassLink(link);
    kept.emplace_back(patch, patch->m_uFlags);
    patch->m_uFlags |= patchFlags;
  }
  SerializerTransferRegistry(out, false);
  SerializerTransferObject(out, world);
  // The saved words are put back whole, as clearing the bits could drop some a patch already had.
  // This happens before the error check, so a failed write leaves the world's flags as they were
  // too.
  for (const auto& [patch, flags] : kept) patch->m_uFlags = flags;
  return !out.HasError() && out.Close();
}

TesselWorld_c* WorldFixtureRead(const std::string& path) {
  Readable_c in(FileOpenPath(path.c_str()), kWorldStreamVersion);
  TesselWorld_c* world = nullptr;
  if (in.Open()) {
    // The order must match WorldFixtureWrite: the registry, then the world.
    SerializerTransferRegistry(in, false);
    SerializerTransferObject(in, world);
  }
  // Runs whether or not the stream opened; world is still null if it did not.
  SerializerReset();
  return world;
}
