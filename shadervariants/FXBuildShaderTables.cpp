// FXBuildShaderTables.cpp -- the variant-table builders of the 22 material kinds, run in kind order.
//
// Each kind fills its tables from its plan (shaders/fxv_<kind>.manifest) for path 0 and the current
// shading path, and enters its name in the material-name hash.
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXShaderTables.h"
#include "shadervariants/FXVariantBuilder.h"
#include "shadervariants/Shaders/fxv_bumpspecular.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvbump.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvmask.h"
#include "shadervariants/Shaders/fxv_depth.h"
#include "shadervariants/Shaders/fxv_diffuse.h"
#include "shadervariants/Shaders/fxv_diffusecolor.h"
#include "shadervariants/Shaders/fxv_diffusecolorenvmask.h"
#include "shadervariants/Shaders/fxv_diffusedetail.h"
#include "shadervariants/Shaders/fxv_diffuseenv.h"
#include "shadervariants/Shaders/fxv_diffuseenvbump.h"
#include "shadervariants/Shaders/fxv_diffuseenvmask.h"
#include "shadervariants/Shaders/fxv_freeze.h"
#include "shadervariants/Shaders/fxv_landscape.h"
#include "shadervariants/Shaders/fxv_landscapeshadow.h"
#include "shadervariants/Shaders/fxv_scroll.h"
#include "shadervariants/Shaders/fxv_scrollcomposite.h"
#include "shadervariants/Shaders/fxv_scrollmask.h"
#include "shadervariants/Shaders/fxv_shadow.h"
#include "shadervariants/Shaders/fxv_solid.h"
#include "shadervariants/Shaders/fxv_specular.h"
#include "shadervariants/Shaders/fxv_specularenv.h"
#include "shadervariants/Shaders/fxv_specularenvmask.h"

namespace {

// Fills and clears the shader variant tables of the material kinds. Two templates carry the shared
// work: each passes a kind's static descriptor, its vertex and pixel shader arrays and their sizes
// to the common builder or clearer. A BuildShaders member for each kind pairs the kind with its
// plan, and FXBuildShaderTables calls them all in turn. FXReleaseShaderTables goes through the
// same kinds but uses the Release template directly, as clearing needs no plan.
template <typename Kind_t>
void Release() {
  FXClearVariantTables(&Kind_t::s_Kind, Kind_t::s_apVertexShaders, Kind_t::kVertexShaderCount,
                       Kind_t::s_apPixelShaders, Kind_t::kPixelShaderCount);
}

// Kind_t must offer s_Kind, both shader arrays and both counts as static members this free
// function can reach. The counts travel beside the arrays, so they have to match the arrays' real
// sizes. All plans have the same type: the compiler would accept the plan of another kind without
// a word, so the pairing in the members below has to be checked by eye.
template <typename Kind_t>
void Build(const FXVariantPlan_t& plan) {
  FXBuildVariantTables(plan, &Kind_t::s_Kind, Kind_t::s_apVertexShaders, Kind_t::kVertexShaderCount,
                       Kind_t::s_apPixelShaders, Kind_t::kPixelShaderCount);
}

}  // namespace

// This and the members after it follow one pattern: the class named as template argument, the
// class that owns the member and the suffix of the plan must be the same. A copied line with one
// of them left unchanged would still compile, and would fill a wrong table or fill the right one
// from a wrong plan.
void FXMaterial_BumpSpecular_c::BuildShaders() {
  Build<FXMaterial_BumpSpecular_c>(g_FXVariants_BumpSpecular);
}
void FXMaterial_BumpSpecularEnvbump_c::BuildShaders() {
  Build<FXMaterial_BumpSpecularEnvbump_c>(g_FXVariants_BumpSpecularEnvbump);
}
void FXMaterial_BumpSpecularEnvmask_c::BuildShaders() {
  Build<FXMaterial_BumpSpecularEnvmask_c>(g_FXVariants_BumpSpecularEnvmask);
}
// The lower-case name is part of the class and plan identifiers, unlike those of the other kinds.
void FXMaterial_depth_c::BuildShaders() { Build<FXMaterial_depth_c>(g_FXVariants_depth); }
void FXMaterial_Diffuse_c::BuildShaders() { Build<FXMaterial_Diffuse_c>(g_FXVariants_Diffuse); }
void FXMaterial_DiffuseColor_c::BuildShaders() {
  Build<FXMaterial_DiffuseColor_c>(g_FXVariants_DiffuseColor);
}
void FXMaterial_DiffuseColorEnvmask_c::BuildShaders() {
  Build<FXMaterial_DiffuseColorEnvmask_c>(g_FXVariants_DiffuseColorEnvmask);
}
void FXMaterial_DiffuseDetail_c::BuildShaders() {
  Build<FXMaterial_DiffuseDetail_c>(g_FXVariants_DiffuseDetail);
}
void FXMaterial_DiffuseEnv_c::BuildShaders() { Build<FXMaterial_DiffuseEnv_c>(g_FXVariants_DiffuseEnv); }
void FXMaterial_DiffuseEnvbump_c::BuildShaders() {
  Build<FXMaterial_DiffuseEnvbump_c>(g_FXVariants_DiffuseEnvbump);
}
void FXMaterial_DiffuseEnvmask_c::BuildShaders() {
  Build<FXMaterial_DiffuseEnvmask_c>(g_FXVariants_DiffuseEnvmask);
}
void FXMaterial_Freeze_c::BuildShaders() { Build<FXMaterial_Freeze_c>(g_FXVariants_Freeze); }
void FXMaterial_Landscape_c::BuildShaders() { Build<FXMaterial_Landscape_c>(g_FXVariants_Landscape); }
void FXMaterial_LandscapeShadow_c::BuildShaders() {
  Build<FXMaterial_LandscapeShadow_c>(g_FXVariants_LandscapeShadow);
}
void FXMaterial_Scroll_c::BuildShaders() { Build<FXMaterial_Scroll_c>(g_FXVariants_Scroll); }
void FXMaterial_ScrollComposite_c::BuildShaders() {
  Build<FXMaterial_ScrollComposite_c>(g_FXVariants_ScrollComposite);
}
void FXMaterial_ScrollMask_c::BuildShaders() { Build<FXMaterial_ScrollMask_c>(g_FXVariants_ScrollMask); }
void FXMaterial_Shadow_c::BuildShaders() { Build<FXMaterial_Shadow_c>(g_FXVariants_Shadow); }
void FXMaterial_Solid_c::BuildShaders() { Build<FXMaterial_Solid_c>(g_FXVariants_Solid); }
void FXMaterial_Specular_c::BuildShaders() { Build<FXMaterial_Specular_c>(g_FXVariants_Specular); }
void FXMaterial_SpecularEnv_c::BuildShaders() { Build<FXMaterial_SpecularEnv_c>(g_FXVariants_SpecularEnv); }
void FXMaterial_SpecularEnvmask_c::BuildShaders() {
  Build<FXMaterial_SpecularEnvmask_c>(g_FXVariants_SpecularEnvmask);
}

