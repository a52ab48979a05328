// TesselWorldStream.cpp -- the stored forms of the level world, its land grid, landscape, texture
// objects and land patches.
#include <cstring>

#include "HXRender/rmode_texload.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "core/Serializer.h"
#include "scene/SceneObject.h"

// Reads and writes a level world through one set of functions for both directions, with the stream
// telling which way values move. TesselWorld_c::Serialize checks the size, then passes on the land
// grid, the landscape table and the light world part; patches read from the stream look up
// g_pTesselWorld, so a world made while reading becomes current first. Errors stay on the stream
// and stop the loops, and a world made here is given up if one is set at the end. Labels and
// values must keep their order, since reading follows the same calls as writing.
extern SerializerInstance_c<TesselWorld_c> g_TesselWorldSerializer;
extern SerializerInstance_c<TesselLandscape_c> g_TesselLandscapeSerializer;
extern SerializerInstance_c<TesselLandObject_c> g_TesselLandObjectSerializer;

namespace {

constexpr uint32_t kTextureNameSize = 64;
constexpr uint32_t kMinTextureEntryBytes = 12;  // label, id, label
constexpr int32_t kLevelsOfDetail = 4;

// The patch's fields after its tile, as they are stored: 36 bytes.
struct StoredPatch_t {
  int32_t m_iCellX, m_iCellZ;
  int32_t m_aiTextures[TesselLandObject_c::kLayers];
  int32_t m_iLod;
};
// Nine 32-bit fields: two for the cell, six layers and the level of detail, 9 * 4 = 36; padding or
// another layer would change the stored form.
static_assert(sizeof(StoredPatch_t) == 36);

void TransferLandGrid(Serializeable_c& stream, TesselWorld_c* world) {
  uint32_t cellsX = uint32_t(g_iLandGridRowLength), cellsZ = uint32_t(g_iLandGridRowCount);
  stream.TransferValue(cellsX);
  stream.TransferValue(cellsZ);
  if (stream.HasError()) return;
  // The world holds its grid already: the stored one must be of its size.
  const uint32_t expectX = uint32_t(world->m_aiGridSize[0] * TesselWorld_c::kTileSize);
  const uint32_t expectZ = uint32_t(world->m_aiGridSize[2] * TesselWorld_c::kTileSize);
  // The rows are filled in place, so the stored size must match both the world and the global grid
  // before any cell is read. A world of 4 x 2 tiles accepts 64 x 32 cells and nothing else.
  if (!g_ppLandGridRows || cellsX != expectX || cellsZ != expectZ ||
      cellsX != uint32_t(g_iLandGridRowLength) || cellsZ != uint32_t(g_iLandGridRowCount)) {
    stream.SetError();
    return;
  }
  for (uint32_t row = 0; row < cellsZ && !stream.HasError(); ++row)
    stream.Transfer(g_ppLandGridRows[row], cellsX * uint32_t(sizeof(LandCell_t)));
}

// The light world part: its label, then the scene world part.
void TransferLightWorld(Serializeable_c& stream, TesselWorld_c* world) {
  stream.TransferLabel("SceneLightWorld_c");
  SceneWorld_c* scene = world;
  stream << scene;
}

// Every object of the class lists, the next one read first.
template <typename Function_t>
void ForEachListed(TesselWorld_c* world, Function_t&& function) {
  for (QLink_T<0>* head : world->m_apClassLists)
    for (QLink_T<0>* link = head; link;) {
      QLink_T<0>* next = link->m_pNext;
      function(SceneObjectFromClassLink(link));
      link = next;
    }
}

}  // namespace

Serializer_c* TesselWorld_c::GetSerializer() { return &g_TesselWorldSerializer; }
Serializer_c* TesselLandscape_c::GetSerializer() { return &g_TesselLandscapeSerializer; }
Serializer_c* TesselLandObject_c::GetSerializer() { return &g_TesselLandObjectSerializer; }

