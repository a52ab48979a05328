// D3DXPixels.h -- texels of every format the D3DX stand-in converts, as floating-point colours,
// and the resampling filters between sizes. Private to platform/d3dx.
//
// Conversion goes through D3DXCOLOR (red, green, blue, alpha in 0..1, floats kept as they are):
// a format without alpha reads alpha 1, luminance formats read it into red, green and blue and
// write the weighted sum back. DXT blocks are decoded by hand and encoded with stb_dxt; DXT2
// and DXT4 hold the blocks of DXT3 and DXT5 (colours premultiplied, which conversion keeps).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3dx/D3DXMath.h"

bool D3DXPixelsKnown(D3DFORMAT format);
bool D3DXPixelsIsDXT(D3DFORMAT format);

// Reads a width x height slice whose rows (of blocks, for DXT) are pitch bytes apart.
void D3DXReadTexels(D3DFORMAT format, const uint8_t* bits, UINT pitch, UINT width, UINT height,
                    D3DXCOLOR* out);
// Writes a width x height slice; DXT slices are written whole blocks at a time.
void D3DXWriteTexels(D3DFORMAT format, const D3DXCOLOR* in, UINT width, UINT height, uint8_t* bits,
                     UINT pitch);

// Resamples a box of texels (width x height x depth, x fastest) to another size. The filter's
// low byte picks point, linear or box (triangle and box both average the covered area);
// D3DX_FILTER_NONE copies the overlapping corner and leaves the rest transparent black.
// Outside the source the linear filter wraps, or mirrors on the axes of the mirror flags.
void D3DXResampleTexels(const D3DXCOLOR* src, UINT srcWidth, UINT srcHeight, UINT srcDepth, D3DXCOLOR* dst,
                        UINT dstWidth, UINT dstHeight, UINT dstDepth, DWORD filter);

// Makes texels whose 8-bit colour equals the key (alpha included) transparent black.
void D3DXApplyColorKey(D3DXCOLOR* texels, size_t count, D3DCOLOR key);

// One DXT block of 4 x 4 texels (rows first) to and from colours.
void D3DXDecodeDXTBlock(D3DFORMAT format, const uint8_t* block, D3DXCOLOR out[16]);
void D3DXEncodeDXTBlock(D3DFORMAT format, const D3DXCOLOR in[16], uint8_t* block);
