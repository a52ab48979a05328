// FXMaterial.h -- materials: how one part of a mesh is drawn.
//
// Design: a material (FXMaterial_c) is a reference-counted render object of one of 22 kinds.
// Each kind is a class derived from FXMaterial_c (FXMaterialKinds.h) with a static description
// (FXKindInfo_t) whose parameter descriptors give every typed parameter (texture slots, colours,
// floats, vectors, texture-coordinate generators) by name and storage offset, and two static
// tables of shader variants indexed by shading path, pass and shader key. The draw queue asks a
// material for its pass count and calls Apply once per pass: the kind binds its shader variant,
// uploads its constants and binds its textures, then the base sets blending, depth, alpha test,
// culling and fog. Texture slots hold one texture reference each. Materials with animated
// texture coordinates or opacity stand on the animated-material list, which the render module
// advances every frame. Everything runs on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "HXRender/FXShaderTables.h"
#include "HXRender/rmode_objects.h"
#include "platform/win32/Win32Types.h"

class File_c;
class Serializeable_c;
class RenderTextureObject_c;
class RenderVertexShader_c;
class RenderPixelShader_c;

// ---- Texture-coordinate generators and opacity noise --------------------------------------------

// A texture-coordinate generator: two rows of a 2D texture transform recomputed from the time.
// 80 bytes, stored raw in old material streams, so the offsets are a file layout.
struct alignas(16) FXTexGen_t {
  float m_fTime;            // seconds accumulated by updates
  uint32_t m_aReserved[3];  // not read; the rows start 16-byte aligned
  float m_vRowU[4];         // u scale and rotation terms in x, y; the u and v offsets in z, w
  float m_vRowV[4];         // v scale and rotation terms in x, y; z and w 0
  int32_t m_iType;          // 0 scroll, 1 rotate, any other value static rows
  float m_fSpeedU;          // texture units per second
  float m_fSpeedV;
  float m_fScaleU;
  float m_fScaleV;
  float m_fRotCenterU;
  float m_fRotCenterV;
  float m_fRotSpeed;  // radians per second
};
static_assert(sizeof(FXTexGen_t) == 80, "texgen records are a file layout");

// The opacity animation of a material: a triangle between min and max with a random period,
// minus random noise.
struct FXNoiseGen_t {
  float m_fMin;
  float m_fMax;
  float m_fNoise;  // noise amplitude
  float m_fPeriodMin;
  float m_fPeriodMax;
  float m_fTime;
  float m_fPeriod;  // current period
};

// ---- Texture slots -----------------------------------------------------------------------------

enum FXMapMode_e {
  FX_MAP_PLAIN = 0,      // an ordinary texture, loaded by name
  FX_MAP_COMPOSITE = 1,  // a composite slot, loaded by name; the composite hook runs for it
  FX_MAP_SOURCE = 2,     // a source of a composite: never holds a texture
};

// A texture slot. Holds one reference on its texture; the file is found by name and not counted.
struct FXMap_t {
  FXMap_t() = default;
  FXMap_t(const FXMap_t&) = delete;
  virtual ~FXMap_t() { Reset(); }

  // File forgotten, texture released, pack default cleared; mode and pack index stay.
  void Reset();
  // Reset, then the source's file and texture (with a new reference, taken before the old one is
  // released); mode and pack index stay.
  FXMap_t& operator=(const FXMap_t& source);
  // Stores a texture with a new reference and releases the old one; the file stays.
  void SetTexture(RenderTextureObject_c* texture);
  // The name of the file when there is one, else the texture's file name, else "".
  const char* GetFileName() const;

  File_c* m_pFile = nullptr;
  RenderTextureObject_c* m_pTexture = nullptr;
  uint32_t m_iMode = FX_MAP_PLAIN;
  uint32_t m_iPackIndex = 0;    // the parameter a source slot feeds
  uint32_t m_iPackDefault = 0;  // four channel bytes of a source slot
};

// ---- Kind descriptions -------------------------------------------------------------------------

enum FXParamType_e {
  FX_PARAM_BOOL = 0,
  FX_PARAM_INT = 1,
  FX_PARAM_FLOAT = 2,
  FX_PARAM_VECTOR = 3,
  FX_PARAM_COLOR = 4,
  FX_PARAM_TEXGEN = 5,
  FX_PARAM_TEXTURE = 6,
};

struct FXParamDesc_t {
  int32_t type;         // FXParamType_e
  const char* caption;  // display text
  const char* name;     // "texDiffuse", "cDiffuse", ...: the key in material files
  uint32_t offset;      // storage offset inside the material object
  uint8_t exposed;
  float min[4];
  float max[4];
};

