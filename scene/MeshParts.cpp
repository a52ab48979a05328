// MeshParts.cpp -- the mesh-part table, the part box table, and the part variants and covering
// boxes of a mesh.
#include "scene/MeshParts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CsvReader.h"
#include "core/CsvScanner.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/StrNoCase.h"
#include "core/String.h"
#include "scene/Mesh.h"

namespace {

// Keeps two global tables, the named parts with their collision kinds and the covering boxes per
// part index, and applies them to meshes. A mesh first gets a part and a variant number written
// into each material by AssignPartVariants; BuildCoveringBoxes then reads those part numbers to
// form the part mask and copy the table's boxes into the mesh. The tables therefore have to be
// filled before a mesh is processed, and boxes added later do not reach it. SetCoveringBoxes owns
// the memory layout that the copied boxes use.
struct MeshPart_t {
  String256_c m_szName;
  uint32_t m_uFlags;
};

GrowArray_T<MeshPart_t, 32> g_Parts;
// A slot stays null until its first box arrives, so a null list and an empty one both mean no
// boxes.
GrowArray_T<BoundingBox_t, 16>* g_apPartBoxes[MESH_PART_BOX_SLOTS] = {};

struct KindName_t {
  const char* m_pszName;
  uint32_t m_uKind;
};
constexpr KindName_t kKinds[] = {
    {"roof", MESH_PART_ROOF},
    {"indoor", MESH_PART_INDOOR},
    {"outdoor", MESH_PART_OUTDOOR},
    {"floor_indoor", MESH_PART_FLOOR_INDOOR},
    {"floor_outdoor", MESH_PART_FLOOR_OUTDOOR},
    {"transparent", MESH_PART_TRANSPARENT},
    {"landscape", MESH_PART_LANDSCAPE},
};

void AddPart(const char* name, uint32_t flags) {
  MeshPart_t part;
  part.m_szName = name;
  part.m_uFlags = flags;
  g_Parts.Push(part);
}

// The collision kinds of a "colparts" cell: tokens between commas, lower-cased.
uint32_t ParseKinds(const char* cell) {
  // "roof,Indoor" gives 1 | 2 = 3. Spaces are not trimmed, so " indoor" is unknown and only warns;
  // empty tokens are passed over silently.
  uint32_t flags = 0;
  const char* at = cell;
  while (*at) {
    const char* end = std::strchr(at, ',');
    size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
    String256_c token;
    std::snprintf(token.GetBuffer(), 256, "%.*s", static_cast<int>(length < 255 ? length : 255), at);
    token.ToLower();
    if (!token.IsEmpty()) {
      // No kind has the value 0, so 0 can stand for a name that was not found.
      uint32_t kind = 0;
      for (const KindName_t& k : kKinds)
        if (std::strcmp(token, k.m_pszName) == 0) kind = k.m_uKind;
      if (kind)
        flags |= kind;
      else
        Warning("Unknown colmesh part name '%s' in meshparts.rpg", token.GetBuffer());
    }
    if (!end) break;
    at = end + 1;
  }
  return flags;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  // A text shorter than the prefix fails at its terminator, so nothing past its end is read. An
  // empty prefix matches every text.
  for (; *prefix; ++prefix, ++text)
    if (AsciiToLower(*text) != AsciiToLower(*prefix)) return false;
  return true;
}

}  // namespace

void MeshPartTableLoad() {
  MeshPartTablesFree();
  // Added before the file is opened, so index 0 exists even when the file cannot be read.
  AddPart("default", MESH_PART_OUTDOOR | MESH_PART_FLOOR_OUTDOOR);
  CsvReader_c table;
  if (!table.Open("meshparts.rpg", kCsvFormatCsv)) return;
  char key[256];
  while (table.NextRow(key, sizeof(key))) {
    // "default" counts towards the limit, which leaves room for 31 rows. The loop goes on
    // afterwards so that each surplus row gets its own warning.
    if (g_Parts.Count() >= MESH_PART_TABLE_MAX) {
      Warning("meshparts.rpg: more than %d mesh parts, '%s' left out", MESH_PART_TABLE_MAX, key);
      continue;
    }
    char cell[1024] = {};
    uint32_t flags = table.GetString("colparts", cell, sizeof(cell)) ? ParseKinds(cell) : 0;
    AddPart(key, flags);
  }
  table.Close();
}