void TesselWorld_c::Serialize(Serializeable_c& stream, TesselWorld_c*& world) {
  stream.TransferLabel("TesselWorld_c");
  uint32_t gridX = world ? uint32_t(world->m_aiGridSize[0]) : 0,
           gridZ = world ? uint32_t(world->m_aiGridSize[2]) : 0;
  if (!stream.IsReading() && !world) {
    stream.SetError();
    return;
  }
  stream.TransferValue(gridX);
  stream.TransferValue(gridZ);
  bool made = false;
  if (stream.IsReading()) {
    if (stream.HasError()) return;
    if (!world) {
      if (gridX > uint32_t(kMaxTiles) || gridZ > uint32_t(kMaxTiles) ||
          !IsGridSizeValid(int32_t(gridX), int32_t(gridZ))) {
        stream.SetError();
        return;
      }
      world = new TesselWorld_c(int32_t(gridX), int32_t(gridZ));
      made = true;
      // The constructor has made a patch for each tile, but the stream brings its own; the world
      // is emptied down to a fresh tile index before they are read.
      world->RemoveAllObjects();
      world->FreeTiles();
      world->BuildTileIndex();
      // Needed before the light world part, because TesselLandObject_c::Serialize takes its bounds
      // from g_pTesselWorld. No collision entries are added here.
      SetCurrentTesselWorld(world, false);
    } else if (gridX != uint32_t(world->m_aiGridSize[0]) || gridZ != uint32_t(world->m_aiGridSize[2])) {
      stream.SetError();
      return;
    }
  }

  TransferLandGrid(stream, world);
  stream.TransferValue(world->m_bImmediateLandRefresh);
  TesselLandscape_c* landscape = world->m_pLandscape;
  SerializerTransferObject(stream, landscape);
  if (landscape != world->m_pLandscape) stream.SetError();  // the world's own table or nothing
  TransferLightWorld(stream, world);

  if (!stream.IsReading()) return;
  if (stream.HasError()) {
    if (made) {
      // Half a world is no world: it leaves the current worlds and goes.
      SetCurrentTesselWorld(nullptr, false);
      // The call above gave up the reference of the current world; this gives up the one held
      // since construction. A world the caller passed in is not released.
      world->Release();
      world = nullptr;
    }
    return;
  }
  // Done only once everything is read: each box is brought up to date before the object is filed
  // by it.
  ForEachListed(world, [world](SceneObject_c* object) {
    object->OnTransformChanged();
    world->UpdateObject(object);
  });
}

void TesselLandscape_c::Serialize(Serializeable_c& stream, TesselLandscape_c*& landscape) {
  if (!landscape) {
    stream.SetError();
    return;
  }
  stream.TransferLabel("TesselLandscape_c");
  stream.TransferLabel("Landscape textures");
  uint32_t count = uint32_t(landscape->GetCount());
  stream.TransferValue(count);
  if (stream.IsReading()) {
    landscape->Clear();
    if (!stream.CheckCount(count, kMinTextureEntryBytes)) return;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    stream.TransferLabel("Landscape texture");
    TesselTextureObject_t* object = stream.IsReading() ? nullptr : landscape->GetTexture(int32_t(i));
    SerializerTransferBinaryPointer<TesselTextureObject_t, TesselTextureObject_t::Serialize>(stream, object);
    // Added for each entry, even for an object seen before or null, so that the indices stored in
    // the patches still meet the same textures.
    if (stream.IsReading()) landscape->AddTexture(object);
  }
}

