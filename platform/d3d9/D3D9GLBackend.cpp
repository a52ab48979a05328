// D3D9GLBackend.cpp -- the OpenGL 4.5 core backend: Direct3D 9's objects, states and draws on GL.
//
// Conventions at the boundary: every target stores its top row first (the vertex stage turns y
// over, so that Direct3D's top row is GL's window row 0), so texture rows, viewports, scissor
// rectangles and read-backs need no flip; only the blit to a window turns the frame over. The clip
// origin stays GL's lower-left because Mesa then fills an edge through pixel centres as
// Direct3D's top-left rule does; under the upper-left origin it turns the rule over and leaves
// such a top edge (the first row of a quad from -1 to 1) unfilled. Depth runs 0..1
// (GL_ZERO_TO_ONE). Matrices arrive as Direct3D stores them (row vectors) and go to GLSL
// unchanged, where they act on column vectors as the transpose: the programs multiply
// matrix * vector. The back buffer is a texture (a renderbuffer when multisampled); Present
// copies it into the front copy, which is what front-buffer reads return, and blits that to the
// window when there is one.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Direct3D.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/D3D9GL.h"
#include "platform/d3d9/D3D9GLFormats.h"
#include "platform/d3d9/D3D9GLPrograms.h"
#include "platform/d3d9/D3D9Window.h"

namespace {

// Carries out a Direct3D 9 device's work with OpenGL objects and calls. The device keeps the state
// and a set of dirty bits; Draw runs the Apply methods in a fixed order, and those that own a
// dirty bit clear it once their part of the GL state is up to date. Some of them set bits for
// later ones, so the order matters. Clear, Present and the copies change GL state directly and
// then mark it dirty through Restore, so the next draw sets it again. Start must succeed before
// the other calls, because it makes the context current and creates the shared objects.
float AsFloat(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// D3DCOLOR packs alpha in the top byte, then red, green and blue, while GL wants red first:
// 0x80FF0000 becomes 1, 0, 0 and about 0.502.
void ColorToFloats(D3DCOLOR c, float* out) {
  out[0] = ((c >> 16) & 0xFF) / 255.0f;
  out[1] = ((c >> 8) & 0xFF) / 255.0f;
  out[2] = (c & 0xFF) / 255.0f;
  out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

// With row vectors the left matrix acts first, so Multiply(world, view) means world and then view.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

// D3DCMP_ALWAYS and unknown values share the default, so an unset function lets everything pass.
GLenum Compare(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER:
      return GL_NEVER;
    case D3DCMP_LESS:
      return GL_LESS;
    case D3DCMP_EQUAL:
      return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
      return GL_LEQUAL;
    case D3DCMP_GREATER:
      return GL_GREATER;
    case D3DCMP_NOTEQUAL:
      return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

// The two BOTH... factors are not handled here, because they fix source and destination together;
// ApplyRenderStates deals with them before calling this.
GLenum Blend(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
      return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

GLenum BlendOp(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// The names cross over: Direct3D's plain INCR and DECR wrap round while GL's clamp, so the SAT
// forms map to GL_INCR and GL_DECR and the plain ones to the WRAP forms.
GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO:
      return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
      return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
      return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
      return GL_DECR;
    case D3DSTENCILOP_INVERT:
      return GL_INVERT;
    case D3DSTENCILOP_INCR:
      return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
      return GL_DECR_WRAP;
    default:
      return GL_KEEP;
  }
}

// WRAP and unknown values end as GL_REPEAT. The border mode also needs the colour that
// ApplyTextures sets on the sampler.
GLenum Address(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
      return GL_MIRROR_CLAMP_TO_EDGE;
    default:
      return GL_REPEAT;
  }
}

GLenum Primitive(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST:
      return GL_POINTS;
    case D3DPT_LINELIST:
      return GL_LINES;
    case D3DPT_LINESTRIP:
      return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

// Turns a primitive count into the vertices, or indices, that GL must read: 12 triangles take 36
// as a list but 14 as a strip or fan, since each triangle after the first adds one.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitives;
    case D3DPT_LINELIST:
      return primitives * 2;
    case D3DPT_LINESTRIP:
      return primitives + 1;
    case D3DPT_TRIANGLELIST:
      return primitives * 3;
    default:
      return primitives + 2;
  }
}

// Components is kept apart from size because size is GL's argument and not always a count: it is
// GL_BGRA for colours, and 4 for packed types that carry three values.
struct AttribFormat_t {
  GLint size;
  GLenum type;
  GLboolean normalized;
  UINT components;
};

AttribFormat_t AttribFormat(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1:
      return {1, GL_FLOAT, GL_FALSE, 1};
    case D3DDECLTYPE_FLOAT2:
      return {2, GL_FLOAT, GL_FALSE, 2};
    case D3DDECLTYPE_FLOAT3:
      return {3, GL_FLOAT, GL_FALSE, 3};
    case D3DDECLTYPE_FLOAT4:
      return {4, GL_FLOAT, GL_FALSE, 4};
    case D3DDECLTYPE_D3DCOLOR:
      // GL_BGRA makes GL swap red and blue while fetching, which suits D3DCOLOR's blue-first bytes
      // in memory; GL allows it only with normalized data.
      return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case D3DDECLTYPE_UBYTE4:
      return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case D3DDECLTYPE_SHORT2:
      return {2, GL_SHORT, GL_FALSE, 2};
    case D3DDECLTYPE_SHORT4:
      return {4, GL_SHORT, GL_FALSE, 4};
    case D3DDECLTYPE_UBYTE4N:
      return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    case D3DDECLTYPE_SHORT2N:
      return {2, GL_SHORT, GL_TRUE, 2};
    case D3DDECLTYPE_SHORT4N:
      return {4, GL_SHORT, GL_TRUE, 4};
    case D3DDECLTYPE_USHORT2N:
      return {2, GL_UNSIGNED_SHORT, GL_TRUE, 2};
    case D3DDECLTYPE_USHORT4N:
      return {4, GL_UNSIGNED_SHORT, GL_TRUE, 4};
    case D3DDECLTYPE_UDEC3:
      // GL accepts the packed 2_10_10_10 types only with size 4 or GL_BGRA, so the count of three
      // useful values goes in the last field.
      return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE, 3};
    case D3DDECLTYPE_DEC3N:
      return {4, GL_INT_2_10_10_10_REV, GL_TRUE, 3};
    case D3DDECLTYPE_FLOAT16_2:
      return {2, GL_HALF_FLOAT, GL_FALSE, 2};
    case D3DDECLTYPE_FLOAT16_4:
      return {4, GL_HALF_FLOAT, GL_FALSE, 4};
    default:
      return {4, GL_FLOAT, GL_FALSE, 4};
  }
}

// A code for the pixel program key: 0 no texture, 1 plain 2D, 2 cube, 3 volume, 4 2D depth. Depth
// has its own code because ApplyTextures turns on comparison for it, which needs another kind of
// GLSL sampler.
UINT TexType(D3D9TextureCore_c* texture) {
  if (!texture) return 0;
  if (texture->m_eType == D3DRTYPE_CUBETEXTURE) return 2;
  if (texture->m_eType == D3DRTYPE_VOLUMETEXTURE) return 3;
  return D3D9GLGetFormat(texture->m_eFormat).bDepth ? 4 : 1;
}

// One backend serves one device, whose pointer it keeps without owning it. The context is shared
// by the whole process, so the destructor gives back names but leaves the context alone.
class GLBackend_c : public D3D9Backend_i {
 public:
  ~GLBackend_c() override;
  HRESULT Start(D3D9Device_c& device) override;

