// FXMaterialObjectsTest.cpp -- materials of every mesh kind: construction, parameters, copying,
// cloning, flags and the animated-material list, texture loading by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXStartup.h"
#include "core/Report.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

// Checks materials from the outside, by making them through the kind number and then reading
// parameters, reference counts, warnings and the animated list. Reference counts carry much of the
// proof: the default texture is shared by all materials, so a lost or doubled reference shows up
// as a count that fails to return to its start. The animated list and the loading mesh name are
// global, so the tests put them back before they end. Two tests swap in altered kind records to
// reach paths that the stock kinds don't take.
struct KindCase_t {
  int kind;
  const char* name;
  int params;
  int passes;    // on every path
  int textures;  // plain and composite slots, each holding the default texture
  int mainTexture;
};

// The textures column leaves out the source slots of a composite, which hold no texture. Kind 0
// therefore counts 2 although it has more texture parameters than that. Numbers 12 and 13 have no
// row, so the loop doesn't try them.
const KindCase_t kKinds[] = {
    {0, "bumpspecular", 10, 1, 2, 0},
    {1, "bumpspecularenvbump", 12, 2, 3, 0},
    {2, "bumpspecularenvmask", 13, 2, 4, 0},
    {3, "depth", 2, 1, 1, 0},
    {4, "diffuse", 5, 1, 1, 0},
    {5, "diffusecolor", 3, 1, 1, 0},
    {6, "diffusecolorenvmask", 6, 1, 3, 0},
    {7, "diffusedetail", 6, 1, 2, 0},
    {8, "diffuseenv", 7, 1, 2, 0},
    {9, "diffuseenvbump", 7, 1, 2, 0},
    {10, "diffuseenvmask", 8, 1, 3, 0},
    {11, "freeze", 9, 1, 3, 0},
    {14, "scroll", 4, 1, 1, 0},
    {15, "scrollcomposite", 8, 1, 3, 0},
    {16, "scrollmask", 4, 1, 2, 0},
    {17, "shadow", 2, 1, 1, 0},
    {18, "solid", 2, 1, 1, 0},
    {19, "specular", 8, 1, 2, 0},
    {20, "specularenv", 10, 1, 3, 0},
    {21, "specularenvmask", 11, 2, 4, 0},
};

TEST_F(FXMaterialTest, EveryMeshKindIsMadeClonedAndReleasedWithItsReferences) {
  RenderTextureObject_c* flat = FXGetDefaultTexture();
  ASSERT_NE(flat, nullptr);
  for (const KindCase_t& c : kKinds) {
    SCOPED_TRACE(c.name);
    // Read anew for each kind, so a failure in one row doesn't shift the expectations of the next.
    // For kind 21 with its four slots the count goes from before to before + 4, to before + 8 with
    // the clone, back to + 4 and then to before.
    int before = flat->GetRefCount();
    FXMaterial_c* material = FXMaterialNew(c.kind);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetRefCount(), 1);
    EXPECT_EQ(material->GetKindNumber(), c.kind);
    EXPECT_STREQ(material->GetKindInfo()->name, c.name);
    EXPECT_EQ(material->GetParamCount(), c.params);
    EXPECT_EQ(material->GetPassCount(), c.passes);
    EXPECT_EQ(material->GetMainTextureIndex(), c.mainTexture);
    EXPECT_EQ(FXMaterialKindReserved(material), 0);
    EXPECT_EQ(flat->GetRefCount(), before + c.textures);
    EXPECT_EQ(material->m_iAlphaCut, 128u);
    EXPECT_EQ(material->m_iAlpha, 255u);
    EXPECT_EQ(material->m_AlphaGen.m_fPeriod, 0.1f);

    FXMaterial_c* clone = material->Clone();
    EXPECT_EQ(clone->GetKindNumber(), c.kind);
    EXPECT_EQ(clone->GetRefCount(), 1);
    EXPECT_EQ(flat->GetRefCount(), before + 2 * c.textures);
    // Release returns the references that remain, so 0 means the material is gone. The clone must
    // keep its own texture references through this, which is why the original goes first.
    EXPECT_EQ(material->Release(), 0);
    EXPECT_EQ(flat->GetRefCount(), before + c.textures);
    EXPECT_EQ(clone->Release(), 0);
    EXPECT_EQ(flat->GetRefCount(), before);
  }
  // Other numbers are no kind.
  for (int kind : {-1, 22}) EXPECT_EQ(FXMaterialNew(kind), nullptr);
}

