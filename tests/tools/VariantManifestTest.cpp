// VariantManifestTest.cpp -- the variant manifests of the material kinds: statements, the steps they
// expand to, the checks on a builder's stores, conditionals resolved at build time and the tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tools/shadertokens/ShaderTokens.h"
#include "tools/shadertokens/VariantManifest.h"

namespace {

// Gives a path below the shared scratch directory. The sub-folders "m" and "tool" keep manifests
// that are only read apart from those handed to the tool.
std::string Scratch(const std::string& name) { return test::ScratchDir() + "/variants/" + name; }

// Each table gives its entry count, its entries per path and its fields as name=key bit:width. The
// vertex table has 80 / 16 = 5 paths, and its fields take 2 + 1 + 1 bits, which is exactly the 16
// entries of a path. The pixel table also has 5 paths, of 2 entries each. The expected indices in
// the tests below follow from these numbers.
const char* const kHead =
    "kind 7 sample Sample\n"
    "table vertex 80 path 16 d=0:2 p=10:1 s=11:1\n"
    "table pixel 10 path 2 s=11:1\n";

// Writes the head and the body as one manifest and reads it back. It also returns false when the
// write fails, and then leaves the error text alone, so a test that expects a refusal has to check
// the message as well as the result.
bool Read(const std::string& body, VariantManifest_t* manifest, std::string* error) {
  const std::string path = Scratch("m/sample.manifest");
  if (!test::WriteFile(path, std::string(kHead) + body)) return false;
  return VariantManifestRead(path, manifest, error);
}

TEST(VariantManifest, StatementsExpandToStepsInBuildOrder) {
  // Within a statement the variable written last runs fastest, so "copy d=2 p=0-1 s=0-1" visits s
  // = 0 and 1 for p = 0 before it goes on to p = 1. A "for" wraps its statements in an outer loop,
  // and each "also" adds a copy right after the program it belongs to.
  const std::string body =
      "region vertex 0 always\n"
      "  model vs_1_1\n"
      "  source a.vert\n"
      "  label g_vs_default_c{d}_{p}_{s}\n"
      "  defines D={d} S={s} P={path}\n"
      "  for d 0-1\n"
      "    new p=0 s=0-1 also p=1   # skinned-like: the packed entry shares\n"
      "  end\n"
      "  copy d=2 p=0-1 s=0-1 from d=1\n"
      "end\n"
      "region vertex 1,2 active\n"
      "  model vs_1_1\n"
      "  source a.vert\n"
      "  label g_vs_ps20_c{d}_{s}\n"
      "  for d 0\n"
      "    copy s=0 p=0-1 from path=0\n"
      "    new s=1 p=0 also p=1\n"
      "  end\n"
      "end\n"
      "region pixel 0 always\n"
      "  model ps_1_1\n"
      "  source a.frag\n"
      "  name g_ps_default\n"
      "  new s=0 also s=1 also path=1 s=0\n"
      "end\n";
  VariantManifest_t m;
  std::string error;
  ASSERT_TRUE(Read(body, &m, &error)) << error;
  EXPECT_EQ(m.iKind, 7);
  EXPECT_EQ(m.name, "sample");
  EXPECT_EQ(m.className, "Sample");
  ASSERT_EQ(m.tables[VARIANT_VERTEX].fields.size(), 3u);
  EXPECT_EQ(m.tables[VARIANT_VERTEX].fields[1].iKeyBit, 10);
  EXPECT_EQ(m.tables[VARIANT_VERTEX].fields[0].iWidth, 2);

  // Region 0: d 0-1 x s 0-1 programs, each stored again at p = 1; then d = 2 copies d = 1.
  ASSERT_EQ(m.programs[VARIANT_VERTEX].size(), 4u + 1u);
  // Program 1 is made at d = 0, s = 1. The p in its label is 0 because the name is formed from the
  // values of the "new" itself, not from those of the "also" that stores it again.
  EXPECT_EQ(m.programs[VARIANT_VERTEX][1].array, "g_vs_default_c0_0_1");
  EXPECT_EQ(m.programs[VARIANT_VERTEX][1].label, "g_vs_default_c0_0_1");
  EXPECT_EQ(m.programs[VARIANT_VERTEX][1].defines, (std::vector<std::string>{"D=0", "S=1", "P=0"}));
  // The source is looked up beside the manifest, not in the working directory.
  EXPECT_EQ(m.programs[VARIANT_VERTEX][1].path, Scratch("m/a.vert"));
  const std::vector<VariantStep_t>& vs = m.steps[VARIANT_VERTEX];
  ASSERT_GE(vs.size(), 12u);
  // index = d + 4 p + 8 s within the region of 16.
  const int expected[][3] = {{0, 0, -1}, {4, -1, 0},  {8, 1, -1}, {12, -1, 8}, {1, 2, -1}, {5, -1, 1},
                             {9, 3, -1}, {13, -1, 9}, {2, -1, 1}, {10, -1, 9}, {6, -1, 5}, {14, -1, 13}};
  // A step either makes a program or copies an entry, and the unused one of iProgram and iSource
  // is -1. A copy's source has to be filled by an earlier step: entry 14 (d = 2, p = 1, s = 1)
  // copies entry 13, which the eighth step filled from entry 9.
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(vs[i].iEntry, expected[i][0]) << i;
    EXPECT_EQ(vs[i].iProgram, expected[i][1]) << i;
    EXPECT_EQ(vs[i].iSource, expected[i][2]) << i;
  }
  // The active region once per path, with the same program: one program made for paths 1 and 2.
  ASSERT_EQ(m.regions.size(), 4u);
  EXPECT_EQ(m.regions[1].iPath, 1);
  EXPECT_EQ(m.regions[2].iPath, 2);
  EXPECT_FALSE(m.regions[1].bAlways);
  EXPECT_EQ(m.regions[1].iStepCount, 4);
  // The region's first two steps are the copies for p = 0 and 1, so the step at offset 2 is its
  // "new" with s = 1. That gives entry 16 + 8 = 24 on path 1 and 32 + 8 = 40 on path 2.
  const VariantStep_t& path1 = vs[m.regions[1].iFirstStep + 2];
  const VariantStep_t& path2 = vs[m.regions[2].iFirstStep + 2];
  EXPECT_EQ(path1.iEntry, 16 + 8);
  EXPECT_EQ(path2.iEntry, 32 + 8);
  EXPECT_EQ(path1.iProgram, 4);
  EXPECT_EQ(path2.iProgram, 4);
  EXPECT_EQ(vs[m.regions[2].iFirstStep].iSource, 0) << "the unshadowed entry copies path 0";