void MeshPartTablesFree() {
  for (auto*& list : g_apPartBoxes) {
    delete list;
    // Nulling the slot makes a repeated call harmless and lets MeshPartAddBox create the list anew
    // after a reload.
    list = nullptr;
  }
  g_Parts.Free();
}

int MeshPartGetCount() { return g_Parts.Count(); }

int MeshPartFindIndex(const char* name) {
  if (!name) return -1;
  // With duplicate names the lowest index wins, so a later row of the same name is never found by
  // name.
  for (int i = 0; i < g_Parts.Count(); ++i)
    if (std::strcmp(g_Parts[i].m_szName, name) == 0) return i;
  return -1;
}

const char* MeshPartGetName(int index) {
  return index >= 0 && index < g_Parts.Count() ? g_Parts[index].m_szName.GetBuffer() : "";
}

uint32_t MeshPartMask(const char* name) {
  int index = MeshPartFindIndex(name);
  // The load's limit of 32 entries keeps the shift at 31 or less.
  return index >= 0 ? 1u << index : 0u;
}

uint32_t MeshPartCollisionFlags(uint32_t mask) {
  uint32_t flags = 0;
  for (int i = 0; i < g_Parts.Count() && i < 32; ++i)
    if (mask & (1u << i)) flags |= g_Parts[i].m_uFlags;
  return flags;
}

void MeshPartAddBox(int part, const BoundingBox_t& box) {
  // The patch_box command passes -1 here for an unknown part name, and its box is dropped without
  // a warning.
  if (part < 0 || part >= MESH_PART_BOX_SLOTS) return;
  if (!g_apPartBoxes[part]) g_apPartBoxes[part] = new GrowArray_T<BoundingBox_t, 16>();
  g_apPartBoxes[part]->Push(box);
}

int MeshPartGetBoxes(int part, const BoundingBox_t** boxes) {
  *boxes = nullptr;
  if (part < 0 || part >= MESH_PART_BOX_SLOTS || !g_apPartBoxes[part] || g_apPartBoxes[part]->Count() == 0)
    return 0;
  *boxes = g_apPartBoxes[part]->Data();
  return g_apPartBoxes[part]->Count();
}

// ---- A mesh's parts ------------------------------------------------------------------------------

void Mesh_c::AssignPartVariants() {
  // Collects the distinct material names of each part, sorts them, and uses a name's place in the
  // sorted list as the material's variant number.
  const int parts = MeshPartGetCount();
  std::vector<const char*> names[MESH_PART_TABLE_MAX];
  std::vector<int> partOf(static_cast<size_t>(m_iMaterialCount), 0);
  for (int m = 0; m < m_iMaterialCount; ++m) {
    FXMaterial_c* material = m_ppMaterials[m];
    if (!material) continue;
    // Slot 0 holds the part index and slot 1 the variant. Clearing both puts a material that
    // matches no part into part 0, variant 0.
    material->m_aiReserved[0] = 0;
    material->m_aiReserved[1] = 0;
    StringToLower(material->m_szName);
    for (int p = 0; p < parts; ++p) {
      // The first matching row wins, so row order matters: with "wall" listed before "wall_top", a
      // material "wall_top_a" belongs to "wall".
      if (!StartsWithNoCase(material->m_szName, g_Parts[p].m_szName)) continue;
      material->m_aiReserved[0] = static_cast<uint32_t>(p);
      partOf[static_cast<size_t>(m)] = p;
      std::vector<const char*>& list = names[p];
      bool listed = false;
      // Materials sharing a name are one variant and switch together, so the name is listed once.
      for (const char* name : list) listed |= std::strcmp(name, material->m_szName) == 0;
      if (!listed) list.push_back(material->m_szName);
      break;
    }
  }
  auto byBytes = [](const char* a, const char* b) { return std::strcmp(a, b) < 0; };
  // Sorting makes the numbers independent of material order: "door_b" and "door_a" become variants
  // 1 and 0 either way.
  for (std::vector<const char*>& list : names) std::sort(list.begin(), list.end(), byBytes);

  // The counts are the mesh's own from now on: a clone's were its parent's.
  if (!m_bOwnsVariantCounts || m_iPartVariantEntries != parts) {
    // An inherited array still belongs to the parent, so only an owned one is freed before the
    // replacement.
    if (m_bOwnsVariantCounts) MemFree(m_pPartVariantCounts);
    m_pPartVariantCounts = parts > 0 ? static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(parts))) : nullptr;
    m_iPartVariantEntries = parts;
    m_bOwnsVariantCounts = true;
  }
  bool several = false;
  for (int p = 0; p < parts; ++p) {
    m_pPartVariantCounts[p] = static_cast<uint8_t>(names[p].size());
    several |= names[p].size() > 1;
  }
  if (several)
    m_iFlags |= MESH_FLAG_PART_VARIANTS;
  else
    m_iFlags &= ~MESH_FLAG_PART_VARIANTS;
  for (int m = 0; m < m_iMaterialCount; ++m) {
    FXMaterial_c* material = m_ppMaterials[m];
    int p = partOf[static_cast<size_t>(m)];
    // Part 0 also holds the unmatched materials, so its materials all keep variant 0.
    if (!material || p == 0) continue;
    const std::vector<const char*>& list = names[p];
    for (size_t v = 0; v < list.size(); ++v)
      if (std::strcmp(list[v], material->m_szName) == 0) material->m_aiReserved[1] = static_cast<uint32_t>(v);
  }
}