TEST_F(FXMaterialTest, DefaultsAndDescriptorsFollowTheKindRecords) {
  FXMaterial_c* freeze = FXMaterialNew(11);
  EXPECT_EQ(*freeze->GetParamFloat(freeze->FindParam("fExtrude")), 0.05f);
  int extrude = freeze->FindParam("FEXTRUDE");  // names are found in any case
  EXPECT_EQ(freeze->GetParamMin(extrude)[0], -0.02f);
  EXPECT_EQ(freeze->GetParamMax(extrude)[0], 0.1f);
  EXPECT_STREQ(freeze->GetParamCaption(0), "Diffuse map");
  EXPECT_STREQ(freeze->GetParamName(0), "texBase");
  EXPECT_STREQ(freeze->GetParamCaption(2), "Env map");
  freeze->Release();

  FXMaterial_c* bump = FXMaterialNew(0);
  EXPECT_FALSE(bump->IsParamExposed(1));  // texMixed
  EXPECT_TRUE(bump->IsParamExposed(2));
  FXMap_t* source = bump->GetParamTexture(2);
  // Slots 2 and 3 are sources that feed the composite in slot 1. They hold packing data but no
  // texture, so code that walks the slots must expect a null pointer here.
  EXPECT_EQ(source->m_iMode, static_cast<uint32_t>(FX_MAP_SOURCE));
  EXPECT_EQ(source->m_pTexture, nullptr);
  EXPECT_EQ(source->m_iPackIndex, 1u);
  EXPECT_EQ(source->m_iPackDefault, 0xFF020100u);
  EXPECT_EQ(bump->GetParamTexture(3)->m_iPackDefault, 0xFF03FFFFu);
  EXPECT_EQ(bump->GetParamTexture(1)->m_iMode, static_cast<uint32_t>(FX_MAP_COMPOSITE));
  const float* diffuse = static_cast<const float*>(bump->GetParam(bump->FindParam("cDiffuse")));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(diffuse[i], 0.6f);
  FXTexGen_t* texgen = bump->GetParamTexGen(bump->FindParam("tgMixed"));
  EXPECT_EQ(texgen->m_vRowU[0], 1.0f / 2048.0f);
  EXPECT_EQ(texgen->m_vRowV[1], 1.0f / 2048.0f);
  EXPECT_EQ(texgen->m_fScaleU, 1.0f);
  bump->Release();

  FXMaterial_c* scroll = FXMaterialNew(15);
  int scale = scroll->FindParam("fTexScale");
  EXPECT_STREQ(scroll->GetParamCaption(scale), "Texture scale");
  EXPECT_EQ(scroll->GetParamMin(scale)[0], 0.1f);
  EXPECT_EQ(scroll->GetParamMax(scale)[0], 10.0f);
  EXPECT_EQ(*scroll->GetParamFloat(scale), 1.0f);
  EXPECT_STREQ(scroll->GetParamCaption(1), "Diffuse+alpha map");
  scroll->Release();

  FXMaterial_c* solid = FXMaterialNew(18);
  EXPECT_FALSE(solid->IsParamExposed(1));  // cColor
  EXPECT_EQ(solid->GetKindInfo()->optionCaption, nullptr);
  solid->Release();
  EXPECT_STREQ(FXGetKindInfo(1)->optionCaption, "Modulate EBM with specular");
  EXPECT_STREQ(FXGetKindInfo(3)->optionCaption, "");
  EXPECT_STREQ(FXGetKindInfo(17)->optionCaption, "");
}

