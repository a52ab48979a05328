// D3D9GLFormats.h -- Direct3D 9 formats as OpenGL formats: storage, upload layout and channel swizzle.
#pragma once
#include "platform/d3d9/D3D9GL.h"
#include "platform/d3d9/D3D9Types.h"

struct D3D9GLFormat_t {
  GLenum internalFormat;  // 0: no GL form
  GLenum format, type;    // the layout of the Direct3D bytes (compressed: unused)
  GLint swizzle[4];       // what each of r, g, b, a reads
  bool bCompressed;
  bool bDepth, bStencil;
  bool bNoAlpha;  // the X formats: alpha reads 1 and is never written
};

D3D9GLFormat_t D3D9GLGetFormat(D3DFORMAT format);