// Needs the part numbers that AssignPartVariants stored in the materials. The part mask is set in
// every case, even when the boxes are left as they were.
void Mesh_c::BuildCoveringBoxes() {
  uint32_t mask = 0;
  for (int m = 0; m < m_iMaterialCount; ++m)
    if (m_ppMaterials[m] && m_ppMaterials[m]->m_aiReserved[0] < 32)
      mask |= 1u << m_ppMaterials[m]->m_aiReserved[0];
  m_uPartMask = mask;
  if (m_iMaterialCount == 0 || mask == 0) return;
  // The index of the top set bit: mask 10 (binary 1010) has 28 leading zeros and gives 3. A mask
  // of 0 has no defined result, hence the return above.
  const int highest = 31 - __builtin_clz(mask);
  uint32_t counts[32] = {};
  bool any = false;
  for (int p = 0; p <= highest; ++p) {
    const BoundingBox_t* boxes = nullptr;
    if (mask & (1u << p)) counts[p] = static_cast<uint32_t>(MeshPartGetBoxes(p, &boxes));
    any |= counts[p] > 0;
  }
  // Without boxes in the table the mesh keeps those of its file.
  if (!any) return;
  // Passing null boxes allocates the storage without filling it; the loop below must then write
  // every box, in the same part order as the pointers were laid out.
  SetCoveringBoxes(highest + 1, counts, nullptr);
  BoundingBox_t* at = m_pCoveringStorage;
  for (int p = 0; p <= highest; ++p) {
    const BoundingBox_t* boxes = nullptr;
    if (!counts[p]) continue;
    MeshPartGetBoxes(p, &boxes);
    std::memcpy(static_cast<void*>(at), boxes, sizeof(BoundingBox_t) * counts[p]);
    at += counts[p];
  }
  m_iFlags |= MESH_FLAG_TABLE_BOXES;
}

void Mesh_c::SetCoveringBoxes(int parts, const uint32_t* counts, const BoundingBox_t* boxes) {
  // The old arrays go first, so counts and boxes must not point into arrays this mesh owns.
  if (m_bOwnsCovering) {
    MemFree(m_pCoveringCounts);
    MemFree(m_ppCoveringBoxes);
    MemFree(m_pCoveringStorage);
  }
  m_bOwnsCovering = parts > 0;
  m_pCoveringCounts = nullptr;
  m_ppCoveringBoxes = nullptr;
  m_pCoveringStorage = nullptr;
  m_iCoveringPartCount = parts;
  if (parts <= 0) return;
  size_t total = 0;
  for (int p = 0; p < parts; ++p) total += counts[p];
  m_pCoveringCounts = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * parts));
  m_ppCoveringBoxes = static_cast<BoundingBox_t**>(MemAlloc(sizeof(BoundingBox_t*) * parts));
  m_pCoveringStorage = total ? static_cast<BoundingBox_t*>(MemAlloc(sizeof(BoundingBox_t) * total)) : nullptr;
  if (boxes && total)
    std::memcpy(static_cast<void*>(m_pCoveringStorage), boxes, sizeof(BoundingBox_t) * total);
  // All boxes lie back to back in one block, with a pointer per part: counts 2, 0, 3 give five
  // boxes and pointers to box 0, null and box 2.
  BoundingBox_t* at = m_pCoveringStorage;
  for (int p = 0; p < parts; ++p) {
    m_pCoveringCounts[p] = counts[p];
    m_ppCoveringBoxes[p] = counts[p] ? at : nullptr;
    at += counts[p];
  }
}
