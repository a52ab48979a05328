// rshaders.h -- vertex and pixel shaders, vertex declarations, the built-in set of both, and the
// caches that keep redundant shader work away from the device.
//
// Design: every shader is made from a token stream the program carries (a version token, one
// comment block with the "GLSL" source, the end token); nothing is compiled by the engine. A
// shader keeps its tokens, or a private copy of them, and rebuilds its device shader after every
// device re-creation; declarations keep their elements the same way. The current vertex shader,
// pixel shader and declaration are remembered, so binding what is bound costs a comparison, and
// both constant files have shadow copies (1024 vertex and 96 pixel registers) so that only runs
// of changed registers reach the device. The built-in set (vertex formats 0-16, vertex shaders
// 1-28, pixel shaders 1-30) is made by RenderCreateBuiltinShaders; the pixel shaders that need
// shading path 1 or 2 are made again whenever the video mode is set. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/rmode_objects.h"
#include "core/PointerArray.h"
#include "platform/d3d9/D3D9.h"

constexpr int RENDER_VERTEX_CONSTANTS = 1024;
constexpr int RENDER_PIXEL_CONSTANTS = 96;
// Built-in vertex formats 0-16 (11 is never filled); 17 means none.
constexpr int RENDER_BUILTIN_FORMATS = 17;
constexpr int RENDER_FORMAT_NONE = 17;

class RenderShader_c : public RenderObject_c {
 public:
  // Without copy the shader points at the caller's tokens, which must outlive it. The length is
  // the stream's dwords when known (0: found from the stream's frame, walking no further than
  // its end token).
  RenderShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount);
  ~RenderShader_c() override;

  void Unload() override {}
  // Makes the shader current when it is not.
  virtual void Bind() = 0;

  const DWORD* GetTokens() const { return m_pTokens; }
  uint32_t GetTokenCount() const { return m_uTokenCount; }
  bool OwnsTokens() const { return m_bOwnsTokens != 0; }

 protected:
  const DWORD* m_pTokens = nullptr;
  uint32_t m_uTokenCount = 0;  // 0 when the stream's frame was not found
  uint8_t m_bOwnsTokens = 0;
};

class RenderVertexShader_c : public RenderShader_c {
 public:
  RenderVertexShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount);
  ~RenderVertexShader_c() override;
  void DeviceLost() override;
  void DeviceFound() override;
  void Bind() override;
  IDirect3DVertexShader9* GetShader() const { return m_pShader; }

 private:
  IDirect3DVertexShader9* m_pShader = nullptr;
};

class RenderPixelShader_c : public RenderShader_c {
 public:
  RenderPixelShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount);
  ~RenderPixelShader_c() override;
  void DeviceLost() override;
  void DeviceFound() override;
  void Bind() override;
  IDirect3DPixelShader9* GetShader() const { return m_pShader; }

 private:
  IDirect3DPixelShader9* m_pShader = nullptr;
};

class RenderFormatDeclaration_c : public RenderObject_c {
 public:
  // From elements ended by one whose stream is 0xFF (at most 64 are read); computes the usage
  // mask, keeps the elements with an end element and creates the device declaration at once.
  explicit RenderFormatDeclaration_c(const D3DVERTEXELEMENT9* elements);
  ~RenderFormatDeclaration_c() override;
  void DeviceLost() override;
  void DeviceFound() override;
  void Unload() override {}
  // For a declaration outside the built-in table: makes it current and the format index none.
  void Bind();

  uint32_t GetUsageMask() const { return m_uUsageMask; }
  const D3DVERTEXELEMENT9* GetElements() const { return m_Elements.Data(); }
  int GetElementCount() const { return m_Elements.Count(); }
  IDirect3DVertexDeclaration9* GetDeclaration() const { return m_pDeclaration; }

 private:
  friend void RenderSetVertexFormat(int index);
  void SetOnDevice();

  GrowArray_T<D3DVERTEXELEMENT9, 16> m_Elements;
  IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
  uint32_t m_uUsageMask = 0;
};

// A shader object made from tokens, its device shader created at once; null when the object
// could not be made. `reserved` and `name` are accepted and not used; `tokenCount` as for
// RenderShader_c. The caller owns the one reference.
RenderVertexShader_c* RenderCreateVertexShader(const DWORD* tokens, bool copy, int reserved, const char* name,
                                               uint32_t tokenCount = 0);
RenderPixelShader_c* RenderCreatePixelShader(const DWORD* tokens, bool copy, int reserved, const char* name,
                                             uint32_t tokenCount = 0);

// Bind of a built-in shader; an index outside the table or naming an empty entry does nothing.
void RenderBindBuiltinVertexShader(int index);
void RenderBindBuiltinPixelShader(int index);
RenderVertexShader_c* RenderGetBuiltinVertexShader(int index);
RenderPixelShader_c* RenderGetBuiltinPixelShader(int index);

// Selects built-in vertex format 0-16 (not 11); any other index is refused with a warning.
void RenderSetVertexFormat(int index);
// The format index last selected (RENDER_FORMAT_NONE after a fixed-function format).
int RenderGetVertexFormat();
RenderFormatDeclaration_c* RenderGetBuiltinFormat(int index);
// The usage mask of a built-in format; 0 for an index outside the table or an empty entry.
uint32_t RenderGetVertexFormatUsage(int index);
// The bit of one vertex component in a usage mask; bits past 31 give 0.
uint32_t RenderDeclUsageBit(int usage, int usageIndex);

// No vertex shader and the fixed-function vertex format.
void RenderSetFVF(DWORD fvf);
// No pixel shader: the fixed-function pixel pipeline.
void RenderResetPixelShader();

// Uploads count float4 registers from data through the shadow copy: one device call per run of
// changed registers. A range that starts below 0 or ends past the register file is refused
// (false, with a warning); nothing is sent then.
bool RenderSetVertexShaderConstants(int start, const float* data, int count);
bool RenderSetPixelShaderConstants(int start, const float* data, int count);
// The shadow copies, four floats a register.
const float* RenderGetVertexShaderShadow();
const float* RenderGetPixelShaderShadow();

// Fills both shadow copies with 3.4028235e38, so the next upload of every register reaches the device.
void RenderResetShaderConstants();
// The built-in formats and shaders, once by RenderInit after the device exists.
void RenderCreateBuiltinShaders();
// Releases the path-dependent pixel shaders (8, 15-26, 29, 30) and makes those the current shading
// path allows: 8 from path 1, the rest from path 2.
void RenderCreatePathPixelShaders();
// The current vertex shader, pixel shader and declaration become none, the format index 17.
void RenderForgetShaderBindings();

// What is bound now (tests and the drawing code's own checks).
RenderVertexShader_c* RenderGetCurrentVertexShader();
RenderPixelShader_c* RenderGetCurrentPixelShader();
RenderFormatDeclaration_c* RenderGetCurrentDeclaration();
