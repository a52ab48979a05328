// rshaders_formats.cpp -- vertex declarations, their usage masks and the built-in vertex formats.
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rshaders_local.h"
#include "core/Report.h"

// Keeps the vertex declarations and makes sure at most one is set on the device at a time. A
// static table lists the elements of each built-in format. RenderCreateBuiltinFormats turns the
// table into objects that keep a copy of their elements, so the device declaration can be dropped
// and made again from that copy. Two shared globals remember what is bound, the declaration object
// and the built-in format number, and both have to change together or a later bind is wrongly
// skipped. The formats have to be created before RenderSetVertexFormat can bind one.
static const char* const kRenderSourceName = "rshaders";

// Filled by RenderCreateBuiltinFormats. An entry is null before that call, at index 11, and after
// its object has been destroyed.
RenderFormatDeclaration_c* g_apRenderBuiltinFormats[RENDER_BUILTIN_FORMATS] = {};

namespace {

// Direct3D reads at most this many elements of a declaration, the end element included.
constexpr int kMaxDeclarationElements = 64;

constexpr D3DVERTEXELEMENT9 kEnd = D3DDECL_END();

// Only stream, offset, type and usage vary between the built-in formats; the tessellator method
// stays at its default.
constexpr D3DVERTEXELEMENT9 Element(WORD stream, WORD offset, BYTE type, BYTE usage, BYTE usageIndex) {
  return {stream, offset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex};
}
// The element sizes behind the offsets below: kShort4 takes 8 bytes, kShort2 and kColor 4, kFloat2
// 8 and kFloat3 12. Format 0 thus has offsets 0, 8 and 12 and fills 16 bytes a vertex.
constexpr BYTE kShort4 = D3DDECLTYPE_SHORT4, kShort2 = D3DDECLTYPE_SHORT2, kColor = D3DDECLTYPE_D3DCOLOR,
               kFloat2 = D3DDECLTYPE_FLOAT2, kFloat3 = D3DDECLTYPE_FLOAT3;
constexpr BYTE kPosition = D3DDECLUSAGE_POSITION, kNormal = D3DDECLUSAGE_NORMAL,
               kTexCoord = D3DDECLUSAGE_TEXCOORD, kColorUsage = D3DDECLUSAGE_COLOR,
               kBlendWeight = D3DDECLUSAGE_BLENDWEIGHT, kPointSize = D3DDECLUSAGE_PSIZE;

// The built-in formats, in the order each declaration holds its elements. Meshes, terrain and
// particles store these numbers in their data: the numbering and the layouts never change.
const D3DVERTEXELEMENT9 kFormat0[] = {Element(0, 0, kShort4, kPosition, 0), Element(0, 8, kColor, kNormal, 0),
                                      Element(0, 12, kShort2, kTexCoord, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat1[] = {
    Element(0, 0, kShort4, kPosition, 0),  Element(0, 8, kColor, kNormal, 0),
    Element(0, 12, kColor, kNormal, 1),    Element(0, 16, kColor, kNormal, 2),
    Element(0, 20, kShort2, kTexCoord, 0), kEnd};
// Reads two vertex streams at once. Stream 0 is laid out as format 1; stream 1 gives a second
// position at 0 and a second texture coordinate at 20, the offsets these have in format 1, so both
// streams can hold format 1 vertices.
const D3DVERTEXELEMENT9 kFormat2[] = {
    Element(0, 0, kShort4, kPosition, 0),  Element(0, 8, kColor, kNormal, 0),
    Element(0, 12, kColor, kNormal, 1),    Element(0, 16, kColor, kNormal, 2),
    Element(0, 20, kShort2, kTexCoord, 0), Element(1, 0, kShort4, kPosition, 1),
    Element(1, 20, kShort2, kTexCoord, 1), kEnd};
const D3DVERTEXELEMENT9 kFormat3[] = {Element(0, 0, kShort4, kPosition, 0),
                                      Element(0, 8, kShort2, kTexCoord, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat4[] = {Element(0, 0, kShort4, kPosition, 0), Element(0, 8, kColor, kNormal, 0),
                                      Element(0, 12, kShort2, kTexCoord, 0),
                                      Element(0, 16, kColor, kColorUsage, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat5[] = {
    Element(0, 0, kShort4, kPosition, 0),  Element(0, 8, kColor, kNormal, 0),
    Element(0, 12, kShort2, kTexCoord, 0), Element(0, 16, kColor, kTexCoord, 2),
    Element(0, 20, kColor, kTexCoord, 1),  kEnd};
const D3DVERTEXELEMENT9 kFormat6[] = {
    Element(0, 0, kShort4, kPosition, 0),  Element(0, 8, kColor, kNormal, 0),
    Element(0, 12, kColor, kNormal, 1),    Element(0, 16, kColor, kNormal, 2),
    Element(0, 20, kShort2, kTexCoord, 0), Element(0, 24, kColor, kTexCoord, 2),
    Element(0, 28, kColor, kTexCoord, 1),  kEnd};
const D3DVERTEXELEMENT9 kFormat7[] = {Element(0, 0, kShort4, kPosition, 0),
                                      Element(0, 8, kColor, kNormal, 0),
                                      Element(0, 12, kShort2, kTexCoord, 0),
                                      Element(0, 16, kColor, kTexCoord, 2),
                                      Element(0, 20, kColor, kTexCoord, 1),
                                      Element(0, 24, kColor, kColorUsage, 0),
                                      kEnd};
const D3DVERTEXELEMENT9 kFormat8[] = {
    Element(0, 0, kShort4, kPosition, 0), Element(0, 8, kShort2, kTexCoord, 0),
    Element(0, 12, kColor, kTexCoord, 1), Element(0, 16, kColor, kTexCoord, 2), kEnd};
const D3DVERTEXELEMENT9 kFormat9[] = {Element(0, 0, kFloat3, kPosition, 0),
                                      Element(0, 12, kColor, kNormal, 0),
                                      Element(0, 16, kShort2, kTexCoord, 0), kEnd};
// Format 9 with a colour appended at offset 20; the shared elements keep their offsets.
const D3DVERTEXELEMENT9 kFormat10[] = {
    Element(0, 0, kFloat3, kPosition, 0), Element(0, 12, kColor, kNormal, 0),
    Element(0, 16, kShort2, kTexCoord, 0), Element(0, 20, kColor, kColorUsage, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat12[] = {
    Element(0, 0, kShort4, kPosition, 0), Element(0, 8, kColor, kNormal, 0),
    Element(0, 12, kColor, kBlendWeight, 0), Element(0, 16, kColor, kBlendWeight, 1), kEnd};
const D3DVERTEXELEMENT9 kFormat13[] = {Element(0, 0, kFloat3, kPosition, 0),
                                       Element(0, 12, kShort2, kPointSize, 0),
                                       Element(0, 16, kColor, kColorUsage, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat14[] = {Element(0, 0, kFloat3, kPosition, 0),
                                       Element(0, 12, kColor, kColorUsage, 0),
                                       Element(0, 16, kFloat2, kTexCoord, 0), kEnd};
const D3DVERTEXELEMENT9 kFormat15[] = {Element(0, 0, kFloat3, kPosition, 0),
                                       Element(0, 12, kFloat2, kTexCoord, 0), kEnd};
// The smallest layout, 8 bytes a vertex: a position of two shorts, then a colour.
const D3DVERTEXELEMENT9 kFormat16[] = {Element(0, 0, kShort2, kPosition, 0),
                                       Element(0, 4, kColor, kColorUsage, 0), kEnd};

// The position in this table is the format number, so the null at 11 has to stay to keep 12 to 16
// in place. RenderSetVertexFormat treats a null here as a number that does not exist.
const D3DVERTEXELEMENT9* const kBuiltinFormats[RENDER_BUILTIN_FORMATS] = {
    kFormat0, kFormat1,  kFormat2, kFormat3,  kFormat4,  kFormat5,  kFormat6,  kFormat7, kFormat8,
    kFormat9, kFormat10, nullptr,  kFormat12, kFormat13, kFormat14, kFormat15, kFormat16};

}  // namespace

// Each usage starts at its own bit and the usage index is added to it. Format 0 holds position 0
// (bit 5), normal 0 (bit 3) and texture coordinate 0 (bit 10), which gives the mask 0x428.
uint32_t RenderDeclUsageBit(int usage, int usageIndex) {
  int bit;
  switch (usage) {
    case D3DDECLUSAGE_COLOR:
      bit = usageIndex + 2;
      break;
    case D3DDECLUSAGE_NORMAL:
      bit = usageIndex + 3;
      break;
    case D3DDECLUSAGE_POSITION:
      bit = usageIndex + 5;
      break;
    case D3DDECLUSAGE_PSIZE:
      bit = usageIndex + 9;
      break;
    case D3DDECLUSAGE_TEXCOORD:
      bit = usageIndex + 10;
      break;
    case D3DDECLUSAGE_BINORMAL:
      bit = usageIndex + 12;
      break;
    case D3DDECLUSAGE_TANGENT:
      bit = usageIndex + 13;
      break;
    // Usages without a case, blend weights among them, use the index itself as the bit: format 12
    // sets bits 0 and 1 for its two weights.
    default:
      bit = usageIndex;
      break;
  }
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such a bit
  // gives an empty mask instead.
  return bit >= 0 && bit < 32 ? 1u << bit : 0u;
}

// The elements have to end with the end element, stream 0xFF, or run to at least 63 entries, as
// the count reads on until one of these.
RenderFormatDeclaration_c::RenderFormatDeclaration_c(const D3DVERTEXELEMENT9* elements) {
  int count = 0;
  while (count < kMaxDeclarationElements - 1 && elements[count].Stream != 0xFF) ++count;
  // The mask stops at the first unused element, while the copy below takes every element up to the
  // end.
  for (int i = 0; i < count && elements[i].Type != D3DDECLTYPE_UNUSED; ++i)
    m_uUsageMask |= RenderDeclUsageBit(elements[i].Usage, elements[i].UsageIndex);
  for (int i = 0; i < count; ++i) m_Elements.Push(elements[i]);
  // The end element is not counted above, so it is added here; with at most 63 elements before it
  // the total stays within 64.
  m_Elements.Push(kEnd);
  DeviceFound();
}

// Both globals and the table are cleared of this object. A new declaration could get the same
// address, and SetOnDevice would then take it for the bound one and skip it.
RenderFormatDeclaration_c::~RenderFormatDeclaration_c() {
  if (m_pDeclaration) m_pDeclaration->Release();
  m_pDeclaration = nullptr;
  m_Elements.Free();
  if (g_pRenderCurrentDeclaration == this) {
    g_pRenderCurrentDeclaration = nullptr;
    g_iRenderCurrentFormat = RENDER_FORMAT_NONE;
  }
  for (RenderFormatDeclaration_c*& entry : g_apRenderBuiltinFormats)
    if (entry == this) entry = nullptr;
}

void RenderFormatDeclaration_c::DeviceLost() {
  if (m_pDeclaration) m_pDeclaration->Release();
  m_pDeclaration = nullptr;
}

// Does nothing when the declaration exists or there is no device yet. An object made before the
// device therefore gets its declaration from a later call, built from the stored elements.
void RenderFormatDeclaration_c::DeviceFound() {
  if (m_pDeclaration || !g_pD3DDevice) return;
  RENDER_DX(g_pD3DDevice->CreateVertexDeclaration(&m_Elements[0], &m_pDeclaration));
}

// Leaves g_iRenderCurrentFormat alone, so each caller has to set it afterwards: Bind to none,
// RenderSetVertexFormat to its index.
void RenderFormatDeclaration_c::SetOnDevice() {
  if (g_pRenderCurrentDeclaration == this) return;
  // Not checked: a declaration that is gone with a lost device is set as none.
  g_pD3DDevice->SetVertexDeclaration(m_pDeclaration);
  g_pRenderCurrentDeclaration = this;
}

void RenderFormatDeclaration_c::Bind() {
  SetOnDevice();
  // Without this, setting format 3, binding another declaration and setting format 3 again would
  // return early and leave the other one bound.
  g_iRenderCurrentFormat = RENDER_FORMAT_NONE;
}

// A number outside the table, or 11, is reported; a valid number whose object has not been created
// is ignored silently and the binding stays as it was.
void RenderSetVertexFormat(int index) {
  if (index < 0 || index >= RENDER_BUILTIN_FORMATS || !kBuiltinFormats[index]) {
    Warning("RenderSetVertexFormat(): there is no vertex format %d.\n", index);
    return;
  }
  if (index == g_iRenderCurrentFormat) return;
  RenderFormatDeclaration_c* format = g_apRenderBuiltinFormats[index];
  if (!format) return;
  format->SetOnDevice();
  g_iRenderCurrentFormat = index;
}

RenderFormatDeclaration_c* RenderGetBuiltinFormat(int index) {
  return index >= 0 && index < RENDER_BUILTIN_FORMATS ? g_apRenderBuiltinFormats[index] : nullptr;
}

// Gives 0 for a number out of range, for 11 and for a format not yet created.
uint32_t RenderGetVertexFormatUsage(int index) {
  RenderFormatDeclaration_c* format = RenderGetBuiltinFormat(index);
  return format ? format->GetUsageMask() : 0;
}

// May run again: the former object of each index is released before its entry is overwritten.
void RenderCreateBuiltinFormats() {
  for (int i = 0; i < RENDER_BUILTIN_FORMATS; ++i) {
    RenderObjectRelease(g_apRenderBuiltinFormats[i]);
    g_apRenderBuiltinFormats[i] =
        kBuiltinFormats[i] ? new RenderFormatDeclaration_c(kBuiltinFormats[i]) : nullptr;
  }
}
