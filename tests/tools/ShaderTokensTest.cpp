// ShaderTokensTest.cpp -- the shader-token tool: sources with includes and defines, the models'
// limits, the stream's frame and the generated files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d9/D3D9ShaderFrame.h"
#include "tests/TestSupport.h"
#include "tools/shadertokens/ShaderTokens.h"

namespace {

std::string Scratch(const std::string& name) { return test::ScratchDir() + "/shadertokens/" + name; }

TEST(ShaderTokens, StreamIsVersionOneTaggedCommentAndEnd) {
  const ShaderModel_t* model = ShaderModelFind("ps_1_4");
  ASSERT_NE(model, nullptr);
  const std::string source = "void main() { oC0 = c[1]; }\n";  // 28 bytes: 8 dwords with the NUL
  std::vector<uint32_t> tokens = ShaderTokensBuild(*model, source);
  // The stream is the version, the comment's header, the tag, eight dwords of text and the end
  // token: 12 dwords. The 28 bytes of source and the NUL make 29, which are padded to 32.
  ASSERT_EQ(tokens.size(), 1u + 1u + 1u + 8u + 1u);
  EXPECT_EQ(tokens[0], 0xFFFF0104u);
  // The low half, 0xFFFE, marks a comment, and the high half is its length in dwords without the
  // header: one for the tag and eight for the text.
  EXPECT_EQ(tokens[1], 0x0009FFFEu) << "the tag and eight dwords of text";
  EXPECT_EQ(tokens[2], static_cast<uint32_t>(MAKEFOURCC('G', 'L', 'S', 'L')));
  EXPECT_EQ(tokens.back(), 0x0000FFFFu);
  D3D9ShaderFrame_t frame;
  // The frame check takes the stream apart again and must return the source without the NUL and
  // the padding. Its third argument asks for a pixel shader.
  ASSERT_TRUE(D3D9CheckShaderFrame(tokens.data(), static_cast<UINT>(tokens.size()), true, &frame));
  EXPECT_EQ(frame.source, source);
  EXPECT_EQ(frame.uTokenCount, tokens.size());
  EXPECT_FALSE(D3D9CheckShaderFrame(tokens.data(), static_cast<UINT>(tokens.size()), false, nullptr))
      << "a pixel version is no vertex shader";

  for (const char* name : {"vs_1_1", "vs_2_0", "ps_1_1", "ps_1_4", "ps_2_0"})
    EXPECT_NE(ShaderModelFind(name), nullptr);
  // Names are matched exactly, letter case included, and a model outside the tool's table gives
  // null.
  for (const char* name : {"vs_3_0", "ps_1_0", "PS_2_0", ""})
    EXPECT_EQ(ShaderModelFind(name), nullptr) << name;
  // A comment's length field has 15 bits, so it holds at most 0x7FFF dwords. This text fills them
  // all and leaves no room for the tag and the NUL, so the result is an empty stream.
  EXPECT_TRUE(ShaderTokensBuild(*model, std::string(0x7FFF * 4, 'x')).empty()) << "longer than one comment";
}

TEST(ShaderTokens, ModelLimitsRefuseWhatTheModelCannotDo) {
  struct Case_t {
    const char* model;
    const char* source;
    const char* error;  // empty: accepted
  };
  const Case_t cases[] = {
      {"ps_1_1",
       "layout(binding = 3) uniform sampler2D s3;\nvoid main() { oC0 = texture(s3, oT3.xy) * c[7]; }", ""},
      {"ps_1_1", "layout(binding = 4) uniform sampler2D s4;", "line 1: the sampler s4 lies past s3 (ps_1_1)"},
      {"ps_1_4", "layout(binding = 5) uniform sampler2D s5;\nvoid main() { oC0 = texture(s5, oT5.xy); }", ""},
      {"ps_1_4", "void main() {\n  oC0 = oT6;\n}",
       "line 2: the texture coordinate oT6 lies past oT5 (ps_1_4)"},
      {"ps_2_0", "layout(binding = 15) uniform samplerCube s15;\nvoid main() { oC0 = oT7 * c[31]; }", ""},
      {"ps_2_0", "void main() { oC0 = c[32]; }", "line 1: the register c32 lies past c31 (ps_2_0)"},
      {"ps_1_1", "void main() { oC0 = c[ 8 ]; }", "line 1: the register c8 lies past c7 (ps_1_1)"},
      {"ps_2_0", "layout(binding = 2) uniform sampler2D s3;",
       "line 1: the sampler s3 is not bound to stage 3 (ps_2_0)"},
      {"ps_2_0", "uniform sampler2D s1;", "line 1: the sampler s1 is not bound to stage 1 (ps_2_0)"},
      {"ps_2_0", "layout(binding = 0) uniform sampler2D tex;",
       "line 1: the sampler \"tex\" is not named s0 .. s15 (ps_2_0)"},
      {"ps_2_0", "layout(binding = 0) uniform sampler2DShadow s0;\nfloat f(sampler2D s) { return 0.0; }", ""},
      {"vs_1_1", "layout(binding = 0) uniform sampler2D s0;",
       "line 1: a vertex shader of this model has no samplers (vs_1_1)"},
      {"vs_1_1", "void main() { oPos = c[95] + c[int(oPos.x)]; oT7 = c[0]; }", ""},
      {"vs_1_1", "void main() { oPos = c[96]; }", "line 1: the register c96 lies past c95 (vs_1_1)"},
      {"vs_2_0", "void main() { oPos = c[255]; }", ""},
      {"vs_2_0", "// c[300] in a comment\n/* c[400]\n*/ void main() { oPos = c[256]; }",
       "line 3: the register c256 lies past c255 (vs_2_0)"},
      // What the conditionals leave out is not checked; what they keep is.
      {"ps_1_1", "#ifdef EXTRA\nvoid main() { oC0 = c[9]; }\n#else\nvoid main() { oC0 = c[0]; }\n#endif", ""},
      {"ps_1_1", "#define EXTRA\n#ifndef EXTRA\nvoid f() { oC0 = c[9]; }\n#endif", ""},
      {"ps_1_1", "#define EXTRA 1\n#ifdef EXTRA\nvoid f() { oC0 = c[9]; }\n#endif",
       "line 3: the register c9 lies past c7 (ps_1_1)"},
      {"ps_1_1",
       "#if defined(EXTRA)\nvoid f() { oC0 = c[9]; }\n#elif 0\nvoid g() { oC0 = c[10]; }\n#else\nvoid h() { "
       "oC0 = c[11]; }\n#endif",
       "line 6: the register c11 lies past c7 (ps_1_1)"},
  };
  for (const Case_t& c : cases) {
    std::string error;
    // The model found is used without a null check, so every case has to name one that
    // ShaderModelFind knows.
    bool ok = ShaderSourceCheck(*ShaderModelFind(c.model), c.source, &error);
    // An empty error text in the table means the source must pass. The message is compared only
    // for sources that are refused.
    EXPECT_EQ(ok, *c.error == '\0') << c.model << ": " << c.source << "\n" << error;
    if (!ok) {
      EXPECT_EQ(error, c.error) << c.source;
    }
  }
}

TEST(ShaderTokens, SourcesTakeIncludesAndDefines) {
  ASSERT_TRUE(test::WriteFile(Scratch("src/inc/common.glsl"), "float Half(float x) { return x * HALF; }\n"));
  ASSERT_TRUE(test::WriteFile(
      Scratch("src/main.frag"),
      "#version 450 core\n#include \"inc/common.glsl\"\r\nvoid main() { oC0 = vec4(Half(1.0)); }\n"));
  std::string source, error;
  std::vector<std::string> files;
  ASSERT_TRUE(ShaderSourceLoad(Scratch("src/main.frag"), {"HALF=0.5", "FAST"}, &source, &files, &error))
      << error;
  // GLSL wants #version ahead of everything but comments and blanks, so the defines go right after
  // it. "HALF=0.5" becomes a define with a value and "FAST" one without. The include line, with
  // its CR LF ending, is replaced by the text of the file.
  EXPECT_EQ(source,
            "#version 450 core\n#define HALF 0.5\n#define FAST\nfloat Half(float x) { return x * HALF; }\n"
            "void main() { oC0 = vec4(Half(1.0)); }\n");
  // The main source comes first and its include after it. The include's path is taken from the
  // folder of the file that includes it.
  EXPECT_EQ(files, (std::vector<std::string>{Scratch("src/main.frag"), Scratch("src/inc/common.glsl")}));

  ASSERT_TRUE(test::WriteFile(Scratch("src/plain.vert"), "void main() {}\n"));
  ASSERT_TRUE(ShaderSourceLoad(Scratch("src/plain.vert"), {"A=1"}, &source, &files, &error));
  EXPECT_EQ(source, "#define A 1\nvoid main() {}\n") << "no #version line: the defines come first";

  ASSERT_TRUE(test::WriteFile(Scratch("src/loop.glsl"), "#include \"loop.glsl\"\n"));
  // A file that includes itself must end in an error, not in endless reading.
  EXPECT_FALSE(ShaderSourceLoad(Scratch("src/loop.glsl"), {}, &source, &files, &error));
  EXPECT_EQ(error, Scratch("src/loop.glsl") + ": includes itself");
  ASSERT_TRUE(test::WriteFile(Scratch("src/missing.glsl"), "#include \"nowhere.glsl\"\n"));
  EXPECT_FALSE(ShaderSourceLoad(Scratch("src/missing.glsl"), {}, &source, &files, &error));
  // The error names the path as it was resolved, not the text inside the quotes.
  EXPECT_EQ(error, Scratch("src/nowhere.glsl") + ": cannot be read");
  // A define needs a valid identifier, and "1X" starts with a digit.
  EXPECT_FALSE(ShaderSourceLoad(Scratch("src/plain.vert"), {"1X=2"}, &source, &files, &error));
}

TEST(ShaderTokens, ListsNameModelLabelAndSource) {
  ASSERT_TRUE(test::WriteFile(Scratch("list/ok.lst"),
                              "# comment\n\nvs_1_1 g_vsA a.vert\nps_2_0  g_psB  sub/b.frag  X=1 Y\n"));
  std::vector<ShaderListEntry_t> entries;
  std::string error;
  ASSERT_TRUE(ShaderListRead(Scratch("list/ok.lst"), &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].model, "vs_1_1");
  EXPECT_EQ(entries[0].label, "g_vsA");
  EXPECT_EQ(entries[0].path, Scratch("list/a.vert"));
  EXPECT_EQ(entries[0].iLine, 3);
  // Source paths are taken from the folder of the list, and several blanks between two fields
  // count as one separator.
  EXPECT_EQ(entries[1].path, Scratch("list/sub/b.frag"));
  EXPECT_EQ(entries[1].defines, (std::vector<std::string>{"X=1", "Y"}));

  const std::pair<const char*, const char*> bad[] = {
      {"vs_1_1 g_vsA\n", "a shader needs a model, a label and a source"},
      {"vs_3_0 g_vsA a.vert\n", "unknown shader model \"vs_3_0\""},
      {"vs_1_1 1st a.vert\n", "the label \"1st\" is not a C identifier"},
      {"vs_1_1 g-vs a.vert\n", "the label \"g-vs\" is not a C identifier"},
      {"vs_1_1 g_vsA a.vert\nps_1_1 g_vsA b.frag\n", "the label \"g_vsA\" is listed twice"},
  };
  for (const auto& [text, message] : bad) {
    ASSERT_TRUE(test::WriteFile(Scratch("list/bad.lst"), text));
    entries.clear();
    EXPECT_FALSE(ShaderListRead(Scratch("list/bad.lst"), &entries, &error)) << text;
    // The error may hold more than the message, so the message is only searched for within it.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// This runs the built program itself. Its arguments are the list, the output folder, the base name
// of the generated files, the header's name as the generated source includes it, and the
// dependency file. So "set" yields set.h and set.cpp, while "gen/set.h" appears only in the
// #include line.
TEST(ShaderTokens, ToolWritesArraysLengthsAndDependencies) {
  const std::string tool = std::string(MORQUIST_BINARY_DIR) + "/tools/shadertokens/make_shader_tokens";
  ASSERT_TRUE(test::WriteFile(Scratch("tool/shared.glsl"), "vec4 Scale(vec4 v) { return v * c[0].x; }\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/a.vert"),
                              "#include \"shared.glsl\"\nin vec4 v_POSITION0;\n"
                              "void main() { oPos = Scale(v_POSITION0); }\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/b.frag"), "void main() { oC0 = vec4(VALUE); }\n"));
  ASSERT_TRUE(
      test::WriteFile(Scratch("tool/set.lst"), "vs_1_1 g_vsA a.vert\nps_1_1 g_psB b.frag VALUE=0.25\n"));
  std::string output;
  ASSERT_EQ(test::RunProcess(
                {tool, Scratch("tool/set.lst"), Scratch("tool"), "set", "gen/set.h", Scratch("tool/set.d")},
                60, &output),
            0)
      << output;
  const std::string header = test::ReadFile(Scratch("tool/set.h"));
  EXPECT_NE(header.find("extern const uint32_t g_vsA[];\nextern const uint32_t g_vsALength;\n"),
            std::string::npos);
  EXPECT_NE(header.find("extern const uint32_t g_psB[];\nextern const uint32_t g_psBLength;\n"),
            std::string::npos);
  const std::string source = test::ReadFile(Scratch("tool/set.cpp"));
  EXPECT_NE(source.find("#include \"gen/set.h\""), std::string::npos);
  // The first dword is pixel version 1.1. The comment's length is 15 dwords, the tag and 14 of
  // text, and 0x4C534C47 is "GLSL" with its first letter in the lowest byte.
  EXPECT_NE(source.find("const uint32_t g_psB[] = {\n    0xFFFF0101u, 0x000FFFFEu, 0x4C534C47u,"),
            std::string::npos)
      << source;
  // "#define VALUE 0.25\n" and the body: 19 + 35 bytes and the NUL are 14 dwords, 4 more for the frame.
  EXPECT_NE(source.find("const uint32_t g_psBLength = 18;"), std::string::npos) << source;
  const std::string deps = test::ReadFile(Scratch("tool/set.d"));
  // The file is a make rule: the generated source is the target at the very start. The list, both
  // shaders and the included shared.glsl follow, so that a change to an include also triggers a
  // new run.
  EXPECT_EQ(deps.find(Scratch("tool/set.cpp") + ":"), 0u) << deps;
  for (const char* file : {"set.lst", "a.vert", "shared.glsl", "b.frag"})
    EXPECT_NE(deps.find(Scratch(std::string("tool/") + file)), std::string::npos) << file;

  ASSERT_TRUE(test::WriteFile(Scratch("tool/c.frag"), "void main() { oC0 = c[8]; }\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/bad.lst"), "ps_1_1 g_psC c.frag\n"));
  // A source that breaks its model's limits makes the tool exit with 1. The message puts the
  // file's name in front of the text ShaderSourceCheck gives, so the line can be found.
  EXPECT_EQ(test::RunProcess({tool, Scratch("tool/bad.lst"), Scratch("tool"), "bad", "bad.h"}, 60, &output),
            1);
  EXPECT_NE(output.find("c.frag: line 1: the register c8 lies past c7 (ps_1_1)"), std::string::npos)
      << output;
}

}  // namespace
