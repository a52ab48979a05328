// ShaderFormatsTest.cpp -- the built-in vertex formats' byte layouts and usage masks, the usage-bit
// table, and the declaration cache of format selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rshaders.h"
#include "core/CallbackLists.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Starts the renderer on the null device, so that the built-in formats exist, and clears the call
// log. The tests read the formats back through their elements, masks and device declarations, or
// count SetVertexDeclaration calls to see which selections were skipped. The usage-bit table needs
// no device and is tested without this fixture.
class ShaderFormatsTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    Recording().Reset();
  }
};

// Covers the types that the expected layouts name. Another type turns into "?", so a format that
// uses one fails the text comparison until a case is added here.
const char* TypeName(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT2:
      return "FLOAT2";
    case D3DDECLTYPE_FLOAT3:
      return "FLOAT3";
    case D3DDECLTYPE_D3DCOLOR:
      return "D3DCOLOR";
    case D3DDECLTYPE_SHORT2:
      return "SHORT2";
    case D3DDECLTYPE_SHORT4:
      return "SHORT4";
    default:
      return "?";
  }
}

const char* UsageName(BYTE usage) {
  switch (usage) {
    case D3DDECLUSAGE_POSITION:
      return "POSITION";
    case D3DDECLUSAGE_BLENDWEIGHT:
      return "BLENDWEIGHT";
    case D3DDECLUSAGE_NORMAL:
      return "NORMAL";
    case D3DDECLUSAGE_PSIZE:
      return "PSIZE";
    case D3DDECLUSAGE_TEXCOORD:
      return "TEXCOORD";
    case D3DDECLUSAGE_COLOR:
      return "COLOR";
    default:
      return "?";
  }
}

// The default covers D3DCOLOR and SHORT2, both 4 bytes. A wider type, such as FLOAT4, needs a case
// of its own or the covered size comes out too small.
int TypeBytes(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT2:
      return 8;
    case D3DDECLTYPE_FLOAT3:
      return 12;
    case D3DDECLTYPE_SHORT4:
      return 8;
    default:
      return 4;
  }
}

// "stream:offset TYPE USAGEn" for each element before the end element, joined by ", ".
std::string Layout(const RenderFormatDeclaration_c* format) {
  std::string text;
  const D3DVERTEXELEMENT9* e = format->GetElements();
  // GetElementCount() includes the end element, so the loop stops one short of it.
  for (int i = 0; i + 1 < format->GetElementCount(); ++i) {
    if (!text.empty()) text += ", ";
    text += std::to_string(e[i].Stream) + ":" + std::to_string(e[i].Offset) + " " + TypeName(e[i].Type) +
            " " + UsageName(e[i].Usage) + std::to_string(e[i].UsageIndex);
    // The method is not part of the text, so it is checked here for each element.
    EXPECT_EQ(e[i].Method, D3DDECLMETHOD_DEFAULT);
  }
  return text;
}

