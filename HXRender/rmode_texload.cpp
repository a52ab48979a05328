// rmode_texload.cpp -- textures by file name, the texture name cache and the quality lists.
#include "HXRender/rmode_texload.h"

#include <cstring>

#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/HashTable.h"
#include "core/MissingFile.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/StrNoCase.h"
#include "core/String.h"
#include "platform/d3dx/D3DXImage.h"

namespace {

// Turns texture names into shared texture objects and keeps a table of per-texture settings.
// RenderTextureLoad asks the name cache, resolves the name to a file, asks the cache again under
// the file's name, and only then builds an object chosen by extension or DDS header. The settings
// come from two lists, read in a fixed order by RenderReadTextureLists. Both hash tables point at
// key text stored elsewhere, so that text has to last as long as its entry.
constexpr int kInfoSlots = 4096;
// Limits how many files one row of the quality list can cover; the search stops once that many are
// collected.
constexpr int kFolderRowFiles = 1024;

// Entries hold no reference of their own; RenderTextureLoad adds one for each caller that gets a
// cached texture.
StringHash_T<4096, RenderTextureObject_c> g_TextureCache;

// The records of the information table, with the keys the table points at.
struct InfoSlot_t {
  RenderTextureInfo_t record;
  char szKey[RENDER_NAME_SIZE];
  bool bUsed;
};
// Fixed storage: records never move, so the table's pointers to them and to their keys stay good
// until a slot is freed.
InfoSlot_t g_aInfoSlots[kInfoSlots];
StringHash_T<4096, InfoSlot_t> g_TextureInfo;

RenderVideoTextureFactory_t g_apVideoFactories[RENDER_VIDEO_KINDS];

constexpr RenderTextureInfo_t kDefaultInfo = {3, 1, 0, 0, 0, 0.0f, 0};

// Cuts text that is too long and always ends it with a zero: "ABCDE" with a capacity of 4 becomes
// "abc". The capacity must be at least 1.
void LowerCopy(const char* text, char* out, size_t capacity) {
  size_t i = 0;
  for (; text[i] && i + 1 < capacity; ++i) out[i] = AsciiToLower(text[i]);
  out[i] = 0;
}

bool InfoInsert(const char* key, const RenderTextureInfo_t& record) {
  // An existing key is refused, not overwritten, so replacing a record takes InfoRemove first.
  if (!key[0] || g_TextureInfo.Get(key)) return false;
  for (InfoSlot_t& slot : g_aInfoSlots) {
    if (slot.bUsed) continue;
    LowerCopy(key, slot.szKey, sizeof(slot.szKey));
    slot.record = record;
    if (g_TextureInfo.Insert(&slot, slot.szKey) != HASH_INSERTED) return false;
    // Marked only after the table accepted the entry, so a failed insert leaves the slot free.
    slot.bUsed = true;
    return true;
  }
  return false;
}

void InfoRemove(const char* key) {
  StringHash_T<4096, InfoSlot_t>::Entry_t* entry = g_TextureInfo.Find(key);
  if (!entry || !entry->m_pValue) return;
  // The slot is freed first because its pointer is read from the entry that the next line removes.
  // The key text stays in place meanwhile.
  entry->m_pValue->bUsed = false;
  g_TextureInfo.Remove(entry);
}

// The format column: empty keeps 0.
uint32_t ReadFormat(CsvReader_c& reader) {
  char text[RENDER_NAME_SIZE] = {};
  if (!reader.GetString("format", text, sizeof(text)) || !text[0]) return 0;
  return RenderParseTextureFormat(text);
}

bool EndsWith(const char* text, const char* tail) {
  size_t n = std::strlen(text), m = std::strlen(tail);
  // The length test comes first so that the comparison never starts before the text: "a.dds" has 5
  // characters, ".dds" 4, and comparing begins at index 1.
  return n >= m && StrEqualNoCase(text + n - m, tail);
}

void ReadQualityList() {
  CsvReader_c reader;
  if (!reader.Open("texquality.sub", kCsvFormatCsv)) return;
  String256_c root;
  GetMediaRoot(root, false).ToLower();
  char folder[256];
  while (reader.NextRow(folder, sizeof(folder))) {
    int32_t group = 0;
    // The group is stored in a byte, so a row without a group from 0 to 255 is skipped as a whole.
    if (!reader.GetLong("quality_group", &group) || group < 0 || group > 255) continue;
    uint32_t format = ReadFormat(reader);
    String256_c prefix(root);
    prefix.Append("\\");
    prefix.Append(folder);
    prefix.ToLower();
    int collected = 0;
    File_c* files[kFolderRowFiles];
    for (auto* entry = g_FileHash.First(); entry && collected < kFolderRowFiles;
         entry = g_FileHash.Next(entry)) {
      String256_c path;
      entry->m_pValue->GetFullPath(path);
      path.ToLower();
      // Both paths are in lower case and only the prefix has to match, so files in subfolders are
      // included.
      if (std::strncmp(path.Get(), prefix.Get(), static_cast<size_t>(prefix.Length())) == 0)
        files[collected++] = entry->m_pValue;
    }
    for (int i = 0; i < collected; ++i) {
      const char* name = files[i]->GetName();
      if (!EndsWith(name, ".dds") && !EndsWith(name, ".tga")) continue;
      char key[RENDER_NAME_SIZE];
      LowerCopy(name, key, sizeof(key));
      // Both accepted extensions are four characters long, so "Wall.DDS" gives the key "wall".
      key[std::strlen(key) - 4] = 0;
      if (InfoSlot_t* known = g_TextureInfo.Get(key)) {
        // When several rows cover a texture, the first one fixes its quality group and the last
        // one that names a format fixes the format.
        if (format) known->record.m_uFormat = format;
        continue;  // an existing record keeps its quality group
      }
      RenderTextureInfo_t record = {static_cast<uint8_t>(group), 1, 0, 0, 0, 0.0f, format};
      InfoInsert(key, record);
    }
  }
}

void ReadTextureList() {
  CsvReader_c reader;
  if (!reader.Open("textures.sub", kCsvFormatCsv)) return;
  char key[RENDER_NAME_SIZE];
  while (reader.NextRow(key, sizeof(key))) {
    // Starts from defaults; a getter that returns false leaves the value given here.
    RenderTextureInfo_t record = {3, 1, 0, 1, 0, 0.0f, 0};
    bool alpha = false;
    if (reader.GetBool("alpha", &alpha)) record.m_bAlpha = alpha ? 1 : 0;
    uint8_t value = 0;
    if (reader.GetByte("qualitiy_group", &value)) record.m_uQualityGroup = value;
    if (reader.GetByte("cut_low", &value)) record.m_uCutLow = value;
    float bias = 0.0f;
    if (reader.GetFloat("mip_bias", &bias)) record.m_fMipBias = bias;
    record.m_uFormat = ReadFormat(reader);
    char lower[RENDER_NAME_SIZE];
    LowerCopy(key, lower, sizeof(lower));
    // InfoInsert refuses known keys, so the old record goes first. The row replaces it whole: a
    // format from the quality list is lost if this row's format is empty.
    InfoRemove(lower);
    InfoInsert(lower, record);
  }
}

}  // namespace

