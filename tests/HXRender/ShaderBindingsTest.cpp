// ShaderBindingsTest.cpp -- shader objects from token streams, the current-shader caches, the
// built-in shader tables on each shading path and malformed streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rshaders.h"
#include "HXRender/rshaders_builtin.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// A stream: version, one "GLSL" comment with the text, the end token.
std::vector<DWORD> Stream(DWORD version, const std::string& text) {
  // Rounds the text and its terminating zero up to whole tokens: 5 characters need (5 + 1 + 3) / 4
  // = 2. The vector is filled with zeros, which supply the terminator and the padding.
  std::vector<DWORD> body((text.size() + 1 + 3) / 4, 0);
  std::memcpy(body.data(), text.data(), text.size());
  // The length in the comment token counts the tokens after it, so it covers the tag and the body,
  // hence the + 1.
  std::vector<DWORD> tokens{version, D3DSHADER_COMMENT(static_cast<DWORD>(body.size() + 1)),
                            static_cast<DWORD>(MAKEFOURCC('G', 'L', 'S', 'L'))};
  tokens.insert(tokens.end(), body.begin(), body.end());
  tokens.push_back(D3DSIO_END);
  return tokens;
}

class ShaderBindingsTest : public test::RenderNullTest {
 protected:
  // RenderInit on a card of the given shader versions, then a clean recording.
  void Init(DWORD vertexVersion, DWORD pixelVersion) {
    // The versions must be set before RenderInit, because they decide the shading path and with it
    // which built-in shaders are made. The reset comes last so that creation calls made at
    // start-up don't count.
    D3D9NullConfig().caps = D3D9CapsForShaderModel(vertexVersion, pixelVersion);
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    Recording().Reset();
  }
  // The indices of the filled pixel-shader entries.
  static std::vector<int> FilledPixelShaders() {
    std::vector<int> filled;
    for (int i = 0; i < RENDER_BUILTIN_PIXEL_SHADERS; ++i)
      if (RenderGetBuiltinPixelShader(i)) filled.push_back(i);
    return filled;
  }
  // Both ends are included; a first above last gives an empty list.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
  }
};

TEST_F(ShaderBindingsTest, BindingTheCurrentShaderMakesNoDeviceCall) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  // The second bind finds the shader already current and stops before the device, so two binds
  // make one call.
  RenderBindBuiltinVertexShader(4);
  RenderBindBuiltinVertexShader(4);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 1);
  EXPECT_EQ(RenderGetCurrentVertexShader(), RenderGetBuiltinVertexShader(4));
  RenderBindBuiltinVertexShader(7);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 2);
  RenderSetFVF(1028);  // no vertex shader: the next bind reaches the device again
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 3);
  EXPECT_EQ(RenderGetCurrentVertexShader(), nullptr);
  RenderBindBuiltinVertexShader(7);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 4);
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetVertexShader).back().a,
            reinterpret_cast<uint64_t>(RenderGetBuiltinVertexShader(7)->GetShader()));

  RenderBindBuiltinPixelShader(2);
  RenderBindBuiltinPixelShader(2);
  EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 1);
  // Unbinding is a device call as well and leaves null as the current shader, so binding the same
  // shader afterwards counts again.
  RenderResetPixelShader();
  EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 2);
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetPixelShader).back().a, 0u);
  RenderBindBuiltinPixelShader(2);
  EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 3);

  // Forgetting makes no device call; it only empties the caches. Both shaders are still set on the
  // device, yet the next binds must go through: 4 becomes 5 for vertex shaders and 3 becomes 4 for
  // pixel shaders.
  RenderForgetShaderBindings();
  RenderBindBuiltinVertexShader(7);
  RenderBindBuiltinPixelShader(2);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 5);
  EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 4);
}