  // A pixel program stored on another path by a region built always.
  const std::vector<VariantStep_t>& ps = m.steps[VARIANT_PIXEL];
  ASSERT_EQ(ps.size(), 3u);
  // The entries are path * 2 + s: "also s=1" lands on entry 1, and "also path=1 s=0" on entry 2,
  // the first one of path 1. Both belong to the region of path 0.
  EXPECT_EQ(ps[1].iEntry, 1);
  EXPECT_EQ(ps[2].iEntry, 2);
  EXPECT_EQ(ps[2].iSource, 0);
  EXPECT_TRUE(m.programs[VARIANT_PIXEL][0].label.empty());

  // The arguments after the table are the path, the pass and one value per field in table order.
  // The result is 48 + 2 + 4 + 8 = 62, and -1 stands for any value out of range.
  EXPECT_EQ(VariantEntryIndex(m.tables[VARIANT_VERTEX], 3, 0, {2, 1, 1}), 3 * 16 + 2 + 4 + 8);
  EXPECT_EQ(VariantEntryIndex(m.tables[VARIANT_VERTEX], 0, 0, {4, 0, 0}), -1) << "d has two bits";
  // Paths run from 0 to 4, since 80 entries hold five blocks of 16.
  EXPECT_EQ(VariantEntryIndex(m.tables[VARIANT_VERTEX], 5, 0, {0, 0, 0}), -1);
  EXPECT_EQ(VariantEntryIndex(m.tables[VARIANT_VERTEX], 0, 1, {0, 0, 0}), -1) << "no pass term";
}