// A named range of vertex-shader constants.
struct FXNamedConstant_t {
  const char* name;  // null ends a list
  int32_t reg;
  int32_t count;
};

constexpr int FX_PATH_COUNT = 5;

struct FXKindInfo_t {
  int32_t passCount[FX_PATH_COUNT];
  int32_t paramCount;
  const FXParamDesc_t* params;
  const char* name;  // lower case; the key of the material-name hash
  int32_t kind;      // 0-21
  int32_t reserved;
  const char* optionCaption;  // the option of shader-key bit 3, or null
  // Lists indexed by pass * 5 + path, each ended by a null name; a null list: none. Null: none.
  const FXNamedConstant_t* const* namedConstants;
  int32_t kindFlags;  // always 0
};

// ---- The instance parameter block and the mesh instance ----------------------------------------

// What the draw hands to Apply: a centre, a colour, sixteen floats and an alpha (0-255).
struct FXApplyParams_t {
  float m_vCenter[4];
  float m_vColor[4];
  float m_afExtra[16];
  uint32_t m_iAlpha;
};

// Mesh flag bits the materials read.
constexpr uint32_t FX_MESH_SKINNED = 0x1;        // palette-skinned
constexpr uint32_t FX_MESH_SPLIT = 0x2;          // split vertex buffers
constexpr uint32_t FX_MESH_BONE_MATRICES = 0x8;  // bones uploaded as whole matrices

struct D3DXMATRIX;

// What the materials read of a mesh instance and its mesh; the mesh drawer fills it.
struct FXMeshInstanceInfo_t {
  uint32_t m_iKeyWord;            // the instance's shader key word
  uint32_t m_iMeshFlags;          // the mesh's flag word
  float m_fMeshScale;             // the mesh's position scale
  const D3DXMATRIX* m_pMatrices;  // matrix 0 is the world matrix; skinned: one per bone
  int32_t m_iMatrixCount;
  uint32_t m_iBoneMask;  // one bit per bone in use
};

// ---- Materials ---------------------------------------------------------------------------------

// Flag bits of FXMaterial_c::m_iFlags.
constexpr uint32_t FX_FLAG_TWO_SIDED = 0x1;
constexpr uint32_t FX_FLAG_CASTS_SHADOWS = 0x2;
constexpr uint32_t FX_FLAG_NO_DEPTH_WRITE = 0x4;
constexpr uint32_t FX_FLAG_POINT_FILTER = 0x8;
constexpr uint32_t FX_FLAG_OPTION = 0x10;
constexpr uint32_t FX_FLAG_TEXGEN_ANIM = 0x20;
constexpr uint32_t FX_FLAG_GLOWS = 0x40;
constexpr uint32_t FX_FLAG_CLAMP = 0x100;
constexpr uint32_t FX_FLAG_NO_SHADOW = 0x200;
constexpr uint32_t FX_FLAG_ALPHA_ANIM = 0x400;
constexpr uint32_t FX_FLAG_ANIMATED = FX_FLAG_TEXGEN_ANIM | FX_FLAG_ALPHA_ANIM;

class FXMaterial_c : public RenderObject_c {
 public:
  explicit FXMaterial_c(const FXKindInfo_t* kind);
  ~FXMaterial_c() override;

  void DeviceLost() override {}
  void DeviceFound() override {}
  // Every texture slot: file forgotten, texture released, pack default cleared.
  void Unload() override;

  // The material as its kind's "fxmaterial_<kind>" definition block, into the buffer or to the
  // open file; true when all of it was written (a block is at most 4095 characters).
  virtual bool PrintDefinition(char* buffer, size_t size);
  virtual bool WriteDefinition(HANDLE file);
  // The material's fields and parameters in the layout of the stream's version (4.6 and later),
  // in the stream's direction; returns the stream's error flag.
  virtual bool Transfer(Serializeable_c& stream);

  // True when every texture slot (only the composite sources with sourcesOnly) names a file.
  bool HasTextureNames(bool sourcesOnly) const;
  // Building composites from their sources is not part of this system: the hooks do nothing.
  virtual void CompositeHook(int param) {}
  void RunCompositeHooks();
  virtual void PackFolderHook(const char* folder) {}
  // Advances the texgen parameters (flag 0x20) and the opacity (flag 0x400).
  virtual void Update(float dt);

  int GetParamCount() const { return m_pKind->paramCount; }
  // Out-of-range indices give -1, null, false or zero.
  int GetParamType(int i) const;
  const char* GetParamCaption(int i) const;
  const char* GetParamName(int i) const;
  // The first parameter of that name, ignoring case; -1 when none.
  int FindParam(const char* name) const;
  bool IsParamExposed(int i) const;
  const float* GetParamMin(int i) const;
  const float* GetParamMax(int i) const;
  // The storage of parameter i, or null for an index out of range.
  void* GetParam(int i);
  const void* GetParam(int i) const;
  FXMap_t* GetParamTexture(int i);
  FXTexGen_t* GetParamTexGen(int i);
  float* GetParamFloat(int i) { return static_cast<float*>(GetParam(i)); }