// ---- The information table ---------------------------------------------------------------------------

const RenderTextureInfo_t* RenderTextureInfoFind(const char* baseName) {
  char key[RENDER_NAME_SIZE];
  LowerCopy(baseName, key, sizeof(key));
  InfoSlot_t* slot = g_TextureInfo.Get(key);
  return slot ? &slot->record : nullptr;
}

uint32_t RenderParseTextureFormat(const char* name) {
  static const struct {
    const char* name;
    uint32_t format;
  } kNames[] = {{"dxt1", D3DFMT_DXT1},        {"dxt2", D3DFMT_DXT2}, {"dxt3", D3DFMT_DXT3},
                {"dxt4", D3DFMT_DXT4},        {"dxt5", D3DFMT_DXT5}, {"argb8", D3DFMT_A8R8G8B8},
                {"a8r8g8b8", D3DFMT_A8R8G8B8}};
  char text[RENDER_NAME_SIZE];
  LowerCopy(name, text, sizeof(text));
  for (const auto& entry : kNames)
    if (std::strcmp(text, entry.name) == 0) return entry.format;
  // An unknown name ends the run here, so callers need no error value.
  FatalError("unknown texture format '%s' in textures.sub", text);
}

void RenderReadTextureLists() {
  // The order matters: rows of textures.sub replace what the quality list entered.
  ReadQualityList();
  ReadTextureList();
}

void RenderTextureInfoClear() {
  g_TextureInfo.Clear();
  for (InfoSlot_t& slot : g_aInfoSlots) slot.bUsed = false;
}

// ---- The name cache ----------------------------------------------------------------------------------

RenderTextureObject_c* RenderTextureCacheFind(const char* name) {
  // Adds no reference; a caller that keeps the texture must add its own.
  return name ? g_TextureCache.Get(name) : nullptr;
}

void RenderRegisterTexture(RenderTextureObject_c* texture, const char* name) {
  // The table keeps the pointer to the name, so the text must outlive the entry.
  if (texture && name && name[0]) g_TextureCache.Insert(texture, name);
}

void RenderTextureCacheForget(const char* name, RenderTextureObject_c* texture) {
  if (!name || !name[0]) return;
  StringHash_T<4096, RenderTextureObject_c>::Entry_t* entry = g_TextureCache.Find(name);
  // The entry is removed only if it belongs to this texture, since another one may be registered
  // under the same name.
  if (entry && entry->m_pValue == texture) g_TextureCache.Remove(entry);
}

// Only forgets the names; no texture is released.
void RenderTextureCacheClear() { g_TextureCache.Clear(); }