TEST_F(ShaderBindingsTest, PathDependentPixelShadersFollowTheShadingPath) {
  struct Case_t {
    DWORD vs, ps;
    int path;
    std::vector<int> pathShaders;  // the filled ones among 8, 15-26, 29, 30
  };
  // Entries 8, 15 to 26, 29 and 30: fifteen in all, present in full from path 2 upwards.
  std::vector<int> fromPath2 = {8};
  for (int i : Range(15, 26)) fromPath2.push_back(i);
  fromPath2.push_back(29);
  fromPath2.push_back(30);
  // Path 1 adds only entry 8 to the common set, and paths 2 and 4 fill the same entries.
  const Case_t cases[] = {
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 0, {}},
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 1, {8}},
      {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 2, fromPath2},
      {D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4, fromPath2},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE("path " + std::to_string(c.path));
    Init(c.vs, c.ps);
    ASSERT_EQ(RenderGetShadingPath(), c.path);
    // Entries 1 to 7, 9 to 14, 27 and 28 are made on every path tested here.
    std::vector<int> expected = Range(1, 7);
    for (int i : Range(9, 14)) expected.push_back(i);
    expected.push_back(27);
    expected.push_back(28);
    expected.insert(expected.end(), c.pathShaders.begin(), c.pathShaders.end());
    // FilledPixelShaders collects in ascending order, while the expected list was put together in
    // pieces.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilledPixelShaders(), expected);
    for (int i = 1; i < RENDER_BUILTIN_VERTEX_SHADERS; ++i)
      EXPECT_NE(RenderGetBuiltinVertexShader(i), nullptr) << i;
    EXPECT_EQ(RenderGetBuiltinVertexShader(0), nullptr);
    // Binding an empty entry does nothing.
    RenderBindBuiltinPixelShader(15);
    // Entry 0 stays empty on every path, and -3 and 31 as well as vertex entry 29 lie outside the
    // tables. All of them must be ignored rather than used as an index.
    RenderBindBuiltinPixelShader(0);
    RenderBindBuiltinPixelShader(31);
    RenderBindBuiltinPixelShader(-3);
    RenderBindBuiltinVertexShader(29);
    // From path 2 on entry 15 is filled, so the first bind above does reach the device and the
    // count is not zero.
    if (c.path < 2) {
      EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 0);
    }
    EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 0);
    // The next row needs a renderer started with its own capabilities.
    RenderShutdown();
  }
}

TEST_F(ShaderBindingsTest, VideoModeSetMakesThePathShadersAgain) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  ASSERT_EQ(RenderGetShadingPath(), 4);
  RenderPixelShader_c* texture = RenderGetBuiltinPixelShader(4);
  // The kinds' variant tables are built again for each path: count the other objects.
  const int objects = RenderGetObjectCount() - test::VariantShaderObjects();
  // The next device is asked for a lower path.
  RenderVideoMode_t mode = *RenderGetVideoMode();
  // The setting is read when the mode is set, so setting the unchanged mode again is enough to
  // move to another path.
  std::strcpy(g_EngineSettings.m_szRPath, "ps14");
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  EXPECT_EQ(RenderGetShadingPath(), 1);
  EXPECT_EQ(RenderGetBuiltinPixelShader(4), texture) << "the shaders of every path stay";
  ASSERT_NE(RenderGetBuiltinPixelShader(8), nullptr);
  // A sample of the entries that need path 2, including both ends of the range 15 to 26.
  for (int i : {15, 20, 26, 29, 30}) EXPECT_EQ(RenderGetBuiltinPixelShader(i), nullptr) << i;
  // Twelve entries from 15 to 26 plus 29 and 30 make the 14 objects that go; entry 8 stays on path
  // 1.
  EXPECT_EQ(RenderGetObjectCount() - test::VariantShaderObjects(), objects - 14);

  std::strcpy(g_EngineSettings.m_szRPath, "ps20");
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  EXPECT_EQ(RenderGetShadingPath(), 2);
  // Path 2 fills the same entries as path 4, so the count returns exactly to where it began. A
  // higher count would mean that old shaders were left behind.
  EXPECT_EQ(RenderGetObjectCount() - test::VariantShaderObjects(), objects);
  for (int i : {8, 15, 20, 26, 29, 30}) EXPECT_NE(RenderGetBuiltinPixelShader(i), nullptr) << i;
}

