// D3D9GLPrograms.h -- the GL backend's programs: shaders of the engine's token streams and the
// generated fixed-function ones, as separable programs cached for the whole process.
//
// A shader's GLSL is wrapped in a prelude that gives it Direct3D's registers: `vec4 c[N]` in a
// uniform block per stage (binding 0: 1024 vertex registers, binding 1: 224 pixel registers),
// owned by the device so that registers keep their values across shader changes; the outputs
// and inputs between the stages `oPos`, `oD0`, `oD1`, `oT0`..`oT7`, `oFog`, `oPts` as plain
// variables; the pixel result `oC0`. Vertex inputs are declared by the shader itself, named by
// usage and index (`in vec4 v_POSITION0;`, `in vec4 v_TEXCOORD2;`), and samplers by stage
// (`layout(binding = 3) uniform sampler2D s3;`). The wrapper then does what Direct3D does
// around a shader: the half-pixel offset, the colour clamps, fixed-function fog (below pixel
// shader model 3.0) and the alpha test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9GL.h"
#include "platform/d3d9/D3D9Objects.h"

// The device state every program may read (binding 2, std140).
struct D3D9GLStateBlock_t {
  float worldViewProj[16];
  float worldView[16];
  float texMatrix[8][16];
  float viewport[4];   // x, y, width, height
  float halfPixel[4];  // 1 / width, -1 / height, min z, max z
  float fogColor[4];
  float fogParams[4];    // start, end, density
  int32_t fogMode[4];    // table mode, vertex mode, enabled, range fog
  int32_t alphaTest[4];  // enabled, function, reference
  float textureFactor[4];
  float stageConstant[8][4];
  float bumpEnv[8][4];  // 00, 01, 10, 11
  float bumpLum[8][4];  // scale, offset
  float point[4];       // size, min, max, scale enabled
  float pointScale[4];  // a, b, c, sprites on
};

struct D3D9GLProgram_t {
  GLuint uProgram = 0;
  bool bOk = false;
  std::string log;
  std::vector<D3D9ShaderCore_t::Input_t> inputs;  // vertex programs
};

// What the fixed-function vertex program depends on.
struct D3D9GLVertexKey_t {
  uint8_t uPosition = 0;  // 0 none, 1 xyz, 2 xyzw, 3 pre-transformed
  uint8_t bNormal = 0, bPointSize = 0, bColor0 = 0, bColor1 = 0;
  uint8_t uTexSets = 0;  // bit per coordinate set present
  uint8_t aTexComponents[8] = {};
  uint8_t uStages = 0;
  uint8_t aStageSource[8] = {};  // set | generation << 4
  uint8_t aStageCount[8] = {};   // texture transform count
  std::string Bytes() const { return std::string(reinterpret_cast<const char*>(this), sizeof(*this)); }
};

// What the fixed-function pixel program depends on, per stage until the first disabled one.
struct D3D9GLPixelStage_t {
  uint8_t colorOp, colorArg0, colorArg1, colorArg2;
  uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
  uint8_t resultArg, texType, projectCount;  // texType 0 none, 1 2D, 2 cube, 3 volume, 4 shadow
};
struct D3D9GLPixelKey_t {
  uint8_t uStages = 0;
  uint8_t bSpecular = 0;
  D3D9GLPixelStage_t aStage[8] = {};
  std::string Bytes() const { return std::string(reinterpret_cast<const char*>(this), sizeof(*this)); }
};

// The process-wide cache: programs survive every device.
const D3D9GLProgram_t& D3D9GLShaderProgram(const D3D9ShaderCore_t& shader);
const D3D9GLProgram_t& D3D9GLFixedVertexProgram(const D3D9GLVertexKey_t& key);
const D3D9GLProgram_t& D3D9GLFixedPixelProgram(const D3D9GLPixelKey_t& key);
// How many programs were compiled so far (tests check that caching works).
int D3D9GLProgramsCompiled();
// Drops the cached programs without deleting them: their context is gone, and its names with it.
void D3D9GLProgramsForget();
