// FXBuildShaderTables.cpp -- the variant-table builders of the 22 material kinds, run in kind order.
//
// The kinds' precompiled variants are not part of the program yet: each builder only enters its
// kind's name in the material-name hash, and every variant table stays empty.
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"

namespace {

// The kinds' names in kind order (the alphabetical order of the names).
const char* const kKindNames[FX_KIND_COUNT] = {"bumpspecular",
                                               "bumpspecularenvbump",
                                               "bumpspecularenvmask",
                                               "depth",
                                               "diffuse",
                                               "diffusecolor",
                                               "diffusecolorenvmask",
                                               "diffusedetail",
                                               "diffuseenv",
                                               "diffuseenvbump",
                                               "diffuseenvmask",
                                               "freeze",
                                               "landscape",
                                               "landscapeshadow",
                                               "scroll",
                                               "scrollcomposite",
                                               "scrollmask",
                                               "shadow",
                                               "solid",
                                               "specular",
                                               "specularenv",
                                               "specularenvmask"};

void BuildKindShaderTables(int kind) { FXMaterialNameRegister(kKindNames[kind], kind); }

}  // namespace

void FXBuildShaderTables() {
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind) BuildKindShaderTables(kind);
}