  void CreateTexture(D3D9TextureCore_c& texture) override;
  void DestroyTexture(D3D9TextureCore_c& texture) override;
  void CreateSurface(D3D9Surface_c& surface) override;
  void DestroySurface(D3D9Surface_c& surface) override;
  void UploadSurface(D3D9Surface_c& surface, const RECT& rect) override;
  void UploadVolume(D3D9TextureCore_c& texture, UINT level, const D3DBOX& box) override;
  void GenerateMips(D3D9TextureCore_c& texture) override;
  void CreateBuffer(D3D9BufferCore_t& buffer) override;
  void DestroyBuffer(D3D9BufferCore_t& buffer) override;
  void UploadBuffer(D3D9BufferCore_t& buffer, UINT offset, UINT size, bool discard) override;
  void DestroyQuery(D3D9Query_c& query) override;
  void IssueQuery(D3D9Query_c& query) override;
  HRESULT PollQuery(D3D9Query_c& query, bool flush) override;
  void Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil, const RECT& rect) override;
  void Draw(const D3D9DrawRecord_t& draw, const void* userVertices, UINT userStride, const void* userIndices,
            D3DFORMAT userIndexFormat) override;
  void Present() override;
  void StretchRect(D3D9Surface_c& source, const RECT& sourceRect, D3D9Surface_c& dest, const RECT& destRect,
                   D3DTEXTUREFILTERTYPE filter) override;
  void ColorFill(D3D9Surface_c& surface, const RECT& rect, D3DCOLOR color) override;
  void ReadRenderTarget(D3D9Surface_c& source, D3D9Surface_c& dest) override;
  void ReadFrontBuffer(D3D9Surface_c& dest, POINT origin) override;
  void SetGammaRamp(const D3DGAMMARAMP& ramp) override {
    // At most one of the two pointers is set; with neither, the ramp is dropped.
    SDL_Window* window = m_pWindow ? m_pWindow : m_pSurfaceWindow;
    if (window) SDL_SetWindowGammaRamp(window, ramp.red, ramp.green, ramp.blue);
  }
  bool CompileShader(D3D9ShaderCore_t& shader) override;

 private:
  GLuint MakeColorStorage(D3DFORMAT format, UINT width, UINT height, D3DMULTISAMPLE_TYPE samples,
                          bool* renderbuffer);
  void Attach(GLuint fbo, GLenum attachment, D3D9Surface_c* surface);
  void AttachColor(GLuint fbo, D3D9Surface_c* surface) { Attach(fbo, GL_COLOR_ATTACHMENT0, surface); }
  void AttachDepth(GLuint fbo, D3D9Surface_c* surface);
  bool ApplyTargets();
  void ApplyViewport();
  void ApplyRenderStates();
  bool ApplyPrograms(const D3D9DrawRecord_t& draw);
  void ApplyTextures();
  void ApplyConstants();
  void ApplyStateBlock(const D3D9DrawRecord_t& draw);
  bool ApplyVertexInput(const D3D9DrawRecord_t& draw, const void* userVertices, UINT userStride,
                        const void* userIndices, D3DFORMAT userIndexFormat, UINT vertexCount);
  // Issues no GL calls itself. The bits cover what clears and copies disturb: scissor box and
  // test, write masks and framebuffer attachments.
  void Restore() { m_pDevice->m_uDirty |= D3D9DIRTY_TARGETS | D3D9DIRTY_VIEWPORT | D3D9DIRTY_RENDERSTATES; }

  D3D9Device_c* m_pDevice = nullptr;
  SDL_Window* m_pWindow = nullptr;         // presented through GL
  SDL_Window* m_pSurfaceWindow = nullptr;  // presented through its SDL surface
  GLuint m_uVAO = 0, m_uDrawFBO = 0, m_uReadFBO = 0, m_uBlitFBO = 0, m_uPipeline = 0;
  GLuint m_uVSConstants = 0, m_uPSConstants = 0, m_uStateBlock = 0;
  GLuint m_uUserVertices = 0, m_uUserIndices = 0;
  GLuint m_auSamplers[D3D9_MAX_SAMPLERS] = {};
  // Programs now set on the pipeline, so that ApplyPrograms can skip setting the same one again.
  // Zero means none yet.
  GLuint m_uCurrentVS = 0, m_uCurrentPS = 0;
  // Set by ApplyPrograms and read by ApplyVertexInput, which needs its input list; hence programs
  // come first in Draw.
  const D3D9GLProgram_t* m_pVertexProgram = nullptr;
  bool m_bTargetsComplete = false;
  // The target's format has no alpha though its GL storage may have one. Alpha writes are then
  // masked and clears force alpha to 1, so that blending with destination alpha reads 1.
  bool m_bTargetNoAlpha = false;
  UINT m_uTargetWidth = 0, m_uTargetHeight = 0;
  // Mirrors which attributes are enabled on m_uVAO, one bit per location. Enabling one elsewhere
  // would put the two out of step.
  UINT m_uEnabledAttribs = 0;
  // The copy in memory of the uniform block. ApplyViewport fills the viewport and half-pixel
  // fields, ApplyStateBlock the others, and then the whole block is uploaded.
  D3D9GLStateBlock_t m_StateBlock = {};
};

// Frees only what Start made for the backend itself. Textures, surfaces, buffers and queries go
// through their own Destroy calls. GL ignores names that are still 0.
GLBackend_c::~GLBackend_c() {
  glDeleteVertexArrays(1, &m_uVAO);
  GLuint fbos[] = {m_uDrawFBO, m_uReadFBO, m_uBlitFBO};
  glDeleteFramebuffers(3, fbos);
  glDeleteProgramPipelines(1, &m_uPipeline);
  GLuint buffers[] = {m_uVSConstants, m_uPSConstants, m_uStateBlock, m_uUserVertices, m_uUserIndices};
  glDeleteBuffers(5, buffers);
  glDeleteSamplers(D3D9_MAX_SAMPLERS, m_auSamplers);
  D3D9GLCheck("device release");
}