TEST_F(ShaderBindingsTest, ShutdownEmptiesTheBuiltinTables) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  // Something is bound first, so that the shutdown has current shaders and a current format to
  // clear as well as the tables.
  RenderBindBuiltinVertexShader(1);
  RenderBindBuiltinPixelShader(1);
  RenderSetVertexFormat(12);
  RenderShutdown();
  // Zero objects shows that the shutdown released everything it had made, including the variant
  // tables.
  EXPECT_EQ(RenderGetObjectCount(), 0);
  for (int i = 0; i < RENDER_BUILTIN_VERTEX_SHADERS; ++i) EXPECT_EQ(RenderGetBuiltinVertexShader(i), nullptr);
  for (int i = 0; i < RENDER_BUILTIN_PIXEL_SHADERS; ++i) EXPECT_EQ(RenderGetBuiltinPixelShader(i), nullptr);
  for (int i = 0; i < RENDER_BUILTIN_FORMATS; ++i) EXPECT_EQ(RenderGetBuiltinFormat(i), nullptr);
  EXPECT_EQ(RenderGetCurrentVertexShader(), nullptr);
  EXPECT_EQ(RenderGetCurrentPixelShader(), nullptr);
  EXPECT_EQ(RenderGetCurrentDeclaration(), nullptr);
  EXPECT_EQ(RenderGetVertexFormat(), RENDER_FORMAT_NONE);
  RenderBindBuiltinVertexShader(1);  // no device and empty tables: nothing happens
  RenderBindBuiltinPixelShader(1);
}

TEST_F(ShaderBindingsTest, TokensAreKeptOrCopiedUpToTheEndToken) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  // A comment whose text holds the end token's value: the walk steps over comment bodies.
  std::vector<DWORD> tokens = Stream(D3DVS_VERSION(1, 1), "void main() { oPos = c[0]; }");
  // Inserted just before the real end token. Both body tokens have the end token's value, so a
  // walk that looked at each token in turn would stop two tokens early.
  tokens.insert(tokens.end() - 1, {D3DSHADER_COMMENT(2), 0x0000FFFFu, 0x0000FFFFu});
  // Counts the end token but not the stray token added next.
  const size_t length = tokens.size();
  tokens.push_back(0x12345678u);  // after the end token: not part of the stream

  // Without copying, the shader points into the caller's memory, which must then stay valid for as
  // long as the shader may be created again.
  RenderVertexShader_c* kept = RenderCreateVertexShader(tokens.data(), false, 0, "kept");
  EXPECT_EQ(kept->GetTokens(), tokens.data());
  EXPECT_FALSE(kept->OwnsTokens());
  EXPECT_EQ(kept->GetTokenCount(), length);
  // The limit passed here is one more than the stream's length; the count must still come from the
  // end token and not from the limit.
  RenderVertexShader_c* copied = RenderCreateVertexShader(tokens.data(), true, 0, "copied", tokens.size());
  EXPECT_NE(copied->GetTokens(), tokens.data());
  EXPECT_TRUE(copied->OwnsTokens());
  ASSERT_EQ(copied->GetTokenCount(), length);
  EXPECT_EQ(std::memcmp(copied->GetTokens(), tokens.data(), length * 4), 0);
  EXPECT_EQ(Count(D3D9CALL_CreateVertexShader), 2);
  ASSERT_NE(copied->GetShader(), nullptr);

  // The copy survives the caller's buffer, also across a device re-creation.
  std::fill(tokens.begin(), tokens.end(), 0u);
  tokens.clear();
  tokens.shrink_to_fit();
  // This shader's tokens went away with the buffer. It has to be released before the device is
  // made again, which would read them.
  kept->Release();
  RenderRecreateDevice();
  ASSERT_NE(copied->GetShader(), nullptr);
  copied->Bind();
  EXPECT_EQ(RenderGetCurrentVertexShader(), copied);
  // Releases the shader while it is bound, so the current-shader cache must not be left pointing
  // at a destroyed object.
  copied->Release();
  EXPECT_EQ(RenderGetCurrentVertexShader(), nullptr) << "a destroyed shader is no longer current";
}