TEST(VariantManifest, BuilderMistakesAreRefused) {
  // A pixel region that fills both entries of path 0, with the programs g_ps0 and g_ps1.
  const std::string pixel =
      "region pixel 0 always\n model ps_1_1\n source a.frag\n name g_ps{s}\n new s=0-1\nend\n";
  // Left open on purpose: each case adds its own statements and the closing "end", except the one
  // that tests for the missing "end".
  const std::string vertexHead =
      "region vertex 0 always\n model vs_1_1\n source a.vert\n label g_vs_{d}_{p}_{s}\n";
  // Each case pairs a body with a part of the message it must give. The second fills an entry
  // twice through a copy, because a second "new" would already be refused for its name, as in the
  // first case. One region listed for several paths may share a program, but two regions that form
  // the same name, such as g_vs0, are refused. In "d=0-9" the range itself is well formed but
  // exceeds the 3 that two bits can hold, while "d=3-1" runs backwards and is a bad value.
  const std::pair<std::string, const char*> cases[] = {
      {vertexHead + " new d=0 p=0 s=0\n new d=0 p=0 s=0\nend\n",
       "the program name \"g_vs_0_0_0\" is used twice"},
      {vertexHead + " new d=0 p=0 s=0\n copy d=0 p=0 s=0 from d=0\nend\n" + pixel,
       "on path 0 the vertex entry 0 is filled twice"},
      {vertexHead + " copy d=0 p=0 s=0 from d=1\nend\n" + pixel,
       "on path 0 the vertex entry 0 copies the empty entry 1"},
      {vertexHead + " new d=0 p=0\nend\n", "the field \"s\" has no value here"},
      {vertexHead + " new d=0 p=0 x=1\nend\n", "\"x\" is no variable of the table"},
      {vertexHead + " new d=0-9 p=0 s=0\nend\n", "the values do not fit the table"},
      {vertexHead + " new d=3-1 p=0 s=0\nend\n", "bad value in \"d=3-1\""},
      {vertexHead + " new d=0 p=0 s=0\n", "no \"end\" for this block"},
      {"region vertex 1 active\n model vs_1_1\n source a.vert\n label g_vs\n new d=0 p=0 s=0 also "
       "path=2\nend\n",
       "a region built only when active stores on its own path only"},
      {"region vertex 0 always\n model ps_1_1\n source a.vert\n label g_vs\n new d=0 p=0 s=0\nend\n",
       "the model ps_1_1 does not fit the table"},
      {"region vertex 0 always\n model vs_1_1\n source a.vert\n label g_vs{d}\n new d=0 p=0 s=0\nend\n"
       "region vertex 1 active\n model vs_1_1\n source a.vert\n label g_vs{d}\n new d=0 p=0 s=0\nend\n",
       "the program name \"g_vs0\" is used twice"},
      {"region pixel 0 always\n model ps_1_1\n source a.frag\n label g_ps\nend\n",
       "pixel shaders have no label"},
      {"region vertex 0 always\n source a.vert\n label g_vs\n new d=0 p=0 s=0\nend\n",
       "a new program needs a model and a source"},
      {"region vertex 0 always\n model vs_1_1\n source a.vert\n label g-vs\n new d=0 p=0 s=0\nend\n",
       "\"g-vs\" is no C identifier"},
      {"region vertex 7 always\nend\n", "there is no path 7"},
      {"region vertex 0 sometimes\nend\n", "a region is built always or active"},
      {"frobnicate\n", "unknown statement \"frobnicate\""},
  };
  for (const auto& [body, message] : cases) {
    VariantManifest_t m;
    std::string error;
    EXPECT_FALSE(Read(body, &m, &error)) << body;
    EXPECT_NE(error.find(message), std::string::npos) << body << "\n" << error;
  }

  // These are whole files, as the fault lies in the lines that kHead would supply. A field of 5
  // bits needs 32 entries where a path has 16, 90 entries are no whole number of paths of 16, and
  // 4 bits need 16 entries where a pass has 8.
  const std::pair<const char*, const char*> heads[] = {
      {"table vertex 80 path 16 d=0:2\ntable pixel 10 path 2\n", "no kind line"},
      {"kind 1 x X\ntable vertex 80 path 16 d=0:5\ntable pixel 10 path 2\n",
       "the table's fields, strides and entries do not fit together"},
      {"kind 1 x X\ntable vertex 90 path 16\ntable pixel 10 path 2\n",
       "the table's fields, strides and entries do not fit together"},
      {"kind 1 x X\ntable vertex 80 path 16 d=0:2 d=4\ntable pixel 10 path 2\n",
       "the field \"d\" is given twice"},
      {"kind 1 x X\ntable vertex 80 path 16 pass 8 d=0:4\ntable pixel 10 path 2\n",
       "the table's fields, strides and entries do not fit together"},
      {"kind 1 x X\ntable vertex 80 path 16\n", "no pixel table"},
  };
  for (const auto& [text, message] : heads) {
    ASSERT_TRUE(test::WriteFile(Scratch("m/head.manifest"), text));
    VariantManifest_t m;
    std::string error;
    EXPECT_FALSE(VariantManifestRead(Scratch("m/head.manifest"), &m, &error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << "\n" << error;
  }
}

TEST(VariantManifest, ConditionalsAreDecidedAtBuildTime) {
  std::string out, error;
  // B expands through A to 3, so the first branch is taken and the #elif is dropped although A is
  // not zero. In the output the #define lines stay, while comments, blank lines, indentation and
  // the conditionals themselves are gone.
  ASSERT_TRUE(
      ShaderSourceResolve("#define A 2\n#define B (A + 1)\n// a comment\n#if A == 2 && B >= 3\n"
                          "  keep(); /* inline */\n#elif A\n  no();\n#else\n  neither();\n#endif\n"
                          "#ifdef C\nc();\n#endif\n#if !defined(C) || C\n\n  last();\n#endif\n",
                          &out, &error))
      << error;
  EXPECT_EQ(out, "#define A 2\n#define B (A + 1)\nkeep();\nlast();\n");
  // Conditions are worked out on integers, so a macro that expands to 0.5 makes the resolve fail
  // instead of being rounded.
  EXPECT_FALSE(ShaderSourceResolve("#define F 0.5\n#if F > 0\nx();\n#endif\n", &out, &error));
  EXPECT_NE(error.find("is no expression"), std::string::npos) << error;

  // The model checks follow the same conditions: code on another target is not checked.
  const ShaderModel_t& ps11 = *ShaderModelFind("ps_1_1");
  EXPECT_TRUE(ShaderSourceCheck(ps11, "#define T 0\n#if T >= 2\nvoid f() { oC0 = oT7; }\n#endif\n", &error))
      << error;
  // The same body as above, now with T = 2, so the branch is live and the check reaches the
  // register that ps_1_1 refuses.
  EXPECT_FALSE(ShaderSourceCheck(ps11, "#define T 2\n#if T >= 2\nvoid f() { oC0 = oT7; }\n#endif\n", &error));
  EXPECT_TRUE(ShaderSourceCheck(ps11, "#if UNSET\nvoid f() { oC0 = c[9]; }\n#endif\n", &error))
      << "an undefined name is 0";
  // T is defined but empty, so "#if T" has nothing to evaluate. Unlike the undefined name above,
  // which counts as 0 and hides its code, this keeps the body in the check, and c[9] is refused.
  EXPECT_FALSE(ShaderSourceCheck(ps11, "#define T\n#if T\nvoid f() { oC0 = c[9]; }\n#endif\n", &error))
      << "a condition that is no expression is still checked";
}

TEST(VariantManifest, ToolWritesThePlanAndItsPrograms) {
  const std::string tool = std::string(MORQUIST_BINARY_DIR) + "/tools/shadertokens/make_shader_tokens";
  // The two branches give different programs for D = 1 and D = 0, so the "defines" line of the
  // manifest has to reach the shader for both to be built as meant.
  ASSERT_TRUE(test::WriteFile(Scratch("tool/a.vert"),
                              "in vec4 v_POSITION0;\n#if D == 1\nvoid main() { oPos = v_POSITION0; }\n#else\n"
                              "void main() { oPos = v_POSITION0 * c[0]; }\n#endif\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/a.frag"), "void main() { oC0 = c[0]; }\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/sample.manifest"),
                              std::string(kHead) +
                                  "region vertex 0 always\n model vs_1_1\n source a.vert\n label g_vs_c{d}\n"
                                  " defines D={d}\n new d=0-1 p=0 s=0 also s=1\nend\n"
                                  "region pixel 0 always\n model ps_1_1\n source a.frag\n name g_ps\n"
                                  " new s=0 also s=1\nend\n"));
  std::string output;
  // After the manifest come the output directory, the base name of the written files, the include
  // path to put into the source and the dependency file. The last may be left out, as the run
  // further down does. The include path is only text: the header itself is written straight into
  // the output directory.
  ASSERT_EQ(test::RunProcess({tool, "--variants", Scratch("tool/sample.manifest"), Scratch("tool"),
                              "fxv_sample", "gen/fxv_sample.h", Scratch("tool/fxv_sample.d")},
                             60, &output),
            0)
      << output;
  const std::string header = test::ReadFile(Scratch("tool/fxv_sample.h"));
  EXPECT_NE(header.find("extern const FXVariantPlan_t g_FXVariants_Sample;"), std::string::npos) << header;
  const std::string source = test::ReadFile(Scratch("tool/fxv_sample.cpp"));
  EXPECT_NE(source.find("#include \"gen/fxv_sample.h\""), std::string::npos);
  // 0xFFFE0101 is the version token that opens a vs_1_1 program.
  EXPECT_NE(source.find("const uint32_t g_vs_c1[] = {\n    0xFFFE0101u,"), std::string::npos) << source;
  EXPECT_NE(source.find("{g_vs_c1, "), std::string::npos);
  EXPECT_NE(source.find(", \"g_vs_c1\"},"), std::string::npos) << "vertex programs carry their label";
  EXPECT_NE(source.find("{g_ps, 14, nullptr},"), std::string::npos) << source;
  // The steps of "new d=0-1 p=0 s=0 also s=1": entry 0 gets program 0 and entry 8 copies it, then
  // entry 1 gets program 1 and entry 9 copies that.
  EXPECT_NE(source.find("{0, 0, -1}, {8, -1, 0}, {1, 1, -1}, {9, -1, 1},"), std::string::npos) << source;
  // The table as the head gives it: 80 entries, 16 per path, a pass stride of 0, then 3 fields as
  // pairs of key bit and width.
  EXPECT_NE(source.find("{80, 16, 0, 3, {{0, 2}, {10, 1}, {11, 1}}},"), std::string::npos) << source;
  const std::string deps = test::ReadFile(Scratch("tool/fxv_sample.d"));
  // The manifest and every shader it names must be listed, or a build that relies on this file
  // would not run the tool again after one of them changes.
  for (const char* file : {"sample.manifest", "a.vert", "a.frag"})
    EXPECT_NE(deps.find(Scratch(std::string("tool/") + file)), std::string::npos) << file;

  // A program that breaks its model's limits names itself.
  ASSERT_TRUE(test::WriteFile(Scratch("tool/b.frag"), "void main() { oC0 = c[8]; }\n"));
  ASSERT_TRUE(test::WriteFile(Scratch("tool/bad.manifest"),
                              std::string(kHead) + "region pixel 0 always\n model ps_1_1\n source b.frag\n"
                                                   " name g_psBad\n new s=0\nend\n"));
  // The manifest itself reads well here. The failure comes from checking the shader against
  // ps_1_1, whose constants end at c7, and the tool reports it with exit code 1.
  EXPECT_EQ(
      test::RunProcess({tool, "--variants", Scratch("tool/bad.manifest"), Scratch("tool"), "bad", "bad.h"},
                       60, &output),
      1);
  EXPECT_NE(output.find("line 2: the register c8 lies past c7 (ps_1_1) in g_psBad"), std::string::npos)
      << output;
}

}  // namespace