HRESULT GLBackend_c::Start(D3D9Device_c& device) {
  m_pDevice = &device;
  if (!D3D9GLContextEnsure()) return D3DERR_NOTAVAILABLE;
  // Old errors are drained first, because the result of Start rests on the error check at its end
  // and would otherwise report someone else's failure.
  while (glGetError() != GL_NO_ERROR) {
  }
  // With GL's usual -1..1 range, Direct3D's clip depth of 0..1 would land in 0.5..1 and lose half
  // the depth buffer.
  glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  // Lets the vertex program set the size of each point; without it GL uses the fixed glPointSize.
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Targets are stored top row first, so GL's lower-left corner is the sprite's top left on the
  // screen.
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  // Uploads are packed tightly. With GL's default of 4, a row of five 3-byte texels would be read
  // as 16 bytes instead of 15, and each further row would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glCreateVertexArrays(1, &m_uVAO);
  // The core profile draws only with a vertex array bound; this one stays bound, and later calls
  // change it by name.
  glBindVertexArray(m_uVAO);
  glCreateFramebuffers(1, &m_uDrawFBO);
  glCreateFramebuffers(1, &m_uReadFBO);
  glCreateFramebuffers(1, &m_uBlitFBO);
  glCreateProgramPipelines(1, &m_uPipeline);
  glBindProgramPipeline(m_uPipeline);
  // A program set with glUseProgram would take precedence over the bound pipeline.
  glUseProgram(0);
  glCreateBuffers(1, &m_uVSConstants);
  // A constant register is four floats, 16 bytes, which is why offsets are register numbers times
  // 16 in ApplyConstants.
  glNamedBufferData(m_uVSConstants, D3D9_VERTEX_CONSTANTS * 16, nullptr, GL_DYNAMIC_DRAW);
  glCreateBuffers(1, &m_uPSConstants);
  glNamedBufferData(m_uPSConstants, D3D9_PIXEL_CONSTANTS * 16, nullptr, GL_DYNAMIC_DRAW);
  glCreateBuffers(1, &m_uStateBlock);
  glNamedBufferData(m_uStateBlock, sizeof(D3D9GLStateBlock_t), nullptr, GL_DYNAMIC_DRAW);
  // Binding points 0, 1 and 2 are an agreement with the GLSL programs, whose uniform blocks must
  // use the same numbers.
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_uVSConstants);
  glBindBufferBase(GL_UNIFORM_BUFFER, 1, m_uPSConstants);
  glBindBufferBase(GL_UNIFORM_BUFFER, 2, m_uStateBlock);
  glCreateBuffers(1, &m_uUserVertices);
  glCreateBuffers(1, &m_uUserIndices);
  glCreateSamplers(D3D9_MAX_SAMPLERS, m_auSamplers);
  // Each unit keeps its own sampler object for good; ApplyTextures only changes the parameters. A
  // bound sampler overrides the texture's own filter and wrap settings.
  for (GLuint unit = 0; unit < D3D9_MAX_SAMPLERS; ++unit) glBindSampler(unit, m_auSamplers[unit]);

  const D3DPRESENT_PARAMETERS& p = device.PresentParameters();
  D3D9Surface_c* back = device.BackBuffer();
  bool renderbuffer = false;
  // The name goes into the renderbuffer or the texture field, depending on what was made; Attach
  // later looks at those fields to choose the right call.
  GLuint name = MakeColorStorage(p.BackBufferFormat, p.BackBufferWidth, p.BackBufferHeight, p.MultiSampleType,
                                 &renderbuffer);
  (renderbuffer ? back->m_uGLRenderbuffer : back->m_uGLTexture) = name;
  D3D9Surface_c* front = device.FrontCopy();
  // Made without multisampling whatever the back buffer has, so that it is a texture: Present and
  // ReadFrontBuffer fetch its pixels with glGetTextureImage, which cannot read a renderbuffer.
  front->m_uGLTexture = MakeColorStorage(p.BackBufferFormat, p.BackBufferWidth, p.BackBufferHeight,
                                         D3DMULTISAMPLE_NONE, &renderbuffer);
  if (D3D9Surface_c* depth = device.AutoDepthStencil()) CreateSurface(*depth);
  // A new frame is black, as a newly created swap chain shows.
  AttachColor(m_uBlitFBO, front);
  const float black[4] = {0, 0, 0, 1};
  glClearNamedFramebufferfv(m_uBlitFBO, GL_COLOR, 0, black);

  // The frame goes to the window through GL when the context lives on SDL windows, else (the
  // context is off-screen) as pixels copied into the window's surface.
  SDL_Window* window = D3D9ResolveWindow(device.Window());
  // All three must hold: there is a window, the context was made on a window, and this window was
  // created for OpenGL. Otherwise the frame goes through the SDL surface, or nowhere when there is
  // no window.
  if (window && D3D9GLContextWindow() && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
    m_pWindow = window;
  else
    m_pSurfaceWindow = window;
  if (window) D3D9MarkWindowDrawn(device.Window());
  if (window) {
    // Full screen is SDL's desktop kind: no mode switch, the frame is scaled to the screen.
    if (!p.Windowed) {
      SDL_SetWindowSize(window, static_cast<int>(p.BackBufferWidth), static_cast<int>(p.BackBufferHeight));
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) {
      // Called only for a window that is full screen now, so an ordinary window is left as it is.
      SDL_SetWindowFullscreen(window, 0);
    }
  }
  // The interval belongs to the current context, so it is set only when frames go out through GL.
  // Anything but IMMEDIATE waits for one refresh.
  if (m_pWindow) SDL_GL_SetSwapInterval(p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  return D3D9GLCheck("device start") ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Makes storage for one surface and tells the caller through renderbuffer which kind it is,
// because the two kinds have separate names, attach calls and delete calls. Multisampled and depth
// surfaces become renderbuffers, the others textures with one level.
GLuint GLBackend_c::MakeColorStorage(D3DFORMAT format, UINT width, UINT height, D3DMULTISAMPLE_TYPE samples,
                                     bool* renderbuffer) {
  D3D9GLFormat_t f = D3D9GLGetFormat(format);
  GLuint name = 0;
  *renderbuffer = samples > D3DMULTISAMPLE_NONMASKABLE || f.bDepth;
  if (*renderbuffer) {
    glCreateRenderbuffers(1, &name);
    // NONE is 0 and NONMASKABLE is 1; above them the enum value is the sample count itself, so
    // D3DMULTISAMPLE_4_SAMPLES passes 4 to GL.
    if (samples > D3DMULTISAMPLE_NONMASKABLE)
      glNamedRenderbufferStorageMultisample(name, static_cast<GLsizei>(samples), f.internalFormat,
                                            static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    else
      glNamedRenderbufferStorage(name, f.internalFormat, static_cast<GLsizei>(width),
                                 static_cast<GLsizei>(height));
    return name;
  }
  glCreateTextures(GL_TEXTURE_2D, 1, &name);
  glTextureStorage2D(name, 1, f.internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  // The swizzle makes the channels read as the Direct3D format defines them where GL's storage
  // differs.
  glTextureParameteriv(name, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
  return name;
}

// ---- Objects -------------------------------------------------------------------------------------

void GLBackend_c::CreateTexture(D3D9TextureCore_c& t) {
  D3D9GLFormat_t f = D3D9GLGetFormat(t.m_eFormat);
  // A format without a GL counterpart leaves the texture without a name; the upload and mipmap
  // methods test for that and do nothing.
  if (!f.internalFormat) return;
  GLenum target = t.m_eType == D3DRTYPE_CUBETEXTURE     ? GL_TEXTURE_CUBE_MAP
                  : t.m_eType == D3DRTYPE_VOLUMETEXTURE ? GL_TEXTURE_3D
                                                        : GL_TEXTURE_2D;
  // Automatic mipmaps need room for the full chain whatever level count was asked for: 256 x 64
  // gets 9 levels. The storage cannot be resized later.
  UINT levels = (t.m_uUsage & D3DUSAGE_AUTOGENMIPMAP)
                    ? D3D9FullChainLevels(t.m_uWidth, t.m_uHeight, t.m_uDepth)
                    : t.m_uLevels;
  glCreateTextures(target, 1, &t.m_uGLTexture);
  if (target == GL_TEXTURE_3D)
    glTextureStorage3D(t.m_uGLTexture, static_cast<GLsizei>(levels), f.internalFormat,
                       static_cast<GLsizei>(t.m_uWidth), static_cast<GLsizei>(t.m_uHeight),
                       static_cast<GLsizei>(t.m_uDepth));
  else
    glTextureStorage2D(t.m_uGLTexture, static_cast<GLsizei>(levels), f.internalFormat,
                       static_cast<GLsizei>(t.m_uWidth), static_cast<GLsizei>(t.m_uHeight));
  // Keeps sampling within the levels that exist; the index is zero-based, hence the minus one.
  glTextureParameteri(t.m_uGLTexture, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  if (!f.bDepth) glTextureParameteriv(t.m_uGLTexture, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
  D3D9GLCheck("CreateTexture");
}

// Clearing the name makes a second call harmless, and uploads that come later are skipped.
void GLBackend_c::DestroyTexture(D3D9TextureCore_c& t) {
  if (t.m_uGLTexture) glDeleteTextures(1, &t.m_uGLTexture);
  t.m_uGLTexture = 0;
}

void GLBackend_c::CreateSurface(D3D9Surface_c& s) {
  // Surfaces in the other pools get no GL object here.
  if (s.m_Desc.Pool != D3DPOOL_DEFAULT) return;
  bool renderbuffer = false;
  GLuint name = MakeColorStorage(s.m_Desc.Format, s.m_Desc.Width, s.m_Desc.Height, s.m_Desc.MultiSampleType,
                                 &renderbuffer);
  (renderbuffer ? s.m_uGLRenderbuffer : s.m_uGLTexture) = name;
  D3D9GLCheck("CreateSurface");
}

void GLBackend_c::DestroySurface(D3D9Surface_c& s) {
  if (s.m_uGLRenderbuffer) glDeleteRenderbuffers(1, &s.m_uGLRenderbuffer);
  if (s.m_uGLTexture) glDeleteTextures(1, &s.m_uGLTexture);
  s.m_uGLRenderbuffer = s.m_uGLTexture = 0;
}

// Copies a changed rectangle from the surface's bytes in memory to its texture level. Surfaces
// that belong to no texture, or have no bytes, are passed over.
void GLBackend_c::UploadSurface(D3D9Surface_c& s, const RECT& rect) {
  D3D9TextureCore_c* t = s.m_pTexture;
  if (!t || !t->m_uGLTexture || !s.HasBytes()) return;
  D3D9GLFormat_t f = D3D9GLGetFormat(t->m_eFormat);
  D3D9FormatInfo_t info = D3D9GetFormatInfo(t->m_eFormat);
  UINT block = info.bCompressed ? 4 : 1;
  // Compressed data can only be replaced in whole 4 x 4 blocks, so the corner moves back to a
  // block edge: left 5 becomes 4.
  UINT x = static_cast<UINT>(rect.left) / block * block, y = static_cast<UINT>(rect.top) / block * block;
  UINT w = std::min<UINT>(static_cast<UINT>(rect.right) - x, s.m_Desc.Width - x);
  UINT h = std::min<UINT>(static_cast<UINT>(rect.bottom) - y, s.m_Desc.Height - y);
  if (info.bCompressed) {
    // Rounds up to whole blocks but stops at the level's edge, the one place where GL takes a
    // partial block. For a 10-wide level and a rectangle from 5 to 9, x is 4, the width 5 rounds
    // to 8 and is cut to 6, which ends exactly at 10.
    w = std::min<UINT>((w + 3) / 4 * 4, s.m_Desc.Width - x);
    h = std::min<UINT>((h + 3) / 4 * 4, s.m_Desc.Height - y);
  }
  // Gather the rectangle's rows into one tight block.
  UINT rowBytes = D3D9RowPitch(t->m_eFormat, w);
  UINT rows = D3D9RowCount(t->m_eFormat, h);
  std::vector<uint8_t> tight(static_cast<size_t>(rowBytes) * rows);
  // Steps in rows of blocks when compressed, so y and x are divided by the block size before they
  // index the source. The source rows are a full pitch apart, the gathered ones only rowBytes.
  for (UINT r = 0; r < rows; ++r)
    std::memcpy(&tight[r * rowBytes],
                s.m_Bytes.data() + (y / block + r) * s.Pitch() + (x / block) * info.uBytes, rowBytes);
  GLint level = static_cast<GLint>(s.m_uLevel);
  bool cube = t->m_eType == D3DRTYPE_CUBETEXTURE;
  if (info.bCompressed) {
    if (cube)
      glCompressedTextureSubImage3D(t->m_uGLTexture, level, x, y, s.m_uFace, w, h, 1, f.internalFormat,
                                    static_cast<GLsizei>(tight.size()), tight.data());
    else
      glCompressedTextureSubImage2D(t->m_uGLTexture, level, x, y, w, h, f.internalFormat,
                                    static_cast<GLsizei>(tight.size()), tight.data());
  } else if (cube) {
    // The direct-access calls treat a cube texture as six layers, so the face is passed as the z
    // offset with a depth of 1.
    glTextureSubImage3D(t->m_uGLTexture, level, x, y, s.m_uFace, w, h, 1, f.format, f.type, tight.data());
  } else {
    glTextureSubImage2D(t->m_uGLTexture, level, x, y, w, h, f.format, f.type, tight.data());
  }
  D3D9GLCheck("UploadSurface");
}

void GLBackend_c::UploadVolume(D3D9TextureCore_c& t, UINT level, const D3DBOX& box) {
  if (!t.m_uGLTexture || t.m_VolumeBytes[level].empty()) return;
  D3D9GLFormat_t f = D3D9GLGetFormat(t.m_eFormat);
  D3D9FormatInfo_t info = D3D9GetFormatInfo(t.m_eFormat);
  // Sizes are those of the level and not of the texture; they shrink by half per level and never
  // fall below 1.
  UINT lw = D3D9LevelSize(t.m_uWidth, level), lh = D3D9LevelSize(t.m_uHeight, level);
  UINT rowPitch = D3D9RowPitch(t.m_eFormat, lw), slicePitch = rowPitch * D3D9RowCount(t.m_eFormat, lh);
  // Whole slices go up at once: simpler than gathering a box, and volumes are small.
  const uint8_t* first = t.m_VolumeBytes[level].data() + static_cast<size_t>(box.Front) * slicePitch;
  // Back is exclusive: Front 2 and Back 5 upload the three slices 2, 3 and 4.
  GLsizei depth = static_cast<GLsizei>(box.Back - box.Front);
  if (info.bCompressed)
    glCompressedTextureSubImage3D(t.m_uGLTexture, static_cast<GLint>(level), 0, 0,
                                  static_cast<GLint>(box.Front), lw, lh, depth, f.internalFormat,
                                  static_cast<GLsizei>(slicePitch * depth), first);
  else
    glTextureSubImage3D(t.m_uGLTexture, static_cast<GLint>(level), 0, 0, static_cast<GLint>(box.Front), lw,
                        lh, depth, f.format, f.type, first);
  D3D9GLCheck("UploadVolume");
}

void GLBackend_c::GenerateMips(D3D9TextureCore_c& t) {
  // Compressed textures are skipped because GL cannot be relied on to generate their levels.
  if (t.m_uGLTexture && !D3D9GLGetFormat(t.m_eFormat).bCompressed) glGenerateTextureMipmap(t.m_uGLTexture);
}

// Starts with the bytes held in memory. Those stay the source for later uploads, so they must be
// up to date before UploadBuffer is called.
void GLBackend_c::CreateBuffer(D3D9BufferCore_t& b) {
  glCreateBuffers(1, &b.uGLBuffer);
  glNamedBufferData(b.uGLBuffer, static_cast<GLsizeiptr>(b.bytes.size()), b.bytes.data(),
                    (b.uUsage & D3DUSAGE_DYNAMIC) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
}

void GLBackend_c::DestroyBuffer(D3D9BufferCore_t& b) {
  if (b.uGLBuffer) glDeleteBuffers(1, &b.uGLBuffer);
  b.uGLBuffer = 0;
}

void GLBackend_c::UploadBuffer(D3D9BufferCore_t& b, UINT offset, UINT size, bool discard) {
  if (!b.uGLBuffer) return;
  // Tells the driver that the old contents are not needed, so it can hand out new storage instead
  // of waiting for draws that still read the old. Whatever lies outside the uploaded range is
  // undefined afterwards.
  if (discard) glInvalidateBufferData(b.uGLBuffer);
  glNamedBufferSubData(b.uGLBuffer, offset, size, b.bytes.data() + offset);
}

void GLBackend_c::DestroyQuery(D3D9Query_c& q) {
  if (q.m_pGLSync) glDeleteSync(static_cast<GLsync>(q.m_pGLSync));
  if (q.m_uGLQuery) glDeleteQueries(1, &q.m_uGLQuery);
  q.m_pGLSync = nullptr;
  q.m_uGLQuery = 0;
}

// An event query is a fence placed behind the commands issued so far. Any other type counts
// samples and alternates on each call: begin, end, begin. For these m_pGLSync is no real fence but
// a mark that the query has ended.
void GLBackend_c::IssueQuery(D3D9Query_c& q) {
  if (q.m_eType == D3DQUERYTYPE_EVENT) {
    if (q.m_pGLSync) glDeleteSync(static_cast<GLsync>(q.m_pGLSync));
    // The earlier fence was deleted first, so issuing again waits for the newest commands only.
    q.m_pGLSync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return;
  }
  if (!q.m_uGLQuery) glCreateQueries(GL_SAMPLES_PASSED, 1, &q.m_uGLQuery);
  // Issued with no mark means the count is running, so this call ends it. m_bIssued is only read
  // here and has to be kept by the caller.
  if (q.m_bIssued && !q.m_pGLSync) {
    glEndQuery(GL_SAMPLES_PASSED);
    q.m_pGLSync = reinterpret_cast<void*>(1);  // ended: the result is on its way
  } else {
    q.m_pGLSync = nullptr;
    glBeginQuery(GL_SAMPLES_PASSED, q.m_uGLQuery);
  }
}

// Never waits: it returns S_FALSE while the answer is pending, and the caller asks again.
HRESULT GLBackend_c::PollQuery(D3D9Query_c& q, bool flush) {
  if (q.m_eType == D3DQUERYTYPE_EVENT) {
    if (!q.m_pGLSync) return S_OK;
    // The timeout of 0 makes this a plain test. With flush the commands are sent off first;
    // without that a fence may sit in the queue and a polling loop would not end.
    GLenum status =
        glClientWaitSync(static_cast<GLsync>(q.m_pGLSync), flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED ? S_OK : S_FALSE;
  }
  // A count never begun, or not yet ended, has no result to ask for.
  if (!q.m_uGLQuery || !q.m_pGLSync) return S_FALSE;
  if (flush) glFlush();
  GLuint available = 0;
  glGetQueryObjectuiv(q.m_uGLQuery, GL_QUERY_RESULT_AVAILABLE, &available);
  // Availability is tested first because asking GL for the result itself would block until it is
  // ready.
  if (!available) return S_FALSE;
  glGetQueryObjectuiv(q.m_uGLQuery, GL_QUERY_RESULT, &q.m_uResult);
  return S_OK;
}

// ---- Targets -------------------------------------------------------------------------------------

void GLBackend_c::Attach(GLuint fbo, GLenum attachment, D3D9Surface_c* s) {
  // Null clears the attachment. Otherwise the surface's own renderbuffer or texture is taken
  // first, and only then the level of the texture it belongs to.
  if (!s) {
    glNamedFramebufferTexture(fbo, attachment, 0, 0);
    return;
  }
  if (s->m_uGLRenderbuffer) {
    glNamedFramebufferRenderbuffer(fbo, attachment, GL_RENDERBUFFER, s->m_uGLRenderbuffer);
  } else if (s->m_uGLTexture) {
    glNamedFramebufferTexture(fbo, attachment, s->m_uGLTexture, 0);
  } else if (s->m_pTexture && s->m_pTexture->m_eType == D3DRTYPE_CUBETEXTURE) {
    // Selects one face. Attaching the cube by level alone would attach all six faces as a layered
    // target.
    glNamedFramebufferTextureLayer(fbo, attachment, s->m_pTexture->m_uGLTexture,
                                   static_cast<GLint>(s->m_uLevel), static_cast<GLint>(s->m_uFace));
  } else if (s->m_pTexture) {
    glNamedFramebufferTexture(fbo, attachment, s->m_pTexture->m_uGLTexture, static_cast<GLint>(s->m_uLevel));
  }
}

void GLBackend_c::AttachDepth(GLuint fbo, D3D9Surface_c* s) {
  // All three points are emptied first. Otherwise the stencil part of an earlier depth-stencil
  // surface would stay attached next to a new depth-only one.
  glNamedFramebufferTexture(fbo, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
  glNamedFramebufferTexture(fbo, GL_DEPTH_ATTACHMENT, 0, 0);
  glNamedFramebufferTexture(fbo, GL_STENCIL_ATTACHMENT, 0, 0);
  if (!s) return;
  Attach(fbo, D3D9GLGetFormat(s->m_Desc.Format).bStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
         s);
}

// Brings the draw framebuffer in line with the device's target and depth surface; false tells
// Clear and Draw to do nothing.
bool GLBackend_c::ApplyTargets() {
  // Bound on each call, even when nothing is dirty, because Present and ColorFill leave another
  // framebuffer bound.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uDrawFBO);
  if (!(m_pDevice->m_uDirty & D3D9DIRTY_TARGETS)) return m_bTargetsComplete;
  m_pDevice->m_uDirty &= ~D3D9DIRTY_TARGETS;
  auto* color = static_cast<D3D9Surface_c*>(m_pDevice->State().pRenderTarget);
  auto* depth = static_cast<D3D9Surface_c*>(m_pDevice->State().pDepthStencil);
  AttachColor(m_uDrawFBO, color);
  AttachDepth(m_uDrawFBO, depth);
  m_bTargetsComplete =
      glCheckNamedFramebufferStatus(m_uDrawFBO, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  m_bTargetNoAlpha = color && D3D9GLGetFormat(color->m_Desc.Format).bNoAlpha;
  m_uTargetWidth = color ? color->m_Desc.Width : 0;
  m_uTargetHeight = color ? color->m_Desc.Height : 0;
  // The depth test depends on whether a depth surface is bound and the colour mask on whether the
  // target has alpha, so a change of targets makes render states and viewport stale.
  m_pDevice->m_uDirty |= D3D9DIRTY_RENDERSTATES | D3D9DIRTY_VIEWPORT;
  return m_bTargetsComplete;
}

void GLBackend_c::ApplyViewport() {
  if (!(m_pDevice->m_uDirty & D3D9DIRTY_VIEWPORT)) return;
  m_pDevice->m_uDirty &= ~D3D9DIRTY_VIEWPORT;
  const D3D9DeviceState_t& st = m_pDevice->State();
  const D3DVIEWPORT9& vp = st.viewport;
  glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
             static_cast<GLsizei>(vp.Height));
  glDepthRangef(vp.MinZ, vp.MaxZ);
  // Set even while the scissor test is off, so that turning the test on needs only the render
  // states. GL wants a size, hence right minus left.
  glScissor(st.scissor.left, st.scissor.top, st.scissor.right - st.scissor.left,
            st.scissor.bottom - st.scissor.top);
  m_StateBlock.viewport[0] = static_cast<float>(vp.X);
  m_StateBlock.viewport[1] = static_cast<float>(vp.Y);
  m_StateBlock.viewport[2] = static_cast<float>(vp.Width);
  m_StateBlock.viewport[3] = static_cast<float>(vp.Height);
  // Half a pixel in clip units. Clip space is 2 wide, so one pixel is 2 / width and half of it 1 /
  // width: 0.0015625 at 640. Direct3D 9 puts pixel centres on whole numbers and GL on halves. The
  // sign for y is negative because clip y points up while rows count down.
  m_StateBlock.halfPixel[0] = 1.0f / static_cast<float>(vp.Width);
  m_StateBlock.halfPixel[1] = -1.0f / static_cast<float>(vp.Height);
  // The two spare slots carry the depth range to the programs.
  m_StateBlock.halfPixel[2] = vp.MinZ;
  m_StateBlock.halfPixel[3] = vp.MaxZ;
  m_pDevice->m_uDirty |= D3D9DIRTY_TRANSFORMS;  // the state block carries the viewport
}

void GLBackend_c::ApplyRenderStates() {
  if (!(m_pDevice->m_uDirty & D3D9DIRTY_RENDERSTATES)) return;
  m_pDevice->m_uDirty &= ~D3D9DIRTY_RENDERSTATES;
  m_pDevice->m_uDirty |= D3D9DIRTY_TRANSFORMS;  // fog, alpha test and points live in the state block
  const DWORD* rs = m_pDevice->State().aRenderStates;
  // Without a depth surface the test is switched off whatever the state says. GL writes no depth
  // while the test is off, so the mask set next has no effect then.
  bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE && m_pDevice->State().pDepthStencil;
  (depth ? glEnable : glDisable)(GL_DEPTH_TEST);
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  glDepthFunc(Compare(rs[D3DRS_ZFUNC]));
  (rs[D3DRS_ALPHABLENDENABLE] ? glEnable : glDisable)(GL_BLEND);
  // The two BOTH... source factors set the destination as well and ignore the state given for it;
  // the rest is translated one by one.
  auto factors = [](DWORD src, DWORD dst, GLenum* s, GLenum* d) {
    if (src == D3DBLEND_BOTHSRCALPHA) {
      *s = GL_SRC_ALPHA;
      *d = GL_ONE_MINUS_SRC_ALPHA;
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
      *s = GL_ONE_MINUS_SRC_ALPHA;
      *d = GL_SRC_ALPHA;
    } else {
      *s = Blend(src);
      *d = Blend(dst);
    }
  };
  GLenum srcColor, dstColor, srcAlpha, dstAlpha;
  factors(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], &srcColor, &dstColor);
  if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
    factors(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], &srcAlpha, &dstAlpha);
    glBlendEquationSeparate(BlendOp(rs[D3DRS_BLENDOP]), BlendOp(rs[D3DRS_BLENDOPALPHA]));
  } else {
    // Without the separate-alpha state, alpha uses the same factors as colour, and one equation
    // serves both.
    srcAlpha = srcColor;
    dstAlpha = dstColor;
    glBlendEquation(BlendOp(rs[D3DRS_BLENDOP]));
  }
  glBlendFuncSeparate(srcColor, dstColor, srcAlpha, dstAlpha);
  float factor[4];
  ColorToFloats(rs[D3DRS_BLENDFACTOR], factor);
  glBlendColor(factor[0], factor[1], factor[2], factor[3]);
  // Front faces of Direct3D are clockwise on the screen; with y turned over, GL's window
  // coordinates (y up) see them counter-clockwise.
  if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Direct3D names the winding to remove, GL the side. Counter-clockwise on the screen is
    // Direct3D's back, so CCW culls GL_BACK and CW culls GL_FRONT.
    glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
  }
  glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                   : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                             : GL_FILL);
  // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha. Alpha also stays masked on a target
  // without alpha, to preserve the 1 that clears put there.
  DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
              (mask & 8) && !m_bTargetNoAlpha ? GL_TRUE : GL_FALSE);
  (rs[D3DRS_SCISSORTESTENABLE] ? glEnable : glDisable)(GL_SCISSOR_TEST);
  if (rs[D3DRS_STENCILENABLE]) {
    glEnable(GL_STENCIL_TEST);
    GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF]);
    // GL's front side is Direct3D's clockwise side here, so the ordinary stencil states go to
    // GL_FRONT.
    glStencilFuncSeparate(GL_FRONT, Compare(rs[D3DRS_STENCILFUNC]), ref, rs[D3DRS_STENCILMASK]);
    glStencilOpSeparate(GL_FRONT, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                        StencilOp(rs[D3DRS_STENCILPASS]));
    // In one-sided mode the back faces get the same states as the front. Two-sided mode swaps only
    // function and operations for the CCW set; reference and masks are shared.
    bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
    glStencilFuncSeparate(GL_BACK, Compare(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]), ref,
                          rs[D3DRS_STENCILMASK]);
    glStencilOpSeparate(GL_BACK, StencilOp(rs[twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL]),
                        StencilOp(rs[twoSided ? D3DRS_CCW_STENCILZFAIL : D3DRS_STENCILZFAIL]),
                        StencilOp(rs[twoSided ? D3DRS_CCW_STENCILPASS : D3DRS_STENCILPASS]));
    glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  // Both values are floats stored bit for bit in DWORD states, so converting the number instead
  // would give nonsense.
  float slope = AsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]), bias = AsFloat(rs[D3DRS_DEPTHBIAS]);
  if (slope != 0.0f || bias != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Direct3D's bias is a depth in 0..1, GL's a count of smallest depth steps. The factor is 2^24
    // - 1, the steps of a 24-bit buffer, so a bias of 0.00001 becomes about 168 steps.
    glPolygonOffset(slope, bias * 16777215.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  (rs[D3DRS_MULTISAMPLEANTIALIAS] ? glEnable : glDisable)(GL_MULTISAMPLE);
}

// ---- Programs, textures and constants ------------------------------------------------------------

bool GLBackend_c::ApplyPrograms(const D3D9DrawRecord_t& draw) {
  // Finds a vertex and a pixel program for the draw: the translated shader where one is set, else
  // a program generated from a key that describes the fixed-function state. Either side can be
  // fixed while the other is a shader.
  const D3D9DeviceState_t& st = m_pDevice->State();
  const D3D9GLProgram_t* vertex = nullptr;
  const D3D9GLProgram_t* pixel = nullptr;
  // Must not be null: the fixed path here and ApplyVertexInput both walk its elements.
  auto* decl = static_cast<D3D9VertexDeclaration_c*>(draw.pDeclaration);
  if (draw.pVertexShader) {
    D3D9ShaderCore_t& core = static_cast<D3D9VertexShader_c*>(draw.pVertexShader)->m_Core;
    vertex = &D3D9GLShaderProgram(core);
  } else {
    D3D9GLVertexKey_t key;
    for (const D3DVERTEXELEMENT9& e : decl->m_Elements) {
      if (e.Stream == 0xFF) break;
      // Position kinds: 3 for already transformed, 2 for four floats, 1 for the rest. A
      // transformed position wins whatever the order of the elements, because the next test
      // refuses to overwrite 3.
      if (e.Usage == D3DDECLUSAGE_POSITIONT && e.UsageIndex == 0) key.uPosition = 3;
      if (e.Usage == D3DDECLUSAGE_POSITION && e.UsageIndex == 0 && key.uPosition != 3)
        key.uPosition = e.Type == D3DDECLTYPE_FLOAT4 ? 2 : 1;
      if (e.Usage == D3DDECLUSAGE_NORMAL && e.UsageIndex == 0) key.bNormal = 1;
      if (e.Usage == D3DDECLUSAGE_PSIZE && e.UsageIndex == 0) key.bPointSize = 1;
      if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0) key.bColor0 = 1;
      if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 1) key.bColor1 = 1;
      if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8) {
        // One bit per coordinate set: sets 0 and 2 give 5. The component count goes along with it,
        // since the same set can hold one to four values.
        key.uTexSets |= static_cast<uint8_t>(1 << e.UsageIndex);
        key.aTexComponents[e.UsageIndex] = static_cast<uint8_t>(AttribFormat(e.Type).components);
      }
    }
    // Under a pixel shader the stages' operations do not count: every stage gets its coordinates.
    for (int s = 0; s < D3D9_FIXED_STAGES; ++s) {
      if (!draw.pPixelShader && st.aStageStates[s][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      DWORD index = st.aStageStates[s][D3DTSS_TEXCOORDINDEX];
      // The low three bits pick the coordinate set and the high word says how coordinates are
      // generated. Both fit in a byte: camera-space position with set 1, 0x20001, becomes 0x21.
      key.aStageSource[s] = static_cast<uint8_t>((index & 7) | (((index >> 16) & 7) << 4));
      // The mask drops the projected flag, so COUNT2 with PROJECTED, 258, leaves 2. The pixel key
      // below deals with the projection.
      key.aStageCount[s] = static_cast<uint8_t>(st.aStageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS] & 7);
      key.uStages = static_cast<uint8_t>(s + 1);
    }
    vertex = &D3D9GLFixedVertexProgram(key);
  }
  if (draw.pPixelShader) {
    pixel = &D3D9GLShaderProgram(static_cast<D3D9PixelShader_c*>(draw.pPixelShader)->m_Core);
  } else {
    D3D9GLPixelKey_t key;
    key.bSpecular = st.aRenderStates[D3DRS_SPECULARENABLE] ? 1 : 0;
    for (int s = 0; s < D3D9_FIXED_STAGES; ++s) {
      const DWORD* ts = st.aStageStates[s];
      // The first disabled stage ends the chain, so states of later stages do not count and cannot
      // lead to extra programs.
      if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      D3D9GLPixelStage_t& k = key.aStage[s];
      k.colorOp = static_cast<uint8_t>(ts[D3DTSS_COLOROP]);
      k.colorArg0 = static_cast<uint8_t>(ts[D3DTSS_COLORARG0]);
      k.colorArg1 = static_cast<uint8_t>(ts[D3DTSS_COLORARG1]);
      k.colorArg2 = static_cast<uint8_t>(ts[D3DTSS_COLORARG2]);
      k.alphaOp = static_cast<uint8_t>(ts[D3DTSS_ALPHAOP]);
      k.alphaArg0 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG0]);
      k.alphaArg1 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG1]);
      k.alphaArg2 = static_cast<uint8_t>(ts[D3DTSS_ALPHAARG2]);
      // A stage writes either to TEMP or to CURRENT; any other value is taken as CURRENT, so equal
      // behaviour gives equal keys.
      k.resultArg = static_cast<uint8_t>(ts[D3DTSS_RESULTARG] == D3DTA_TEMP ? D3DTA_TEMP : D3DTA_CURRENT);
      k.texType = static_cast<uint8_t>(TexType(D3D9GetTextureCore(st.apTextures[s])));
      DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
      // Which component to divide by: 0 means no projection, and a projected stage without a count
      // uses the fourth. COUNT3 with PROJECTED gives 3.
      k.projectCount = static_cast<uint8_t>((flags & D3DTTFF_PROJECTED) ? (flags & 7 ? flags & 7 : 4) : 0);
      key.uStages = static_cast<uint8_t>(s + 1);
    }
    pixel = &D3D9GLFixedPixelProgram(key);
  }
  // Checked before the pipeline is touched, so a program that failed to build drops this draw and
  // leaves the earlier programs in place. Both pointers refer to entries kept elsewhere, so
  // fetching the second must not move the first.
  if (!vertex->bOk || !pixel->bOk) return false;
  if (vertex->uProgram != m_uCurrentVS) {
    glUseProgramStages(m_uPipeline, GL_VERTEX_SHADER_BIT, vertex->uProgram);
    m_uCurrentVS = vertex->uProgram;
  }
  if (pixel->uProgram != m_uCurrentPS) {
    glUseProgramStages(m_uPipeline, GL_FRAGMENT_SHADER_BIT, pixel->uProgram);
    m_uCurrentPS = pixel->uProgram;
  }
  m_pVertexProgram = vertex;
  return true;
}