TEST_F(FXMaterialTest, SettersOfAMissingNameOrAnOutOfRangeIndexDoNothing) {
  FXMaterial_c* material = FXMaterialNew(4);
  // An untouched material of the same kind, used further down as the reference for the default
  // values.
  FXMaterial_Diffuse_c before;
  float color[4] = {1, 2, 3, 4};
  material->SetFloat("fNoSuchThing", 7.0f);
  material->SetColor("cNoSuchThing", color);
  material->SetVector("vNoSuchThing", color);
  material->SetTextureFile("texNoSuchThing", "x.tga");
  material->SetTexture("texNoSuchThing", nullptr);
  material->SetTextureAt(-1, nullptr);
  material->SetTextureAt(99, nullptr);
  material->SetTextureFileAt(-1, "x.tga", true);
  FXTexGen_t texgen = {};
  material->SetTexGen("tgNoSuchThing", texgen);
  // A name of another type does not write across the slot either.
  material->SetFloat("texDiffuse", 7.0f);
  // The name exists but belongs to a float. Writing four floats there would run over whatever
  // follows it in the object.
  material->SetColor("fShadowTransp", color);
  EXPECT_EQ(material->GetParam(-1), nullptr);
  // The kind has five parameters, so 4 is the last valid index and 5 the first one outside.
  EXPECT_EQ(material->GetParam(5), nullptr);
  EXPECT_EQ(material->GetParamType(5), -1);
  auto* diffuse = static_cast<FXMaterial_Diffuse_c*>(material);
  // Compares 8 * 4 + 4 = 36 bytes from cLuminosity on. That runs past the colour's own four floats
  // into the members behind it, so the check depends on the order in which the class declares
  // them.
  EXPECT_EQ(std::memcmp(diffuse->cLuminosity, before.cLuminosity, sizeof(float) * 8 + 4), 0);
  EXPECT_EQ(diffuse->texDiffuse.m_pTexture, FXGetDefaultTexture());
  // With the right type the same parameter does change, and again the case of the name doesn't
  // matter. This shows that the refusals above came from the type and not from a lookup that finds
  // nothing.
  material->SetFloat("FSHADOWTRANSP", 0.25f);
  EXPECT_EQ(diffuse->fShadowTransp, 0.25f);
  material->Release();
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FXMaterialTest, CopyingBetweenKindsGoesByExactNameAndType) {
  auto* diffuse = static_cast<FXMaterial_Diffuse_c*>(FXMaterialNew(4));
  auto* specular = static_cast<FXMaterial_Specular_c*>(FXMaterialNew(19));
  RenderTexture_c* red = test::MakeTexture(0xFFFF0000u);
  RenderTexture_c* blue = test::MakeTexture(0xFF0000FFu);
  diffuse->SetTextureAt(0, red);
  specular->SetTextureAt(1, blue);
  float luminosity[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  diffuse->SetColor("cLuminosity", luminosity);
  diffuse->SetFloat("fShadowTransp", 0.75f);
  diffuse->tgDiffuse.m_fSpeedU = 3.0f;
  diffuse->m_iBlend = 3;
  diffuse->m_iAlphaCut = 40;
  std::strcpy(diffuse->m_szName, "copied");
  // The diffuse kind has no cSpecular, so this value, like the blue texture in slot 1, has to
  // survive the copy. Values other than the defaults make an unwanted reset visible.
  float specularColor[4] = {0.9f, 0.9f, 0.9f, 0.9f};
  specular->SetColor("cSpecular", specularColor);

  *static_cast<FXMaterial_c*>(specular) = *diffuse;
  EXPECT_EQ(specular->texDiffuse.m_pTexture, red);
  EXPECT_EQ(specular->cLuminosity[2], 0.3f);
  EXPECT_EQ(specular->fShadowTransp, 0.75f);
  EXPECT_EQ(specular->tgDiffuse.m_fSpeedU, 3.0f);
  EXPECT_EQ(specular->texSpecular.m_pTexture, blue);  // no partner: unchanged
  EXPECT_EQ(specular->cSpecular[0], 0.9f);
  EXPECT_EQ(specular->tgSpecular.m_fSpeedU, 0.0f);
  EXPECT_EQ(specular->m_iBlend, 3u);
  EXPECT_EQ(specular->m_iAlphaCut, 40u);
  EXPECT_STREQ(specular->m_szName, "copied");
  // Blue stays at two references meanwhile, the test's and the specular slot's, because the copy
  // doesn't touch that slot.
  EXPECT_EQ(red->GetRefCount(), 3);  // ours, the diffuse slot, the specular slot
  specular->Release();
  diffuse->Release();
  EXPECT_EQ(red->GetRefCount(), 1);
  EXPECT_EQ(blue->GetRefCount(), 1);
  red->Release();
  blue->Release();
}

TEST_F(FXMaterialTest, CompositeSourcesStayEmptyAndCopyAsNone) {
  auto* bump = static_cast<FXMaterial_BumpSpecular_c*>(FXMaterialNew(0));
  bump->SetTextureFile("texBump", "some_bump.tga");
  EXPECT_EQ(bump->texBump.m_pTexture, nullptr);
  EXPECT_EQ(bump->texBump.m_pFile, nullptr);
  EXPECT_TRUE(Warnings().empty());  // a source slot loads nothing

  // Copied into a kind whose slot of that name is a plain one, a source gives "none".
  auto* envbump = static_cast<FXMaterial_DiffuseEnvbump_c*>(FXMaterialNew(9));
  auto* diffuse = static_cast<FXMaterial_Diffuse_c*>(FXMaterialNew(4));
  RenderTexture_c* red = test::MakeTexture(0xFFFF0000u);
  // Filled first so that the copy has something to replace. Had the copy skipped the empty source,
  // red would still be in the slot and its count would be 2 instead of 1.
  diffuse->SetTextureAt(0, red);
  *static_cast<FXMaterial_c*>(diffuse) = *envbump;  // envbump's texDiffuse is a source slot
  EXPECT_EQ(diffuse->texDiffuse.m_pTexture, FXGetDefaultTexture());
  EXPECT_EQ(red->GetRefCount(), 1);
  EXPECT_TRUE(Warnings().empty());
  diffuse->Release();
  envbump->Release();
  bump->Release();
  red->Release();
}

TEST_F(FXMaterialTest, SlotAssignmentTakesTheNewTextureBeforeReleasingTheOld) {
  RenderTexture_c* red = test::MakeTexture(0xFFFF0000u);
  FXMap_t a;
  a.SetTexture(red);
  red->Release();  // the slot holds the only reference now
  // With a single reference left, releasing the old texture before taking the new one would drop
  // the count to 0 and destroy red while the slot still needs it.
  a = a;
  ASSERT_EQ(a.m_pTexture, red);
  EXPECT_EQ(red->GetRefCount(), 1);
  FXMap_t b;
  b.SetTexture(red);
  b = a;
  // One reference for each slot. Assigning a texture to a slot that already holds it must take one
  // and give one back, so the count doesn't grow.
  EXPECT_EQ(red->GetRefCount(), 2);
  a.Reset();
  // The same hazard through SetTexture: after the Reset, b is the sole owner and is handed its own
  // pointer.
  b.SetTexture(b.m_pTexture);
  EXPECT_EQ(red->GetRefCount(), 1);
  b.Reset();
}

// A solid material that reads another kind record.
class OtherRecord_c : public FXMaterial_Solid_c {
 public:
  // Adds no members, so the object keeps the layout of the solid kind. A record passed in must
  // describe that layout, and it must outlive the material because just the pointer is stored.
  explicit OtherRecord_c(const FXKindInfo_t* kind) { m_pKind = kind; }
};

TEST_F(FXMaterialTest, CopyingAnUnknownParameterTypeIsFatal) {
  // Static because the materials keep pointing at these records. The array has two entries to
  // match the two parameters of the solid kind, and the memcpy below fills both.
  static FXParamDesc_t params[2];
  static FXKindInfo_t kind;
  std::memcpy(params, FXMaterial_Solid_c::s_Kind.params, sizeof(params));
  params[1].type = 7;
  kind = FXMaterial_Solid_c::s_Kind;
  kind.params = params;
  FXMaterial_c* a = new OtherRecord_c(&kind);
  FXMaterial_c* b = new OtherRecord_c(&kind);
  // The statement runs in a child process, which is the one that exits with code 1. In the test's
  // own process a and b remain intact and still have to be released.
  EXPECT_EXIT(*a = *b, testing::ExitedWithCode(1),
              "INTERNAL ERROR: unknown param type '7' in FXMaterial_c::operator = \\(\\)");
  a->Release();
  b->Release();
}

TEST_F(FXMaterialTest, TheAnimatedListFollowsTheFlagsAndGrowsPast768) {
  EXPECT_EQ(FXAnimatedListCount(), 0);
  FXMaterial_c* a = FXMaterialNew(14);
  FXMaterial_c* b = FXMaterialNew(14);
  a->SetFlags(FX_FLAG_TEXGEN_ANIM);
  b->SetFlags(FX_FLAG_ALPHA_ANIM | FX_FLAG_TWO_SIDED);
  a->SetFlags(FX_FLAG_TEXGEN_ANIM | FX_FLAG_ALPHA_ANIM);  // stays in once
  ASSERT_EQ(FXAnimatedListCount(), 2);
  EXPECT_EQ(FXAnimatedListGet(0), a);
  EXPECT_EQ(FXAnimatedListGet(1), b);
  // Without an animation flag a leaves the list, and b moves from index 1 to index 0. An index
  // into the list is thus not stable across a flag change.
  a->SetFlags(FX_FLAG_TWO_SIDED);
  ASSERT_EQ(FXAnimatedListCount(), 1);
  EXPECT_EQ(FXAnimatedListGet(0), b);

  // Copying brings the flags' membership along; a clone of an animated material joins.
  *a = *b;
  EXPECT_EQ(FXAnimatedListCount(), 2);
  FXMaterial_c* clone = b->Clone();
  EXPECT_EQ(FXAnimatedListCount(), 3);
  // A fresh material has no animation flags. Copying it clears those of a, which takes a off the
  // list: 3 becomes 2.
  FXMaterial_c* still = FXMaterialNew(14);
  *a = *still;
  EXPECT_EQ(FXAnimatedListCount(), 2);
  still->Release();
  // Releasing an animated material also takes it off the list. Otherwise the list would go on
  // holding a pointer to a destroyed object.
  clone->Release();
  EXPECT_EQ(FXAnimatedListCount(), 1);

  std::vector<FXMaterial_c*> many;
  for (int i = 0; i < 1000; ++i) {
    many.push_back(FXMaterialNew(5));
    many.back()->SetFlags(FX_FLAG_TEXGEN_ANIM);
  }
  // The 1000 new ones join b, which is still at index 0, so the newest sits at index 1000. Order
  // and contents must both survive the growth.
  EXPECT_EQ(FXAnimatedListCount(), 1001);
  EXPECT_EQ(FXAnimatedListGet(1000), many.back());
  for (FXMaterial_c* m : many) m->Release();
  EXPECT_EQ(FXAnimatedListCount(), 1);
  b->Release();
  a->Release();
  EXPECT_EQ(FXAnimatedListCount(), 0);
}

TEST_F(FXMaterialTest, NoneGivesTheDefaultTextureAndAMissingTextureWarns) {
  RenderTextureObject_c* flat = FXGetDefaultTexture();
  // A lock that falls back to the default texture still takes a reference, so each one is paired
  // with a Release. The count is compared with this value afterwards.
  int count = flat->GetRefCount();
  for (const char* name : {"none", "NONE", "None"}) {
    RenderTextureObject_c* texture = FXLockTexture(name);
    EXPECT_EQ(texture, flat);
    texture->Release();
  }
  RenderTextureObject_c* texture = FXLockTexture(nullptr);
  EXPECT_EQ(texture, flat);
  texture->Release();
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(flat->GetRefCount(), count);

  // The warning takes the mesh name from this global, so it is set just for the one lock.
  g_pFXLoadingMeshName = "crate.msh";
  texture = FXLockTexture("missing.tga");
  g_pFXLoadingMeshName = "";
  EXPECT_EQ(texture, flat);
  texture->Release();
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "FXLockTexture(): failed to lock texture 'missing.tga', mesh 'crate.msh'");

  FXMaterial_c* material = FXMaterialNew(4);
  material->SetTextureFile("texDiffuse", "other.tga");
  EXPECT_EQ(material->GetMainTexture()->m_pTexture, flat);
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_FALSE(material->HasTextureNames(false));
  EXPECT_TRUE(material->HasTextureNames(true));  // no composite sources
  material->Release();
  EXPECT_EQ(flat->GetRefCount(), count);
}