TEST_F(ShaderFormatsTest, BuiltinFormatsHaveTheirFixedByteLayouts) {
  // One expected format. The index is stored in the row because the numbers have a gap: there is
  // no format 11.
  struct Format_t {
    int index;
    const char* layout;
    int bytes;  // covered on stream 0 (and on stream 1 for index 2)
    uint32_t mask;
  };
  // The masks are written bit by bit in the order of the elements. Format 0 has POSITION0 at bit
  // 5, NORMAL0 at bit 3 and TEXCOORD0 at bit 10. In format 1 bit 5 stands twice, since NORMAL2 and
  // POSITION0 share it; the other formats with a NORMAL2 list that bit once, which gives the same
  // mask.
  const Format_t formats[] = {
      {0, "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 SHORT2 TEXCOORD0", 16,
       1u << 5 | 1u << 3 | 1u << 10},
      {1,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 D3DCOLOR NORMAL1, 0:16 D3DCOLOR NORMAL2, 0:20 "
       "SHORT2 TEXCOORD0",
       24, 1u << 5 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 10},
      {2,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 D3DCOLOR NORMAL1, 0:16 D3DCOLOR NORMAL2, 0:20 "
       "SHORT2 "
       "TEXCOORD0, 1:0 SHORT4 POSITION1, 1:20 SHORT2 TEXCOORD1",
       24, 1u << 5 | 1u << 3 | 1u << 4 | 1u << 10 | 1u << 6 | 1u << 11},
      {3, "0:0 SHORT4 POSITION0, 0:8 SHORT2 TEXCOORD0", 12, 1u << 5 | 1u << 10},
      {4, "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 SHORT2 TEXCOORD0, 0:16 D3DCOLOR COLOR0", 20,
       1u << 5 | 1u << 3 | 1u << 10 | 1u << 2},
      {5,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 SHORT2 TEXCOORD0, 0:16 D3DCOLOR TEXCOORD2, 0:20 "
       "D3DCOLOR "
       "TEXCOORD1",
       24, 1u << 5 | 1u << 3 | 1u << 10 | 1u << 12 | 1u << 11},
      {6,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 D3DCOLOR NORMAL1, 0:16 D3DCOLOR NORMAL2, 0:20 "
       "SHORT2 "
       "TEXCOORD0, 0:24 D3DCOLOR TEXCOORD2, 0:28 D3DCOLOR TEXCOORD1",
       32, 1u << 5 | 1u << 3 | 1u << 4 | 1u << 10 | 1u << 12 | 1u << 11},
      {7,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 SHORT2 TEXCOORD0, 0:16 D3DCOLOR TEXCOORD2, 0:20 "
       "D3DCOLOR "
       "TEXCOORD1, 0:24 D3DCOLOR COLOR0",
       28, 1u << 5 | 1u << 3 | 1u << 10 | 1u << 12 | 1u << 11 | 1u << 2},
      {8, "0:0 SHORT4 POSITION0, 0:8 SHORT2 TEXCOORD0, 0:12 D3DCOLOR TEXCOORD1, 0:16 D3DCOLOR TEXCOORD2", 20,
       1u << 5 | 1u << 10 | 1u << 11 | 1u << 12},
      {9, "0:0 FLOAT3 POSITION0, 0:12 D3DCOLOR NORMAL0, 0:16 SHORT2 TEXCOORD0", 20,
       1u << 5 | 1u << 3 | 1u << 10},
      {10, "0:0 FLOAT3 POSITION0, 0:12 D3DCOLOR NORMAL0, 0:16 SHORT2 TEXCOORD0, 0:20 D3DCOLOR COLOR0", 24,
       1u << 5 | 1u << 3 | 1u << 10 | 1u << 2},
      {12,
       "0:0 SHORT4 POSITION0, 0:8 D3DCOLOR NORMAL0, 0:12 D3DCOLOR BLENDWEIGHT0, 0:16 D3DCOLOR BLENDWEIGHT1",
       20, 1u << 5 | 1u << 3 | 1u << 0 | 1u << 1},
      {13, "0:0 FLOAT3 POSITION0, 0:12 SHORT2 PSIZE0, 0:16 D3DCOLOR COLOR0", 20, 1u << 5 | 1u << 9 | 1u << 2},
      {14, "0:0 FLOAT3 POSITION0, 0:12 D3DCOLOR COLOR0, 0:16 FLOAT2 TEXCOORD0", 24,
       1u << 5 | 1u << 2 | 1u << 10},
      {15, "0:0 FLOAT3 POSITION0, 0:12 FLOAT2 TEXCOORD0", 20, 1u << 5 | 1u << 10},
      {16, "0:0 SHORT2 POSITION0, 0:4 D3DCOLOR COLOR0", 8, 1u << 5 | 1u << 2},
  };
  for (const Format_t& f : formats) {
    SCOPED_TRACE("format " + std::to_string(f.index));
    RenderFormatDeclaration_c* format = RenderGetBuiltinFormat(f.index);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(Layout(format), f.layout);
    // One slot for each stream, holding the furthest byte that an element reaches. For format 0 it
    // grows from 8 to 12 to 16. On stream 1 of format 2 the last element ends at 20 + 4 = 24,
    // although bytes 8 to 19 belong to no element. A format using a third stream would need a
    // larger array.
    int covered[2] = {0, 0};
    const D3DVERTEXELEMENT9* e = format->GetElements();
    for (int i = 0; i + 1 < format->GetElementCount(); ++i)
      covered[e[i].Stream] = std::max(covered[e[i].Stream], e[i].Offset + TypeBytes(e[i].Type));
    EXPECT_EQ(covered[0], f.bytes);
    if (f.index == 2) {
      EXPECT_EQ(covered[1], f.bytes);
    }
    // The last counted element must have the field values of D3DDECL_END(). The three small fields
    // are combined with OR, which is zero only if each of them is.
    const D3DVERTEXELEMENT9& end = e[format->GetElementCount() - 1];
    EXPECT_EQ(end.Stream, 0xFF);
    EXPECT_EQ(end.Offset, 0);
    EXPECT_EQ(end.Type, D3DDECLTYPE_UNUSED);
    EXPECT_EQ(end.Method | end.Usage | end.UsageIndex, 0);
    EXPECT_EQ(format->GetUsageMask(), f.mask);
    // The mask can be asked for by format or by index, and both ways have to agree.
    EXPECT_EQ(RenderGetVertexFormatUsage(f.index), f.mask);
    // The device's declaration holds the same elements.
    ASSERT_NE(format->GetDeclaration(), nullptr);
    D3DVERTEXELEMENT9 device[64];
    UINT count = 64;
    ASSERT_EQ(format->GetDeclaration()->GetDeclaration(device, &count), D3D_OK);
    // Both counts include the end element, so the loop below compares that one too.
    ASSERT_EQ(count, static_cast<UINT>(format->GetElementCount()));
    for (UINT i = 0; i < count; ++i)
      EXPECT_EQ(std::memcmp(&device[i], &e[i], sizeof(D3DVERTEXELEMENT9)), 0) << i;
  }
  EXPECT_EQ(RenderGetBuiltinFormat(11), nullptr);
  // The mask lookup answers 0 for the gap at 11 as well as for indices before and after the table,
  // so callers get no bits instead of an error.
  for (int index : {-1, 11, 17, 100}) EXPECT_EQ(RenderGetVertexFormatUsage(index), 0u) << index;
}

