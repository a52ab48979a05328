// D3D9FVF.cpp -- fixed-function vertex formats as vertex declarations.
#include "platform/d3d9/D3D9Device.h"

namespace {

// Turns a packed vertex-format code into a list of vertex elements and works out the vertex size
// from that list. D3D9DeclarationFromFVF walks the code in the fixed memory order of such
// vertices, and each append here moves a running byte offset forward. All elements are on stream
// 0. D3D9FVFStride runs the same conversion and measures where the last element ends, so layout
// and stride cannot disagree.
void Add(std::vector<D3DVERTEXELEMENT9>* out, WORD* offset, BYTE type, BYTE usage, BYTE index, WORD bytes) {
  out->push_back({0, *offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
  *offset = static_cast<WORD>(*offset + bytes);
}

}  // namespace

// On false the list may already hold some elements without an end marker, so callers must not use
// it then. On success the list closes with the end marker, even for a code of 0.
bool D3D9DeclarationFromFVF(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements) {
  elements->clear();
  WORD offset = 0;
  DWORD position = fvf & D3DFVF_POSITION_MASK;
  // The high 16 bits are let through because they carry the sizes of the texture coordinate sets.
  if (fvf & ~(D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
              D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR | 0xFFFF0000u))
    return false;
  switch (position) {
    case 0:
      break;
    case D3DFVF_XYZ:
      Add(elements, &offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
      break;
    case D3DFVF_XYZRHW:
      Add(elements, &offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0, 16);
      break;
    case D3DFVF_XYZW:
      Add(elements, &offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0, 16);
      break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5: {
      Add(elements, &offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0, 12);
      // The blend codes rise in steps of 2 from XYZB1. XYZB3 gives 3 betas; with a last-beta flag
      // the third holds the indices, leaving 2 weights: 8 bytes at offset 12, then 4 index bytes
      // at offset 20.
      int betas = static_cast<int>((position - D3DFVF_XYZB1) / 2 + 1);
      bool indices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
      int weights = indices ? betas - 1 : betas;
      // A float element holds at most four weights, so XYZB5 is accepted only when its fifth beta
      // holds indices.
      if (weights > 4) return false;
      if (weights > 0)
        Add(elements, &offset, static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + weights - 1), D3DDECLUSAGE_BLENDWEIGHT,
            0, static_cast<WORD>(weights * 4));
      if (indices)
        Add(elements, &offset, (fvf & D3DFVF_LASTBETA_D3DCOLOR) ? D3DDECLTYPE_D3DCOLOR : D3DDECLTYPE_UBYTE4,
            D3DDECLUSAGE_BLENDINDICES, 0, 4);
      break;
    }
    default:
      return false;
  }
  if (fvf & D3DFVF_NORMAL) Add(elements, &offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0, 12);
  if (fvf & D3DFVF_PSIZE) Add(elements, &offset, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0, 4);
  if (fvf & D3DFVF_DIFFUSE) Add(elements, &offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0, 4);
  if (fvf & D3DFVF_SPECULAR) Add(elements, &offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1, 4);
  UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (sets > 8) return false;
  for (UINT i = 0; i < sets; ++i) {
    // Each set has two bits from bit 16 up: set 0 in bits 16-17, set 1 in bits 18-19. The zero
    // pattern means two floats, so a code without size bits gets plain 2D coordinates.
    DWORD size = (fvf >> (16 + i * 2)) & 3;
    int components = size == D3DFVF_TEXTUREFORMAT1   ? 1
                     : size == D3DFVF_TEXTUREFORMAT2 ? 2
                     : size == D3DFVF_TEXTUREFORMAT3 ? 3
                                                     : 4;
    Add(elements, &offset, static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + components - 1), D3DDECLUSAGE_TEXCOORD,
        static_cast<BYTE>(i), static_cast<WORD>(components * 4));
  }
  elements->push_back(D3DDECL_END());
  return true;
}

UINT D3D9FVFStride(DWORD fvf) {
  std::vector<D3DVERTEXELEMENT9> elements;
  if (!D3D9DeclarationFromFVF(fvf, &elements)) return 0;
  UINT stride = 0;
  // Indexed by the declaration type's value, so the order must follow the D3DDECLTYPE enum.
  static const UINT kTypeBytes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
  for (const D3DVERTEXELEMENT9& e : elements) {
    if (e.Stream == 0xFF) break;
    // Offsets only grow, so the last element decides: position, normal and one 2D set end at 24 +
    // 8 = 32.
    stride = e.Offset + kTypeBytes[e.Type];
  }
  return stride;
}