TEST_F(FXMaterialTest, UpdateAnimatesTexgensAndOpacityOverTime) {
  auto* material = static_cast<FXMaterial_Scroll_c*>(FXMaterialNew(14));
  material->tgDiffuse.m_fSpeedU = 0.5f;
  material->SetFlags(FX_FLAG_TEXGEN_ANIM | FX_FLAG_ALPHA_ANIM);
  material->m_AlphaGen = {0.0f, 1.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.1f};
  // Twenty steps of 0.1 s bring the time to 2.0 s, while the last step builds its rows from 1.9 s:
  // 0.5 * 1.9 = 0.95. Repeated adding of 0.1f rounds, hence the tolerances.
  for (int i = 0; i < 20; ++i) FXUpdateAnimatedMaterials(0.1f);
  // The rows come from the time before the step: 1.9 s.
  EXPECT_NEAR(material->tgDiffuse.m_vRowU[2], 0.95f, 1e-5f);
  EXPECT_NEAR(material->tgDiffuse.m_fTime, 2.0f, 1e-5f);
  // The first 0.1 s period ran out at 0.2 s; 1.8 s into a period of 2 s the ramp is falling.
  EXPECT_NEAR(static_cast<float>(material->m_iAlpha), 0.1f * 255.0f, 1.0f);
  material->Release();
}

}  // namespace