  // The name-based setters ignore a name the kind lacks and a parameter of another type.
  void SetTexture(const char* name, RenderTextureObject_c* texture);
  void SetTextureFile(const char* name, const char* file);
  void SetTextureAt(int i, RenderTextureObject_c* texture);
  // Modes 0 and 1 load through FXLockTexture; mode 2 empties the slot and then, with runHook,
  // runs the composite hook with the slot's pack index.
  void SetTextureFileAt(int i, const char* file, bool runHook);
  void SetBool(const char* name, bool value);
  void SetInt(const char* name, int32_t value);
  void SetFloat(const char* name, float value);
  void SetTexGen(const char* name, const FXTexGen_t& record);
  void SetVector(const char* name, const float* value);
  void SetColor(const char* name, const float* value);

  FXMap_t* GetMainTexture() { return GetParamTexture(m_iMainTexture); }
  int GetMainTextureIndex() const { return m_iMainTexture; }

  // Culling, depth, alpha test, blending and fog of one pass.
  void SetRenderStates(int pass, uint32_t alpha);
  // Shaders, constants, textures, then the render states. False when the kind has no shader for
  // the path, pass and key: the caller then draws nothing.
  bool Apply(int pass, uint32_t key, const FXApplyParams_t& params);
  // Uploads data to entry i of the kind's named constants for the pass on the current path.
  void SetNamedConstantAt(int i, int pass, const float* data);
  // The first entry of that exact name; false when none.
  bool SetNamedConstant(const char* name, int pass, const float* data);

  // The kind's operations.
  virtual bool BindShaders(int pass, uint32_t key) = 0;
  virtual void SetPassConstants(int pass) = 0;
  virtual void SetObjectConstants(int pass, const FXApplyParams_t& params) = 0;
  virtual void BindTextures(int pass) = 0;
  // A new material of the same kind with this one's contents.
  virtual FXMaterial_c* Clone() const = 0;

  // The kind's pass count on the current shading path (0 without shader support).
  int GetPassCount() const;
  int GetKindNumber() const { return m_pKind->kind; }
  const FXKindInfo_t* GetKindInfo() const { return m_pKind; }
  uint32_t GetFlags() const { return m_iFlags; }
  // Keeps the animated-material list equal to the materials with flag 0x20 or 0x400.
  void SetFlags(uint32_t flags);
  // The 13-bit shader key of a draw of this material with the instance.
  uint32_t GetShaderKey(const FXMeshInstanceInfo_t& instance) const;

  // The base part: parameters by index (same kind) or by exact name and type (another kind),
  // then the base fields and the flags.
  FXMaterial_c& operator=(const FXMaterial_c& other);
  FXMaterial_c(const FXMaterial_c&) = delete;

  // The address mode (clamp with flag 0x100, else wrap) and filtering (off with flag 0x8) the
  // kinds bind their textures with.
  uint32_t GetAddressMode() const;
  bool IsFiltered() const { return (m_iFlags & FX_FLAG_POINT_FILTER) == 0; }

  uint32_t m_iAlphaCut = 128;
  uint32_t m_iBlend = 0;
  uint32_t m_iLayer = 0;

 protected:
  uint32_t m_iFlags = 0;

 public:
  char m_szName[256] = {};
  uint32_t m_aiReserved[2] = {};
  uint32_t m_iAlpha = 255;
  FXNoiseGen_t m_AlphaGen;
  // 1 while the terrain renderer draws a pass after the first; neither copied nor stored.
  uint32_t m_iAdditionalPass = 0;

 protected:
  const FXKindInfo_t* m_pKind;
  int32_t m_iMainTexture = -1;
};

// The record's last word (0 for every kind).
int32_t FXMaterialKindReserved(const FXMaterial_c* material);

// A material of kind 0-21 with one reference; null for any other number and for a kind not
// built into this program.
FXMaterial_c* FXMaterialNew(int kind);

// The description record of a kind, or null.
const FXKindInfo_t* FXGetKindInfo(int kind);

// A referenced texture, never null: "none" in any case and a null name give the default texture;
// "dxt_" + name is tried first, then the name; a failure warns and gives the default texture.
RenderTextureObject_c* FXLockTexture(const char* fileName);
// The name of the mesh being loaded, for the warning of FXLockTexture; the mesh loader sets it.
extern const char* g_pFXLoadingMeshName;