// The bit number is a base for the usage plus the usage index: TEXCOORD starts at 10, so TEXCOORD3
// is bit 13. Ranges overlap, so TEXCOORD3 and TANGENT0 give the same bit, as do TEXCOORD2 and
// BINORMAL0. A mask therefore can't always tell which usage set a bit.
TEST(ShaderUsageBits, TableAndCoincidingBits) {
  struct Case_t {
    int usage, index;
    uint32_t bit;
  };
  // The last rows test the upper edge. TANGENT starts at 13, so index 18 reaches bit 31, the
  // highest in the mask, and index 19 would need bit 32 and yields 0.
  const Case_t cases[] = {
      {D3DDECLUSAGE_COLOR, 0, 1u << 2},        {D3DDECLUSAGE_COLOR, 1, 1u << 3},
      {D3DDECLUSAGE_NORMAL, 0, 1u << 3},       {D3DDECLUSAGE_NORMAL, 2, 1u << 5},
      {D3DDECLUSAGE_POSITION, 0, 1u << 5},     {D3DDECLUSAGE_POSITION, 1, 1u << 6},
      {D3DDECLUSAGE_PSIZE, 0, 1u << 9},        {D3DDECLUSAGE_TEXCOORD, 0, 1u << 10},
      {D3DDECLUSAGE_TEXCOORD, 3, 1u << 13},    {D3DDECLUSAGE_TANGENT, 0, 1u << 13},
      {D3DDECLUSAGE_BINORMAL, 0, 1u << 12},    {D3DDECLUSAGE_TEXCOORD, 2, 1u << 12},
      {D3DDECLUSAGE_BLENDWEIGHT, 0, 1u << 0},  {D3DDECLUSAGE_BLENDWEIGHT, 1, 1u << 1},
      {D3DDECLUSAGE_BLENDINDICES, 4, 1u << 4}, {D3DDECLUSAGE_TESSFACTOR, 0, 1u << 0},
      {D3DDECLUSAGE_POSITIONT, 7, 1u << 7},    {D3DDECLUSAGE_FOG, 2, 1u << 2},
      {D3DDECLUSAGE_SAMPLE, 0, 1u << 0},       {D3DDECLUSAGE_TEXCOORD, 15, 1u << 25},
      {D3DDECLUSAGE_TANGENT, 18, 1u << 31},    {D3DDECLUSAGE_TANGENT, 19, 0u},
      {D3DDECLUSAGE_BLENDWEIGHT, 200, 0u},
  };
  for (const Case_t& c : cases)
    EXPECT_EQ(RenderDeclUsageBit(c.usage, c.index), c.bit) << c.usage << " " << c.index;
}

