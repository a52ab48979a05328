// rshaders.cpp -- shader objects made from token streams, and the current shader bindings.
#include "HXRender/rshaders.h"

#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rshaders_local.h"
#include "core/Memory.h"

static const char* const kRenderSourceName = "rshaders";

RenderVertexShader_c* g_pRenderCurrentVertexShader = nullptr;
RenderPixelShader_c* g_pRenderCurrentPixelShader = nullptr;
RenderFormatDeclaration_c* g_pRenderCurrentDeclaration = nullptr;
int g_iRenderCurrentFormat = RENDER_FORMAT_NONE;

namespace {

// A stream of unknown length is walked at most this far.
constexpr uint32_t kMaxShaderTokens = 1u << 20;

// The dwords of a stream up to and including its end token, stepping over the bodies of comment
// blocks (whose text may hold any value); 0 when no end token lies within the limit or a comment
// runs past it.
uint32_t ShaderStreamLength(const DWORD* tokens, uint32_t limit) {
  if (!tokens) return 0;
  uint32_t i = 1;  // after the version token
  while (i < limit) {
    const DWORD token = tokens[i];
    if (token == D3DSIO_END) return i + 1;
    if ((token & 0xFFFFu) == D3DSIO_COMMENT) {
      const uint32_t length = (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
      if (length >= limit - i) return 0;
      i += 1 + length;
    } else {
      ++i;
    }
  }
  return 0;
}

// Removes a shader that is going away from the built-in tables and the current bindings, so that
// nothing keeps pointing at it (the final release of all objects destroys shaders the tables hold).
template <typename Shader_t, int N>
void ForgetInTable(Shader_t* (&table)[N], const Shader_t* shader) {
  for (Shader_t*& entry : table)
    if (entry == shader) entry = nullptr;
}

}  // namespace

// ---- Shaders ------------------------------------------------------------------------------------

RenderShader_c::RenderShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount) {
  const uint32_t found = ShaderStreamLength(tokens, tokenCount ? tokenCount : kMaxShaderTokens);
  m_uTokenCount = found ? found : tokenCount;
  m_pTokens = tokens;
  if (copy && found) {
    DWORD* own = static_cast<DWORD*>(MemAlloc(sizeof(DWORD) * found));
    std::memcpy(own, tokens, sizeof(DWORD) * found);
    m_pTokens = own;
    m_bOwnsTokens = 1;
  }
}

RenderShader_c::~RenderShader_c() {
  if (m_bOwnsTokens) MemFree(const_cast<DWORD*>(m_pTokens));
  m_pTokens = nullptr;
}

RenderVertexShader_c::RenderVertexShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount)
    : RenderShader_c(tokens, copy, tokenCount) {}

RenderVertexShader_c::~RenderVertexShader_c() {
  if (m_pShader) m_pShader->Release();
  m_pShader = nullptr;
  if (g_pRenderCurrentVertexShader == this) g_pRenderCurrentVertexShader = nullptr;
  ForgetInTable(g_apRenderBuiltinVertexShaders, this);
}

void RenderVertexShader_c::DeviceLost() {
  if (m_pShader) m_pShader->Release();
  m_pShader = nullptr;
}

void RenderVertexShader_c::DeviceFound() {
  if (m_pShader || !g_pD3DDevice) return;
  // A stream whose frame was not found within an unknown length never reaches the device, which
  // would have to walk it without a bound as well.
  if (m_uTokenCount == 0)
    RenderDXCallFailed("g_pD3DDevice->CreateVertexShader ( m_pTokens, &m_pShader )", kRenderSourceName,
                       __LINE__, D3DERR_INVALIDCALL);
  RENDER_DX(g_pD3DDevice->CreateVertexShader(m_pTokens, &m_pShader, m_uTokenCount));
}

void RenderVertexShader_c::Bind() {
  if (g_pRenderCurrentVertexShader == this) return;
  RENDER_DX(g_pD3DDevice->SetVertexShader(m_pShader));
  g_pRenderCurrentVertexShader = this;
}

RenderPixelShader_c::RenderPixelShader_c(const DWORD* tokens, bool copy, uint32_t tokenCount)
    : RenderShader_c(tokens, copy, tokenCount) {}

RenderPixelShader_c::~RenderPixelShader_c() {
  if (m_pShader) m_pShader->Release();
  m_pShader = nullptr;
  if (g_pRenderCurrentPixelShader == this) g_pRenderCurrentPixelShader = nullptr;
  ForgetInTable(g_apRenderBuiltinPixelShaders, this);
}

void RenderPixelShader_c::DeviceLost() {
  if (m_pShader) m_pShader->Release();
  m_pShader = nullptr;
}

void RenderPixelShader_c::DeviceFound() {
  if (m_pShader || !g_pD3DDevice) return;
  if (m_uTokenCount == 0)
    RenderDXCallFailed("g_pD3DDevice->CreatePixelShader ( m_pTokens, &m_pShader )", kRenderSourceName,
                       __LINE__, D3DERR_INVALIDCALL);
  RENDER_DX(g_pD3DDevice->CreatePixelShader(m_pTokens, &m_pShader, m_uTokenCount));
}

void RenderPixelShader_c::Bind() {
  if (g_pRenderCurrentPixelShader == this) return;
  RENDER_DX(g_pD3DDevice->SetPixelShader(m_pShader));
  g_pRenderCurrentPixelShader = this;
}

RenderVertexShader_c* RenderCreateVertexShader(const DWORD* tokens, bool copy, int reserved, const char* name,
                                               uint32_t tokenCount) {
  auto* shader = new RenderVertexShader_c(tokens, copy, tokenCount);
  shader->DeviceFound();
  return shader;
}

RenderPixelShader_c* RenderCreatePixelShader(const DWORD* tokens, bool copy, int reserved, const char* name,
                                             uint32_t tokenCount) {
  auto* shader = new RenderPixelShader_c(tokens, copy, tokenCount);
  shader->DeviceFound();
  return shader;
}

// ---- The fixed-function pipeline and the current bindings -----------------------------------------

void RenderSetFVF(DWORD iFVF) {
  RENDER_DX(g_pD3DDevice->SetVertexShader(NULL));
  RENDER_DX(g_pD3DDevice->SetFVF(iFVF));
  g_pRenderCurrentVertexShader = nullptr;
  g_pRenderCurrentDeclaration = nullptr;
  g_iRenderCurrentFormat = RENDER_FORMAT_NONE;
}

void RenderResetPixelShader() {
  RENDER_DX(g_pD3DDevice->SetPixelShader(NULL));
  g_pRenderCurrentPixelShader = nullptr;
}

void RenderForgetShaderBindings() {
  g_pRenderCurrentVertexShader = nullptr;
  g_pRenderCurrentPixelShader = nullptr;
  g_pRenderCurrentDeclaration = nullptr;
  g_iRenderCurrentFormat = RENDER_FORMAT_NONE;
}

RenderVertexShader_c* RenderGetCurrentVertexShader() { return g_pRenderCurrentVertexShader; }
RenderPixelShader_c* RenderGetCurrentPixelShader() { return g_pRenderCurrentPixelShader; }
RenderFormatDeclaration_c* RenderGetCurrentDeclaration() { return g_pRenderCurrentDeclaration; }
int RenderGetVertexFormat() { return g_iRenderCurrentFormat; }