void RenderSetVideoTextureFactory(RenderVideoKind_e kind, RenderVideoTextureFactory_t factory) {
  if (kind >= 0 && kind < RENDER_VIDEO_KINDS) g_apVideoFactories[kind] = factory;
}

// ---- Loading -----------------------------------------------------------------------------------------

File_c* RenderFindTextureFile(const char* name) {
  char lower[RENDER_NAME_SIZE];
  LowerCopy(name, lower, sizeof(lower));
  String256_c base;
  PathGetBaseName(lower, base);
  base.ToLower();
  base.Append(".dds");
  // The .dds form is preferred to the name as written: "Wall.tga" tries "wall.dds" first and
  // "wall.tga" after it, in the cache and then among the files.
  RenderTextureObject_c* cached = g_TextureCache.Get(base.Get());
  if (!cached) cached = g_TextureCache.Get(lower);
  if (cached && cached->GetFile()) return cached->GetFile();
  if (File_c* file = FileFind(base.Get())) return file;
  return FileFind(lower);
}

RenderTextureObject_c* RenderTextureLoadNamed(const char* name, D3DPOOL pool) {
  RenderTextureObject_c* texture = RenderTextureLoad(name, false, pool);
  // Warns only when no file can be found; a file that exists but yields no texture is not reported
  // here.
  if (!texture && name && name[0] && !RenderFindTextureFile(name)) WarnMissingFile(MISSING_TEXTURE, name);
  return texture;
}

RenderTextureObject_c* RenderTextureLoad(const char* name, bool doNotLoad, D3DPOOL pool) {
  if (doNotLoad || !name) return nullptr;
  if (RenderTextureObject_c* cached = g_TextureCache.Get(name)) {
    cached->AddRef();
    return cached;
  }
  File_c* file = RenderFindTextureFile(name);
  if (!file) return nullptr;
  // Different names can lead to one file: "wall.tga" may resolve to "wall.dds", which is cached
  // under its own name.
  if (RenderTextureObject_c* cached = g_TextureCache.Get(file->GetName())) {
    cached->AddRef();
    return cached;
  }
  String256_c extension;
  PathGetExtension(file->GetName(), extension);
  const char* ext = extension.Get()[0] == '.' ? extension.Get() + 1 : extension.Get();
  RenderTextureObject_c* texture = nullptr;
  if (StrEqualNoCase(ext, "dds")) {
    // A file shorter than its header is no texture: refused before a byte of it is read.
    if (file->m_uSize < kDDSHeaderSize) return nullptr;
    if (!FileAddRef(file)) return nullptr;
    // Checked again after FileAddRef, because the header is read from m_pData below; this exit
    // gives the reference back.
    if (file->m_uSize < kDDSHeaderSize || !file->m_pData) {
      FileClose(file);
      return nullptr;
    }
    // The little-endian value is put together byte by byte, which needs no alignment: 00 02 00 00
    // gives 0x200, the cube map flag.
    const uint8_t* caps2 = file->m_pData + kDDSCaps2Offset;
    uint32_t flags = static_cast<uint32_t>(caps2[0]) | (static_cast<uint32_t>(caps2[1]) << 8) |
                     (static_cast<uint32_t>(caps2[2]) << 16) | (static_cast<uint32_t>(caps2[3]) << 24);
    if (flags & DDSCAPS2_CUBEMAP)
      texture = new RenderCubeMap_c(file);
    else if (flags & DDSCAPS2_VOLUME)
      texture = new RenderVolumeTexture_c(file);
    else
      texture = new RenderTexture_c(file, pool);
    // Gives back the reference that was taken to read the header.
    FileClose(file);
  } else if (StrEqualNoCase(ext, "avi")) {
    // Without a registered factory the texture stays null, and nothing enters the cache.
    if (g_apVideoFactories[RENDER_VIDEO_AVI]) texture = g_apVideoFactories[RENDER_VIDEO_AVI](file);
  } else if (StrEqualNoCase(ext, "ddv")) {
    if (g_apVideoFactories[RENDER_VIDEO_DDV]) texture = g_apVideoFactories[RENDER_VIDEO_DDV](file);
  } else if (StrEqualNoCase(ext, "bik")) {
    if (g_apVideoFactories[RENDER_VIDEO_BIK]) texture = g_apVideoFactories[RENDER_VIDEO_BIK](file);
  } else if (StrEqualNoCase(ext, "ogm")) {
    return nullptr;
  } else {
    texture = new RenderTexture_c(file, pool);
  }
  // The key is the texture's own text (its file's name, or the name a movie keeps), which lasts as
  // long as the entry: the texture's end removes it.
  if (texture) g_TextureCache.Insert(texture, texture->GetCacheName());
  // Reached after each attempt to build a texture, even one that gave null, but not for cache hits
  // or the early returns.
  NotifyResourceLoad(name);
  return texture;
}