TEST_F(ShaderFormatsTest, DeclarationsKeepTheirElementsAndMask) {
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 3},
      {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_TANGENT, 0},
      D3DDECL_END(),
  };
  // Three elements set only two bits, and the element count is 4 because the end element is
  // included.
  auto* declaration = new RenderFormatDeclaration_c(elements);
  EXPECT_EQ(declaration->GetUsageMask(), 1u << 5 | 1u << 13) << "TEXCOORD3 and TANGENT0 share a bit";
  EXPECT_EQ(declaration->GetElementCount(), 4);
  EXPECT_EQ(Count(D3D9CALL_CreateVertexDeclaration), 1);
  // The object is given up through Release() and not deleted directly.
  declaration->Release();

  const D3DVERTEXELEMENT9 empty[] = {D3DDECL_END()};
  // A declaration with nothing but its end is allowed: its mask is empty and its count is 1.
  declaration = new RenderFormatDeclaration_c(empty);
  EXPECT_EQ(declaration->GetUsageMask(), 0u);
  EXPECT_EQ(declaration->GetElementCount(), 1);
  declaration->Release();

  // Elements without an end are read no further than Direct3D reads a declaration.
  std::vector<D3DVERTEXELEMENT9> endless;
  // The usages cycle through the 14 values 0 to 13, and the usage index goes up after each cycle,
  // reaching 14 at most. No pair of usage and index occurs twice among the 200 elements, and none
  // of them is an end element.
  for (int i = 0; i < 200; ++i)
    endless.push_back({0, static_cast<WORD>(i * 16), D3DDECLTYPE_FLOAT4, 0, static_cast<BYTE>(i % 14),
                       static_cast<BYTE>(i / 14 % 16)});
  declaration = new RenderFormatDeclaration_c(endless.data());
  // The 64 include the end, so 63 of the given elements are kept. Each of those has stream 0, so
  // the 0xFF in the last place shows that an end was put there.
  EXPECT_EQ(declaration->GetElementCount(), 64);
  EXPECT_EQ(declaration->GetElements()[63].Stream, 0xFF);
  declaration->Release();
}

TEST_F(ShaderFormatsTest, FormatSelectionSkipsWhatIsSet) {
  EXPECT_EQ(RenderGetVertexFormat(), RENDER_FORMAT_NONE);
  // The first call binds the declaration, and the repeated one must not reach the device.
  RenderSetVertexFormat(3);
  RenderSetVertexFormat(3);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 1);
  EXPECT_EQ(RenderGetVertexFormat(), 3);
  EXPECT_EQ(RenderGetCurrentDeclaration(), RenderGetBuiltinFormat(3));
  // Selecting a fixed-function format also sets the vertex shader to null and drops both the
  // remembered index and the declaration. If either stayed, the next RenderSetVertexFormat(3)
  // could be skipped by mistake.
  RenderSetFVF(322);
  EXPECT_EQ(Count(D3D9CALL_SetFVF), 1);
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetVertexShader).back().a, 0u);
  EXPECT_EQ(RenderGetVertexFormat(), RENDER_FORMAT_NONE);
  EXPECT_EQ(RenderGetCurrentDeclaration(), nullptr);
  RenderSetVertexFormat(3);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 2) << "the fixed-function format replaced it";

  // A declaration bound directly makes the format index none: the format is set again.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        D3DDECL_END()};
  auto* own = new RenderFormatDeclaration_c(elements);
  // The two Bind() calls add one device call, from 2 to 3, so binding directly goes through the
  // same check for what is already set.
  own->Bind();
  own->Bind();
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 3);
  EXPECT_EQ(RenderGetVertexFormat(), RENDER_FORMAT_NONE);
  RenderSetVertexFormat(3);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 4);
  own->Release();

  // After a device re-creation the bindings are forgotten.
  RenderForgetShaderBindings();
  // Format 3 was also the last one set, so this call reaches the device only because the bindings
  // were forgotten.
  RenderSetVertexFormat(3);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 5);
}

TEST_F(ShaderFormatsTest, FormatIndicesOutsideTheTableAreRefused) {
  std::vector<std::string> warnings;
  static std::vector<std::string>* s_warnings;
  s_warnings = &warnings;
  g_WarningCallbacks.Add([](const char* text) { s_warnings->push_back(text); });
  // A valid format is set first, so the checks below can show that a refused index neither
  // replaces it nor reaches the device.
  RenderSetVertexFormat(5);
  for (int index : {-1, 11, 17, 1000}) RenderSetVertexFormat(index);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 1);
  EXPECT_EQ(RenderGetVertexFormat(), 5);
  // Each refused index gives one warning in the order of the loop, so the second is about 11,
  // which lies within the table's range but has no format.
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[1], "RenderSetVertexFormat(): there is no vertex format 11.\n");
}

}  // namespace