TEST_F(ShaderBindingsTest, DeviceLossReleasesAndRestoresShadersAndDeclarations) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  RenderBindBuiltinVertexShader(1);
  RenderSetVertexFormat(14);
  // Only compared later: the recreated device has to hand out a new shader object.
  IDirect3DVertexShader9* before = RenderGetBuiltinVertexShader(1)->GetShader();
  const int creations = Count(D3D9CALL_CreateVertexShader);
  RenderRecreateDevice();
  // 28 is the number of built-in vertex shaders, entries 1 to 28. The variant tables' shaders are
  // added because they are restored in the same step.
  EXPECT_EQ(Count(D3D9CALL_CreateVertexShader), creations + 28 + test::VariantShaderObjects(0))
      << "the built-in shaders and those of the kinds' variant tables";
  EXPECT_NE(RenderGetBuiltinVertexShader(1)->GetShader(), nullptr);
  EXPECT_NE(RenderGetBuiltinVertexShader(1)->GetShader(), before);
  EXPECT_NE(RenderGetBuiltinFormat(14)->GetDeclaration(), nullptr);
  // Bindings were forgotten: the same binds reach the new device.
  Recording().Reset();
  // These are the same bindings as before the loss. If the caches still held them, the counts
  // would be 0 and the new device would draw without them.
  RenderBindBuiltinVertexShader(1);
  RenderSetVertexFormat(14);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 1);
  EXPECT_EQ(Count(D3D9CALL_SetVertexDeclaration), 1);
}

using ShaderStreamDeathTest = ShaderBindingsTest;

TEST_F(ShaderStreamDeathTest, MalformedStreamsAreFatal) {
  Init(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  // The expression accepts any source line number, so the test doesn't depend on where in the file
  // the check stands.
  const char* fatal = "rshaders\\([0-9]+\\): DirectX call failed: D3DERR_INVALIDCALL";
  std::vector<DWORD> good = Stream(D3DPS_VERSION(2, 0), "void main() { oC0 = c[0]; }");

  // The end token is cut off, so only the length passed in stops the walk.
  std::vector<DWORD> noEnd(good.begin(), good.end() - 1);
  EXPECT_EXIT(RenderCreatePixelShader(noEnd.data(), false, 0, "noEnd", static_cast<uint32_t>(noEnd.size())),
              testing::ExitedWithCode(1), fatal);
  std::vector<DWORD> longComment = good;
  // The comment claims as many tokens as the whole stream has, though only that number minus two
  // follow it, so stepping over it would leave the buffer.
  longComment[1] = D3DSHADER_COMMENT(static_cast<DWORD>(good.size()));
  EXPECT_EXIT(
      RenderCreatePixelShader(longComment.data(), true, 0, "long", static_cast<uint32_t>(longComment.size())),
      testing::ExitedWithCode(1), fatal);
  std::vector<DWORD> unknownVersion = good;
  // The rest of the stream is left whole, so the version alone must cause the failure.
  unknownVersion[0] = D3DPS_VERSION(1, 7);
  EXPECT_EXIT(RenderCreatePixelShader(unknownVersion.data(), false, 0, "version",
                                      static_cast<uint32_t>(unknownVersion.size())),
              testing::ExitedWithCode(1), fatal);
  // A well-formed vertex stream, given to the pixel shader call. It has its end token, so no
  // length is needed.
  std::vector<DWORD> vertexAsPixel = Stream(D3DVS_VERSION(1, 1), "void main() {}");
  EXPECT_EXIT(RenderCreatePixelShader(vertexAsPixel.data(), false, 0, "vs", 0), testing::ExitedWithCode(1),
              fatal);
  // Without a length the walk stops at its bound, within this buffer.
  std::vector<DWORD> endless(1u << 20, 0u);
  // A version followed by more than a million zero tokens, none of them an end token. The walk's
  // own bound must be reached before the buffer runs out.
  endless[0] = D3DVS_VERSION(1, 1);
  EXPECT_EXIT(RenderCreateVertexShader(endless.data(), true, 0, "endless"), testing::ExitedWithCode(1),
              fatal);
  // The streams are fine once whole.
  RenderPixelShader_c* shader =
      RenderCreatePixelShader(good.data(), false, 0, "good", static_cast<uint32_t>(good.size()));
  // Shows that the failures above came from the damage done to each copy and not from the stream
  // they were made from.
  EXPECT_NE(shader->GetShader(), nullptr);
  shader->Release();
}

}  // namespace