namespace {

// A kind record with named constant ranges on pass 0 of path 0, none on pass 1.
const FXNamedConstant_t kPass0Path0[] = {{"g_vOmni", 34, 2}, {"g_vOmniRanges", 58, 1}, {nullptr, -1, -1}};
// Just the first of the ten pointers is set; the language makes the other nine null, which stands
// for a pass without a list.
const FXNamedConstant_t* const kNamedLists[10] = {kPass0Path0};

TEST_F(FXMaterialTest, NamedConstantsGoToTheirRangesOnlyWhenTheListHasThem) {
  static FXKindInfo_t kind;
  kind = FXMaterial_Solid_c::s_Kind;
  // Makes pass 1 valid, so that a request for it fails for lack of a list, while pass 7 fails
  // because there is no such pass.
  kind.passCount[0] = 2;
  kind.namedConstants = kNamedLists;
  FXMaterial_c* material = new OtherRecord_c(&kind);
  const float data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(material->SetNamedConstant("g_vOmniRanges", 0, data));
  EXPECT_EQ(VertexRegister(58)[3], 4.0f);
  EXPECT_TRUE(material->SetNamedConstant("g_vOmni", 0, data));
  // A register holds four floats. The range starts at 34 and is two registers long, so data[4],
  // which is 5, lands in the first component of register 35.
  EXPECT_EQ(VertexRegister(35)[0], 5.0f);
  EXPECT_FALSE(material->SetNamedConstant("G_VOMNI", 0, data));  // exact names
  EXPECT_FALSE(material->SetNamedConstant("g_vOmni", 1, data));  // no list for pass 1
  EXPECT_FALSE(material->SetNamedConstant("g_vOmni", 7, data));  // no such pass
  float before = VertexRegister(60)[0];
  // Index 2 is the closing entry, whose name is null and whose numbers are -1. It ends the list
  // and must not be taken for a range.
  material->SetNamedConstantAt(2, 0, data);  // past the list's end
  material->SetNamedConstantAt(-1, 0, data);
  EXPECT_EQ(VertexRegister(60)[0], before);
  material->Release();

  // A kind without lists has none.
  FXMaterial_c* solid = FXMaterialNew(18);
  EXPECT_FALSE(solid->SetNamedConstant("g_vOmni", 0, data));
  solid->Release();
}

}  // namespace