void GLBackend_c::ApplyTextures() {
  const D3D9DeviceState_t& st = m_pDevice->State();
  // With nothing dirty the pass can still be needed, because a bound texture may have stale
  // mipmaps. Drawing into a target sets no flag here, so a bound render target with automatic
  // mipmaps counts as stale every time.
  if (!(m_pDevice->m_uDirty & (D3D9DIRTY_SAMPLERS | D3D9DIRTY_TEXTURES))) {
    bool mips = false;
    for (IDirect3DBaseTexture9* bound : st.apTextures) {
      D3D9TextureCore_c* t = D3D9GetTextureCore(bound);
      mips |= t && (t->m_bMipsDirty ||
                    ((t->m_uUsage & D3DUSAGE_AUTOGENMIPMAP) && (t->m_uUsage & D3DUSAGE_RENDERTARGET)));
    }
    if (!mips) return;
  }
  m_pDevice->m_uDirty &= ~(D3D9DIRTY_SAMPLERS | D3D9DIRTY_TEXTURES);
  for (GLuint unit = 0; unit < D3D9_MAX_SAMPLERS; ++unit) {
    D3D9TextureCore_c* t = D3D9GetTextureCore(st.apTextures[unit]);
    if (t && (t->m_uUsage & D3DUSAGE_AUTOGENMIPMAP) && (t->m_uUsage & D3DUSAGE_RENDERTARGET))
      t->m_bMipsDirty = true;  // a target's chain follows its contents
    if (t && t->m_bMipsDirty) {
      // Done before the draw samples the texture, so the lower levels match level 0. The flag is
      // cleared afterwards, so ordinary textures pay only once per change.
      GenerateMips(*t);
      t->m_bMipsDirty = false;
    }
    // Zero unbinds the unit, so a texture from an earlier draw cannot show through.
    glBindTextureUnit(unit, t ? t->m_uGLTexture : 0);
    GLuint sampler = m_auSamplers[unit];
    const DWORD* ss = st.aSamplerStates[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(ss[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(ss[D3DSAMP_ADDRESSV])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(Address(ss[D3DSAMP_ADDRESSW])));
    float border[4];
    ColorToFloats(ss[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    // The filter values rise from NONE and POINT to LINEAR and ANISOTROPIC, so this test counts
    // anisotropic as linear; the anisotropy itself is set further down.
    bool magLinear = ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR;
    bool minLinear = ss[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    DWORD mip = ss[D3DSAMP_MIPFILTER];
    // GL joins the filter within a level and the one between levels in a single value. NONE for
    // mipmaps picks a form that reads only the base level.
    GLenum minFilter = mip == D3DTEXF_NONE ? (minLinear ? GL_LINEAR : GL_NEAREST)
                       : mip == D3DTEXF_POINT
                           ? (minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                           : (minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    bool anisotropic =
        ss[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    // GL rejects values below 1, so a state of 0 is raised to 1; samplers without an anisotropic
    // filter get 1, which turns it off.
    glSamplerParameterf(
        sampler, GL_TEXTURE_MAX_ANISOTROPY,
        anisotropic ? std::clamp(static_cast<float>(ss[D3DSAMP_MAXANISOTROPY]), 1.0f, 16.0f) : 1.0f);
    // The bias is a float stored as bits, while the maximum level in the next call is a plain
    // integer. That level is the most detailed one allowed, which is GL's minimum LOD.
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, AsFloat(ss[D3DSAMP_MIPMAPLODBIAS]));
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(ss[D3DSAMP_MAXMIPLEVEL]));
    bool shadow = t && D3D9GLGetFormat(t->m_eFormat).bDepth;
    // Depth textures return the result of comparing with the reference coordinate instead of the
    // stored depth. The mode depends on the texture, so it must be reset when a colour texture
    // takes the unit.
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, shadow ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
}

void GLBackend_c::ApplyConstants() {
  const D3D9DeviceState_t& st = m_pDevice->State();
  if (m_pDevice->m_uDirty & D3D9DIRTY_VSCONSTANTS) {
    // Only the touched registers are sent, from low up to but not including high. If registers 4
    // to 7 changed, low is 4 and high 8, and 64 bytes go to offset 64.
    UINT low = m_pDevice->m_uVSConstLow,
         high = std::min<UINT>(m_pDevice->m_uVSConstHigh, D3D9_VERTEX_CONSTANTS);
    if (high > low)
      glNamedBufferSubData(m_uVSConstants, low * 16, (high - low) * 16, st.aVertexConstants[low]);
    // Low at the maximum and high at 0 make an empty range, which the next change can widen with a
    // simple minimum and maximum.
    m_pDevice->m_uVSConstLow = D3D9_VERTEX_CONSTANTS;
    m_pDevice->m_uVSConstHigh = 0;
    m_pDevice->m_uDirty &= ~D3D9DIRTY_VSCONSTANTS;
  }
  if (m_pDevice->m_uDirty & D3D9DIRTY_PSCONSTANTS) {
    // Works like the vertex side, with its own range, buffer and register limit.
    UINT low = m_pDevice->m_uPSConstLow,
         high = std::min<UINT>(m_pDevice->m_uPSConstHigh, D3D9_PIXEL_CONSTANTS);
    if (high > low)
      glNamedBufferSubData(m_uPSConstants, low * 16, (high - low) * 16, st.aPixelConstants[low]);
    m_pDevice->m_uPSConstLow = D3D9_PIXEL_CONSTANTS;
    m_pDevice->m_uPSConstHigh = 0;
    m_pDevice->m_uDirty &= ~D3D9DIRTY_PSCONSTANTS;
  }
}

void GLBackend_c::ApplyStateBlock(const D3D9DrawRecord_t& draw) {
  const D3D9DeviceState_t& st = m_pDevice->State();
  const DWORD* rs = st.aRenderStates;
  // Sprites depend on the primitive type as well as on a state. A draw that switches between
  // points and triangles sets no dirty bit, so the value last uploaded is compared as well.
  bool sprites = rs[D3DRS_POINTSPRITEENABLE] && draw.eType == D3DPT_POINTLIST;
  if (!(m_pDevice->m_uDirty & (D3D9DIRTY_TRANSFORMS | D3D9DIRTY_STAGES)) &&
      (m_StateBlock.pointScale[3] != 0.0f) == sprites)
    return;
  m_pDevice->m_uDirty &= ~(D3D9DIRTY_TRANSFORMS | D3D9DIRTY_STAGES);
  D3DMATRIX wv = Multiply(st.mWorld, st.mView);
  // World, view and projection are joined here once per change instead of per vertex. The
  // world-view matrix goes along on its own for work in camera space.
  D3DMATRIX wvp = Multiply(wv, st.mProjection);
  std::memcpy(m_StateBlock.worldViewProj, wvp.m, 64);
  std::memcpy(m_StateBlock.worldView, wv.m, 64);
  for (int i = 0; i < 8; ++i) std::memcpy(m_StateBlock.texMatrix[i], st.aTextureMatrices[i].m, 64);
  ColorToFloats(rs[D3DRS_FOGCOLOR], m_StateBlock.fogColor);
  m_StateBlock.fogParams[0] = AsFloat(rs[D3DRS_FOGSTART]);
  m_StateBlock.fogParams[1] = AsFloat(rs[D3DRS_FOGEND]);
  m_StateBlock.fogParams[2] = AsFloat(rs[D3DRS_FOGDENSITY]);
  m_StateBlock.fogMode[0] = static_cast<int32_t>(rs[D3DRS_FOGTABLEMODE]);
  m_StateBlock.fogMode[1] = static_cast<int32_t>(rs[D3DRS_FOGVERTEXMODE]);
  m_StateBlock.fogMode[2] = rs[D3DRS_FOGENABLE] ? 1 : 0;
  m_StateBlock.fogMode[3] = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
  m_StateBlock.alphaTest[0] = rs[D3DRS_ALPHATESTENABLE] ? 1 : 0;
  m_StateBlock.alphaTest[1] = static_cast<int32_t>(rs[D3DRS_ALPHAFUNC]);
  // The reference is an 8-bit value, so higher bits are dropped: 0x1FF counts as 0xFF.
  m_StateBlock.alphaTest[2] = static_cast<int32_t>(rs[D3DRS_ALPHAREF] & 0xFF);
  ColorToFloats(rs[D3DRS_TEXTUREFACTOR], m_StateBlock.textureFactor);
  for (int s = 0; s < 8; ++s) {
    const DWORD* ts = st.aStageStates[s];
    // Stage constants, bump matrices and luminance values are filled for all eight stages, also
    // disabled ones, so the block has no stale entries.
    ColorToFloats(ts[D3DTSS_CONSTANT], m_StateBlock.stageConstant[s]);
    m_StateBlock.bumpEnv[s][0] = AsFloat(ts[D3DTSS_BUMPENVMAT00]);
    m_StateBlock.bumpEnv[s][1] = AsFloat(ts[D3DTSS_BUMPENVMAT01]);
    m_StateBlock.bumpEnv[s][2] = AsFloat(ts[D3DTSS_BUMPENVMAT10]);
    m_StateBlock.bumpEnv[s][3] = AsFloat(ts[D3DTSS_BUMPENVMAT11]);
    m_StateBlock.bumpLum[s][0] = AsFloat(ts[D3DTSS_BUMPENVLSCALE]);
    m_StateBlock.bumpLum[s][1] = AsFloat(ts[D3DTSS_BUMPENVLOFFSET]);
  }
  m_StateBlock.point[0] = AsFloat(rs[D3DRS_POINTSIZE]);
  m_StateBlock.point[1] = AsFloat(rs[D3DRS_POINTSIZE_MIN]);
  m_StateBlock.point[2] = AsFloat(rs[D3DRS_POINTSIZE_MAX]);
  m_StateBlock.point[3] = rs[D3DRS_POINTSCALEENABLE] ? 1.0f : 0.0f;
  m_StateBlock.pointScale[0] = AsFloat(rs[D3DRS_POINTSCALE_A]);
  m_StateBlock.pointScale[1] = AsFloat(rs[D3DRS_POINTSCALE_B]);
  m_StateBlock.pointScale[2] = AsFloat(rs[D3DRS_POINTSCALE_C]);
  m_StateBlock.pointScale[3] = sprites ? 1.0f : 0.0f;
  // Sent whole, including the viewport fields that ApplyViewport wrote. That method marks the
  // transforms dirty, so its changes reach the buffer here, provided it runs earlier in the same
  // draw.
  glNamedBufferSubData(m_uStateBlock, 0, sizeof(m_StateBlock), &m_StateBlock);
}

bool GLBackend_c::ApplyVertexInput(const D3D9DrawRecord_t& draw, const void* userVertices, UINT userStride,
                                   const void* userIndices, D3DFORMAT userIndexFormat, UINT vertexCount) {
  const D3D9DeviceState_t& st = m_pDevice->State();
  auto* decl = static_cast<D3D9VertexDeclaration_c*>(draw.pDeclaration);
  if (draw.bUserPointer) {
    // Indices count from the start of the caller's array, so the vertices below the lowest index
    // are uploaded too: a minimum of 10 and 20 vertices make 30.
    UINT vertices = draw.bIndexed ? draw.uMinIndex + draw.uNumVertices : vertexCount;
    // New storage on each call, so an earlier draw that the GPU has not finished keeps its own
    // data.
    glNamedBufferData(m_uUserVertices, static_cast<GLsizeiptr>(vertices) * userStride, userVertices,
                      GL_STREAM_DRAW);
    glVertexArrayVertexBuffer(m_uVAO, 0, m_uUserVertices, 0, static_cast<GLsizei>(userStride));
    if (draw.bIndexed) {
      UINT indexBytes = userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
      // For an indexed draw vertexCount is the number of indices, so this is the exact size of the
      // index data.
      glNamedBufferData(m_uUserIndices, static_cast<GLsizeiptr>(vertexCount) * indexBytes, userIndices,
                        GL_STREAM_DRAW);
      glVertexArrayElementBuffer(m_uVAO, m_uUserIndices);
    }
  } else {
    for (UINT stream = 0; stream < D3D9_MAX_STREAMS; ++stream) {
      const D3D9Stream_t& s = st.aStreams[stream];
      // A stream without a buffer binds 0, so nothing is left over from an earlier draw.
      GLuint buffer = s.pBuffer ? static_cast<D3D9VertexBuffer_c*>(s.pBuffer)->m_Core.uGLBuffer : 0;
      glVertexArrayVertexBuffer(m_uVAO, stream, buffer, s.uOffset, static_cast<GLsizei>(s.uStride));
    }
    if (draw.bIndexed)
      glVertexArrayElementBuffer(m_uVAO, static_cast<D3D9IndexBuffer_c*>(st.pIndices)->m_Core.uGLBuffer);
  }
  UINT enabled = 0;
  // Inputs are matched to elements by usage and usage index, not by position in the list, and the
  // first match wins. An input without a match stays disabled, and the program then reads GL's
  // constant attribute value.
  for (const D3D9ShaderCore_t::Input_t& input : m_pVertexProgram->inputs) {
    for (const D3DVERTEXELEMENT9& e : decl->m_Elements) {
      if (e.Stream == 0xFF) break;
      if (e.Usage != input.uUsage || e.UsageIndex != input.uUsageIndex) continue;
      AttribFormat_t f = AttribFormat(e.Type);
      GLuint location = static_cast<GLuint>(input.iLocation);
      glVertexArrayAttribFormat(m_uVAO, location, f.size, f.type, f.normalized, e.Offset);
      // Caller-supplied vertices sit in a single buffer at binding 0, whatever stream the element
      // names.
      glVertexArrayAttribBinding(m_uVAO, location, draw.bUserPointer ? 0 : e.Stream);
      enabled |= 1u << location;
      break;
    }
  }
  // Compares with the last draw's mask and changes only what differs. An attribute left enabled
  // without need could read a buffer that is no longer there.
  for (GLuint location = 0; location < 16; ++location) {
    bool want = (enabled >> location) & 1, have = (m_uEnabledAttribs >> location) & 1;
    if (want && !have) glEnableVertexArrayAttrib(m_uVAO, location);
    if (!want && have) glDisableVertexArrayAttrib(m_uVAO, location);
  }
  m_uEnabledAttribs = enabled;
  return true;
}

// ---- Drawing and copies --------------------------------------------------------------------------

void GLBackend_c::Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil, const RECT& rect) {
  // With an incomplete framebuffer there is nothing to clear.
  if (!ApplyTargets()) return;
  // GL clears ignore the viewport but obey the scissor box, so the rectangle is applied that way.
  // Nothing here clips it to the viewport; the caller has to pass the final area.
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    ColorToFloats(color, c);
    if (m_bTargetNoAlpha) c[3] = 1.0f;
    // GL clears obey the write masks, Direct3D's do not. The masks are opened here and below, or a
    // draw that had switched off writes would block the clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearBufferfv(GL_COLOR, 0, c);
  }
  if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) {
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // Both parts are cleared in one call when both are asked for, since they usually share one
    // buffer and a combined clear is cheaper.
    if ((flags & D3DCLEAR_ZBUFFER) && (flags & D3DCLEAR_STENCIL))
      glClearBufferfi(GL_DEPTH_STENCIL, 0, z, static_cast<GLint>(stencil));
    else if (flags & D3DCLEAR_ZBUFFER)
      glClearBufferfv(GL_DEPTH, 0, &z);
    else {
      GLint s = static_cast<GLint>(stencil);
      glClearBufferiv(GL_STENCIL, 0, &s);
    }
  }
  Restore();
  D3D9GLCheck("Clear");
}

void GLBackend_c::Draw(const D3D9DrawRecord_t& draw, const void* userVertices, UINT userStride,
                       const void* userIndices, D3DFORMAT userIndexFormat) {
  // Order matters: targets can make viewport and render states dirty, and those in turn make the
  // state block dirty. Programs come before vertex input, which needs the chosen program's inputs.
  if (!ApplyTargets()) return;
  ApplyViewport();
  ApplyRenderStates();
  if (!ApplyPrograms(draw)) return;
  ApplyTextures();
  ApplyConstants();
  ApplyStateBlock(draw);
  UINT count = VertexCount(draw.eType, draw.uPrimitiveCount);
  if (!ApplyVertexInput(draw, userVertices, userStride, userIndices, userIndexFormat, count)) return;
  GLenum mode = Primitive(draw.eType);
  if (draw.bIndexed) {
    // The index size comes from the caller's format or from the bound index buffer, and it must
    // agree with the data that ApplyVertexInput set up.
    D3DFORMAT format =
        draw.bUserPointer ? userIndexFormat : static_cast<D3D9IndexBuffer_c*>(draw.pIndices)->m_Core.eFormat;
    UINT indexBytes = format == D3DFMT_INDEX32 ? 4 : 2;
    // GL takes the start as a byte offset passed as a pointer: start 6 with 16-bit indices is 12.
    // The base vertex is added to each index after it is read, so it may be negative.
    glDrawElementsBaseVertex(
        mode, static_cast<GLsizei>(count), indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<void*>(static_cast<uintptr_t>(draw.uStart) * indexBytes), draw.iBaseVertex);
  } else {
    glDrawArrays(mode, static_cast<GLint>(draw.uStart), static_cast<GLsizei>(count));
  }
  D3D9GLCheck("Draw");
}

void GLBackend_c::Present() {
  D3D9Surface_c* back = m_pDevice->BackBuffer();
  D3D9Surface_c* front = m_pDevice->FrontCopy();
  GLint w = static_cast<GLint>(back->m_Desc.Width), h = static_cast<GLint>(back->m_Desc.Height);
  AttachColor(m_uReadFBO, back);
  AttachColor(m_uBlitFBO, front);
  // Blits obey the scissor test, so a box left by a draw would cut the frame.
  glDisable(GL_SCISSOR_TEST);
  // Source and target have the same size, as GL demands for a multisampled source; the blit then
  // also resolves its samples.
  glBlitNamedFramebuffer(m_uReadFBO, m_uBlitFBO, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (m_pWindow) {
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_pWindow, &ww, &wh);
    if (SDL_GL_GetCurrentWindow() != m_pWindow) D3D9GLSwapWindow(nullptr);
    // Framebuffer 0 is the window itself. ApplyTargets binds the draw framebuffer again before the
    // next draw.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window's rows run bottom-up: turn the frame over on the way.
    glBlitNamedFramebuffer(m_uBlitFBO, 0, 0, 0, w, h, 0, wh, ww, 0, GL_COLOR_BUFFER_BIT,
                           ww == w && wh == h ? GL_NEAREST : GL_LINEAR);
    D3D9GLSwapWindow(m_pWindow);
  } else if (m_pSurfaceWindow) {
    // Path for a window without GL: the frame is fetched to memory and drawn with SDL. Its rows
    // are already top first, so it needs no turning.
    std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
    glGetTextureImage(front->m_uGLTexture, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      static_cast<GLsizei>(frame.size()), frame.data());
    SDL_Surface* target = SDL_GetWindowSurface(m_pSurfaceWindow);
    // The SDL surface only points into frame and copies nothing, so it must be freed before the
    // vector goes out of scope. The window's own surface belongs to SDL and is not freed here.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (target && source) {
      // Otherwise SDL would blend by the frame's alpha and let the window's old picture show
      // through.
      SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_BlitScaled(source, nullptr, target, nullptr);
      SDL_UpdateWindowSurface(m_pSurfaceWindow);
    }
    if (source) SDL_FreeSurface(source);
  }
  Restore();
  D3D9GLCheck("Present");
}

void GLBackend_c::StretchRect(D3D9Surface_c& source, const RECT& s, D3D9Surface_c& dest, const RECT& d,
                              D3DTEXTUREFILTERTYPE filter) {
  GLenum glFilter = filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
  glDisable(GL_SCISSOR_TEST);
  bool scaled = s.right - s.left != d.right - d.left || s.bottom - s.top != d.bottom - d.top;
  // GL refuses a blit that scales a multisampled source, so this case takes two steps. Without
  // scaling a single blit can resolve the samples.
  if (source.m_Desc.MultiSampleType > D3DMULTISAMPLE_NONMASKABLE && scaled) {
    // A multisampled source is resolved at its own size first.
    bool renderbuffer = false;
    GLuint resolved = MakeColorStorage(source.m_Desc.Format, source.m_Desc.Width, source.m_Desc.Height,
                                       D3DMULTISAMPLE_NONE, &renderbuffer);
    AttachColor(m_uReadFBO, &source);
    glNamedFramebufferTexture(m_uBlitFBO, GL_COLOR_ATTACHMENT0, resolved, 0);
    GLint w = static_cast<GLint>(source.m_Desc.Width), h = static_cast<GLint>(source.m_Desc.Height);
    glBlitNamedFramebuffer(m_uReadFBO, m_uBlitFBO, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read framebuffer changes from the multisampled source to the resolved copy, which can
    // then be scaled with the wanted filter.
    glNamedFramebufferTexture(m_uReadFBO, GL_COLOR_ATTACHMENT0, resolved, 0);
    AttachColor(m_uBlitFBO, &dest);
    glBlitNamedFramebuffer(m_uReadFBO, m_uBlitFBO, s.left, s.top, s.right, s.bottom, d.left, d.top, d.right,
                           d.bottom, GL_COLOR_BUFFER_BIT, glFilter);
    // Detached before deletion, because GL removes a deleted texture by itself only from
    // framebuffers that are bound at that moment.
    glNamedFramebufferTexture(m_uReadFBO, GL_COLOR_ATTACHMENT0, 0, 0);
    glDeleteTextures(1, &resolved);
  } else {
    AttachColor(m_uReadFBO, &source);
    AttachColor(m_uBlitFBO, &dest);
    glBlitNamedFramebuffer(m_uReadFBO, m_uBlitFBO, s.left, s.top, s.right, s.bottom, d.left, d.top, d.right,
                           d.bottom, GL_COLOR_BUFFER_BIT, glFilter);
  }
  if (D3D9TextureCore_c* t = dest.m_pTexture) {
    // The lower levels no longer match the copied picture; ApplyTextures rebuilds them when the
    // texture is next used.
    if (t->m_uUsage & D3DUSAGE_AUTOGENMIPMAP) t->m_bMipsDirty = true;
  }
  Restore();
  D3D9GLCheck("StretchRect");
}

void GLBackend_c::ColorFill(D3D9Surface_c& surface, const RECT& rect, D3DCOLOR color) {
  AttachColor(m_uBlitFBO, &surface);
  // glClearBufferfv works on the bound draw framebuffer, so the blit framebuffer is bound for it
  // and the device's targets stay attached to their own.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_uBlitFBO);
  glEnable(GL_SCISSOR_TEST);
  glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // The mask left by the last draw would otherwise limit the fill.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  float c[4];
  ColorToFloats(color, c);
  if (D3D9GLGetFormat(surface.m_Desc.Format).bNoAlpha) c[3] = 1.0f;
  glClearBufferfv(GL_COLOR, 0, c);
  Restore();
  D3D9GLCheck("ColorFill");
}

void GLBackend_c::ReadRenderTarget(D3D9Surface_c& source, D3D9Surface_c& dest) {
  D3D9GLFormat_t f = D3D9GLGetFormat(dest.m_Desc.Format);
  AttachColor(m_uReadFBO, &source);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uReadFBO);
  D3D9FormatInfo_t info = D3D9GetFormatInfo(dest.m_Desc.Format);
  // GL counts the row length in texels, so the pitch is divided by the texel size: 2560 bytes at 4
  // per texel are 640. The lower bound of 1 avoids dividing by 0 for an unknown format.
  glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(dest.Pitch() / std::max<UINT>(1, info.uBytes)));
  glReadPixels(0, 0, static_cast<GLsizei>(dest.m_Desc.Width), static_cast<GLsizei>(dest.m_Desc.Height),
               f.format, f.type, dest.Bytes());
  // Put back to 0, since the setting would also shift the rows that Present and ReadFrontBuffer
  // fetch.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  if (f.bNoAlpha && info.uBytes == 4) {
    uint8_t* bytes = dest.Bytes();
    for (UINT y = 0; y < dest.m_Desc.Height; ++y) {
      // Byte 3 of each texel is the unused one in such a format; it is set to 0xFF so that code
      // reading it as alpha sees opaque pixels.
      for (UINT x = 0; x < dest.m_Desc.Width; ++x) bytes[y * dest.Pitch() + x * 4 + 3] = 0xFF;
    }
  }
  D3D9GLCheck("ReadRenderTarget");
}

// Places the frame in dest at origin and clips it on each side. With an origin of -10, 5 the first
// ten columns are dropped and row 0 lands on row 5. The destination must have 4 bytes per texel.
void GLBackend_c::ReadFrontBuffer(D3D9Surface_c& dest, POINT origin) {
  uint8_t* to = dest.Bytes();
  // Parts that the frame does not cover stay 0.
  std::memset(to, 0, dest.m_Bytes.size());
  D3D9Surface_c* front = m_pDevice->FrontCopy();
  UINT w = front->m_Desc.Width, h = front->m_Desc.Height;
  std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4);
  glGetTextureImage(front->m_uGLTexture, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    static_cast<GLsizei>(frame.size()), frame.data());
  bool noAlpha = D3D9GLGetFormat(front->m_Desc.Format).bNoAlpha;
  for (UINT y = 0; y < h; ++y) {
    LONG dy = origin.y + static_cast<LONG>(y);
    if (dy < 0 || dy >= static_cast<LONG>(dest.m_Desc.Height)) continue;
    for (UINT x = 0; x < w; ++x) {
      LONG dx = origin.x + static_cast<LONG>(x);
      if (dx < 0 || dx >= static_cast<LONG>(dest.m_Desc.Width)) continue;
      uint8_t* p = to + static_cast<size_t>(dy) * dest.Pitch() + static_cast<size_t>(dx) * 4;
      std::memcpy(p, &frame[(static_cast<size_t>(y) * w + x) * 4], 4);
      if (noAlpha) p[3] = 0xFF;
    }
  }
  D3D9GLCheck("ReadFrontBuffer");
}