void TesselTextureObject_t::Serialize(Serializeable_c& stream, TesselTextureObject_t*& object) {
  if (stream.IsReading() && !object) object = new TesselTextureObject_t;
  if (!object) {
    stream.SetError();
    return;
  }
  stream.TransferLabel("TesselTextureObject_t");
  stream.TransferValue(object->m_auParams);
  char name[kTextureNameSize] = {};
  if (!stream.IsReading()) std::strncpy(name, object->GetFileName(), kTextureNameSize - 1);
  stream.TransferString(name, kTextureNameSize);
  // The low 16 bits are the minor version: 0x00010001 gives 1 and the flag is transferred,
  // 0x00010000 gives 0 and a newly made object keeps its default.
  if ((stream.GetVersion() & 0xFFFFu) >= kWorldStreamRoadMinor) {
    stream.TransferValue(object->m_bRoad);
    if (stream.IsReading()) object->m_bRoad = object->m_bRoad ? 1 : 0;
  }
  if (stream.IsReading() && !stream.HasError() && name[0])
    object->SetTexture(RenderTextureLoadNamed(name, D3DPOOL_MANAGED));
}

void TesselLandObject_c::Serialize(Serializeable_c& stream, TesselLandObject_c*& patch) {
  stream.TransferLabel("TesselLandObject_c");
  int32_t tileX = patch ? patch->m_iTileX : 0, tileZ = patch ? patch->m_iTileZ : 0;
  stream.TransferValue(tileX);
  stream.TransferValue(tileZ);
  if (stream.IsReading()) {
    if (stream.HasError()) return;
    TesselWorld_c* world = g_pTesselWorld;
    // The bounds are settled before LandGridCell and the constructor turn the tile into grid
    // cells: with 16 cells a side, tile (2, 1) covers x 32 to 47 and z 16 to 31.
    if (!world || tileX < 0 || tileZ < 0 || tileX >= world->m_aiGridSize[0] ||
        tileZ >= world->m_aiGridSize[2] ||
        (patch && (patch->m_iTileX != tileX || patch->m_iTileZ != tileZ))) {
      stream.SetError();
      return;
    }
    if (!patch) {
      // Construction marks cells not yet set; those read with the grid are kept as stored.
      int16_t heights[kCells][kCells];
      for (int32_t j = 0; j < kCells; ++j)
        for (int32_t i = 0; i < kCells; ++i)
          heights[j][i] = LandGridCell(kCells * tileX + i, kCells * tileZ + j)->m_iHeight;
      patch = new TesselLandObject_c(tileX, tileZ);
      for (int32_t j = 0; j < kCells; ++j)
        for (int32_t i = 0; i < kCells; ++i) patch->Cell(i, j)->m_iHeight = heights[j][i];
    }
  }
  StoredPatch_t stored{patch->m_iCellX, patch->m_iCellZ, {}, patch->m_iLod};
  std::memcpy(stored.m_aiTextures, patch->m_aiTextures, sizeof(stored.m_aiTextures));
  stream.TransferValue(stored);
  if (stream.IsReading() && !stream.HasError()) {
    // Checked before anything is copied, so a refused record leaves the patch's layers and level
    // alone. Tile 3 must carry cell 48, and the level runs from 0 to 3.
    if (stored.m_iCellX != kCells * tileX || stored.m_iCellZ != kCells * tileZ || stored.m_iLod < 0 ||
        stored.m_iLod >= kLevelsOfDetail) {
      stream.SetError();
      return;
    }
    std::memcpy(patch->m_aiTextures, stored.m_aiTextures, sizeof(stored.m_aiTextures));
    patch->m_iLod = stored.m_iLod;
  }
  stream.Transfer12(&patch->m_Box.min);
  stream.Transfer12(&patch->m_Box.max);
  // Registered ahead of the base part, whose box pointer must come back as this very box.
  SerializerTransferRegistered(stream, &patch->m_Box);
  SceneSpotlitObject_c::Serialize(stream, patch);
  if (stream.IsReading()) {
    // The box reference is the patch's own box, and a patch has no sphere.
    if (patch->m_pBox != &patch->m_Box || patch->m_pSphere) stream.SetError();
    // Set after an error too, so the patch never keeps a pointer to another box.
    patch->m_pBox = &patch->m_Box;
    patch->m_pSphere = nullptr;
  }
}