// Needs no material objects, since each call is to a static member. Nothing is returned, so a
// caller learns nothing here about how a single kind fared. A new kind needs its plan header
// included, its own BuildShaders, a call here and a line in FXReleaseShaderTables.
void FXBuildShaderTables() {
  FXMaterial_BumpSpecular_c::BuildShaders();
  FXMaterial_BumpSpecularEnvbump_c::BuildShaders();
  FXMaterial_BumpSpecularEnvmask_c::BuildShaders();
  FXMaterial_depth_c::BuildShaders();
  FXMaterial_Diffuse_c::BuildShaders();
  FXMaterial_DiffuseColor_c::BuildShaders();
  FXMaterial_DiffuseColorEnvmask_c::BuildShaders();
  FXMaterial_DiffuseDetail_c::BuildShaders();
  FXMaterial_DiffuseEnv_c::BuildShaders();
  FXMaterial_DiffuseEnvbump_c::BuildShaders();
  FXMaterial_DiffuseEnvmask_c::BuildShaders();
  FXMaterial_Freeze_c::BuildShaders();
  FXMaterial_Landscape_c::BuildShaders();
  FXMaterial_LandscapeShadow_c::BuildShaders();
  FXMaterial_Scroll_c::BuildShaders();
  FXMaterial_ScrollComposite_c::BuildShaders();
  FXMaterial_ScrollMask_c::BuildShaders();
  FXMaterial_Shadow_c::BuildShaders();
  FXMaterial_Solid_c::BuildShaders();
  FXMaterial_Specular_c::BuildShaders();
  FXMaterial_SpecularEnv_c::BuildShaders();
  FXMaterial_SpecularEnvmask_c::BuildShaders();
}

// The list must name the same kinds as FXBuildShaderTables. One missing here would still compile,
// but its tables would keep their entries after the release. The kinds are cleared in the order in
// which they were built, not in reverse.
void FXReleaseShaderTables() {
  Release<FXMaterial_BumpSpecular_c>();
  Release<FXMaterial_BumpSpecularEnvbump_c>();
  Release<FXMaterial_BumpSpecularEnvmask_c>();
  Release<FXMaterial_depth_c>();
  Release<FXMaterial_Diffuse_c>();
  Release<FXMaterial_DiffuseColor_c>();
  Release<FXMaterial_DiffuseColorEnvmask_c>();
  Release<FXMaterial_DiffuseDetail_c>();
  Release<FXMaterial_DiffuseEnv_c>();
  Release<FXMaterial_DiffuseEnvbump_c>();
  Release<FXMaterial_DiffuseEnvmask_c>();
  Release<FXMaterial_Freeze_c>();
  Release<FXMaterial_Landscape_c>();
  Release<FXMaterial_LandscapeShadow_c>();
  Release<FXMaterial_Scroll_c>();
  Release<FXMaterial_ScrollComposite_c>();
  Release<FXMaterial_ScrollMask_c>();
  Release<FXMaterial_Shadow_c>();
  Release<FXMaterial_Solid_c>();
  Release<FXMaterial_Specular_c>();
  Release<FXMaterial_SpecularEnv_c>();
  Release<FXMaterial_SpecularEnvmask_c>();
}