// Uses the same lookup as ApplyPrograms and copies the outcome into the shader. The tried flag is
// set on failure as well, so a failed build can be told from one never attempted.
bool GLBackend_c::CompileShader(D3D9ShaderCore_t& shader) {
  const D3D9GLProgram_t& program = D3D9GLShaderProgram(shader);
  shader.bCompileTried = true;
  shader.bCompiled = program.bOk;
  shader.log = program.log;
  return program.bOk;
}

}  // namespace

bool D3D9GLReadAdapter(D3DADAPTER_IDENTIFIER9* identifier, D3DCAPS9* caps, D3DDISPLAYMODE* desktop,
                       std::vector<D3DDISPLAYMODE>* modes, bool* multisample4) {
  // On false the outputs are untouched.
  if (!D3D9GLContextEnsure()) return false;
  std::memset(identifier, 0, sizeof(*identifier));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The bounded copy cuts a long renderer name to fit and keeps the end marker; GL may give null,
  // hence the fallback text.
  std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                renderer ? renderer : "OpenGL");
  std::snprintf(identifier->Driver, sizeof(identifier->Driver), "OpenGL %s", version ? version : "");
  std::snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "\\\\.\\DISPLAY1");
  // The PCI ids are unknown (0); the build number keeps the driver-age rules quiet.
  identifier->DriverVersion.QuadPart = (6ll << 48) | (14ll << 32) | (10ll << 16) | 4200;
  // Shader model 3.0 on both sides: "auto" picks the best path.
  *caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  GLint size = 0, size3d = 0, samples = 0;
  GLfloat anisotropy = 1.0f;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  glGetIntegerv(GL_MAX_3D_TEXTURE_SIZE, &size3d);
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &anisotropy);
  // The driver's limits are capped, so callers never see more than 16384 for textures, 2048 for
  // volumes and 16 for anisotropy.
  caps->MaxTextureWidth = caps->MaxTextureHeight = static_cast<DWORD>(std::min(size, 16384));
  caps->MaxVolumeExtent = static_cast<DWORD>(std::min(size3d, 2048));
  caps->MaxAnisotropy = static_cast<DWORD>(std::clamp(anisotropy, 1.0f, 16.0f));
  *multisample4 = samples >= 4;
  if (!D3D9SDLDisplayModes(desktop, modes)) {
    *desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
    // Cleared in case the failed query left some modes behind, then filled with a fixed list so
    // that a caller finds modes even without a display.
    modes->clear();
    const UINT sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},  {1152, 864},
                             {1280, 720}, {1280, 1024}, {1600, 1200}, {1920, 1080}};
    for (const auto& s : sizes) modes->push_back({s[0], s[1], 60, D3DFMT_X8R8G8B8});
  }
  return true;
}

std::unique_ptr<D3D9Backend_i> D3D9CreateGLBackend() {
  // Tested here so that a caller learns of a missing context before a device exists. The new
  // backend holds no GL objects until Start runs.
  if (!D3D9GLContextEnsure()) return nullptr;
  return std::make_unique<GLBackend_c>();
}
