// D3D9GLFormats.cpp -- Direct3D 9 formats as OpenGL formats.
//
// Direct3D names channels from the top bit down in a little-endian word, so A8R8G8B8 lies in
// memory as B, G, R, A: GL_BGRA with GL_UNSIGNED_INT_8_8_8_8_REV.
#include "platform/d3d9/D3D9GLFormats.h"

namespace {
// Turns a Direct3D 9 format into what GL needs to store it, to read the Direct3D bytes on upload
// and to sample it. The lookup starts from an empty record with the identity swizzle below, and a
// matching case fills in only what differs. Swizzles supply the values for channels that the GL
// storage lacks or that hold no meaning. No state is kept and no GL call is made, so the lookup
// works even before there is a context.
constexpr GLint kRGBA[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
}

// A format with no case keeps internalFormat 0, which is how a caller learns that there is no GL
// form. Compressed formats leave format and type at 0 as well, so bCompressed has to be tested
// before an upload.
D3D9GLFormat_t D3D9GLGetFormat(D3DFORMAT format) {
  D3D9GLFormat_t f = {0, 0, 0, {kRGBA[0], kRGBA[1], kRGBA[2], kRGBA[3]}, false, false, false, false};
  auto set = [&](GLenum internal, GLenum fmt, GLenum type) {
    f.internalFormat = internal;
    f.format = fmt;
    f.type = type;
  };
  auto swizzle = [&](GLint r, GLint g, GLint b, GLint a) {
    f.swizzle[0] = r;
    f.swizzle[1] = g;
    f.swizzle[2] = b;
    f.swizzle[3] = a;
  };
  switch (format) {
    case D3DFMT_A8R8G8B8:
      set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
      break;
    case D3DFMT_X8R8G8B8:
      set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
      // The top byte is stored but has no defined value, so alpha is read as the constant 1
      // instead.
      swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      f.bNoAlpha = true;
      break;
    case D3DFMT_A8B8G8R8:
      set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
      break;
    case D3DFMT_X8B8G8R8:
      set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
      swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      f.bNoAlpha = true;
      break;
    case D3DFMT_R8G8B8:
      set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE);
      break;
    // Without _REV the first channel named sits in the top bits: 0xF800 is full red.
    case D3DFMT_R5G6B5:
      set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
      break;
    // With _REV the first channel of GL_BGRA sits in the lowest bits: blue in bits 0 to 4, red in
    // 10 to 14, alpha in 15, so 0xFC00 is opaque red.
    case D3DFMT_A1R5G5B5:
      set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
      break;
    case D3DFMT_X1R5G5B5:
      set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
      swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      f.bNoAlpha = true;
      break;
    case D3DFMT_A4R4G4B4:
      set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
      break;
    case D3DFMT_X4R4G4B4:
      set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
      swizzle(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
      f.bNoAlpha = true;
      break;
    case D3DFMT_A2R10G10B10:
      set(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV);
      break;
    case D3DFMT_A2B10G10R10:
      set(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV);
      break;
    case D3DFMT_L8:
      set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
      swizzle(GL_RED, GL_RED, GL_RED, GL_ONE);
      break;
    case D3DFMT_A8:
      set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
      // The one stored channel is alpha, kept in GL's red; colour reads as 0.
      swizzle(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
      break;
    // The low byte is luminance and lands in red, the high byte is alpha and lands in green:
    // 0x80FF reads as r, g, b = 1 and alpha about 0.5.
    case D3DFMT_A8L8:
      set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE);
      swizzle(GL_RED, GL_RED, GL_RED, GL_GREEN);
      break;
    case D3DFMT_L16:
      set(GL_R16, GL_RED, GL_UNSIGNED_SHORT);
      swizzle(GL_RED, GL_RED, GL_RED, GL_ONE);
      break;
    case D3DFMT_V8U8:
      set(GL_RG8_SNORM, GL_RG, GL_BYTE);
      // U is the low byte and lands in red, V in green; the channels the format lacks read 1.
      swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      break;
    case D3DFMT_Q8W8V8U8:
      set(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE);
      break;
    case D3DFMT_V16U16:
      set(GL_RG16_SNORM, GL_RG, GL_SHORT);
      swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      break;
    case D3DFMT_G16R16:
      set(GL_RG16, GL_RG, GL_UNSIGNED_SHORT);
      swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      break;
    case D3DFMT_A16B16G16R16:
      set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT);
      break;
    case D3DFMT_R16F:
      set(GL_R16F, GL_RED, GL_HALF_FLOAT);
      swizzle(GL_RED, GL_ONE, GL_ONE, GL_ONE);
      break;
    case D3DFMT_G16R16F:
      set(GL_RG16F, GL_RG, GL_HALF_FLOAT);
      swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      break;
    case D3DFMT_A16B16G16R16F:
      set(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
      break;
    case D3DFMT_R32F:
      set(GL_R32F, GL_RED, GL_FLOAT);
      swizzle(GL_RED, GL_ONE, GL_ONE, GL_ONE);
      break;
    case D3DFMT_G32R32F:
      set(GL_RG32F, GL_RG, GL_FLOAT);
      swizzle(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
      break;
    case D3DFMT_A32B32G32R32F:
      set(GL_RGBA32F, GL_RGBA, GL_FLOAT);
      break;
    case D3DFMT_DXT1:
      f.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
      f.bCompressed = true;
      break;
    // DXT2 and DXT3 differ only in whether colour was multiplied by alpha beforehand; the block
    // layout is the same, so both use one GL format. DXT4 and DXT5 pair up in the same way.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
      f.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
      f.bCompressed = true;
      break;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      f.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
      f.bCompressed = true;
      break;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
      set(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
      f.bDepth = true;
      break;
    case D3DFMT_D24X8:
      set(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
      f.bDepth = true;
      break;
    case D3DFMT_D32:
      set(GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
      f.bDepth = true;
      break;
    case D3DFMT_D32F_LOCKABLE:
      set(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT);
      f.bDepth = true;
      break;
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D15S1:
    case D3DFMT_D24FS8:
      set(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8);
      f.bDepth = f.bStencil = true;
      break;
    default:
      break;
  }
  return f;
}
