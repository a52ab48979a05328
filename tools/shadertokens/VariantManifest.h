// VariantManifest.h -- the manifest of a material kind's shader variants, and the plan made from it.
//
// A kind has a vertex-shader and a pixel-shader table, indexed by shading path, pass and some bits
// of the shader key. Its manifest says, region by region (one region of a table per shading
// path), which programs exist and which table entries hold them, in the order the kind's builder
// creates and stores them. Nothing is inferred: a program is shared by two entries only where the
// manifest stores it twice, however alike two programs' texts may be.
//
//   # a comment
//   kind 5 diffusecolor DiffuseColor
//   table vertex 320 path 64 d=0:3 f=6:2 p=10:1     entries, path stride, [pass N,] key fields
//   table pixel 5 path 1
//   region vertex 0 always                           paths (a comma list), always | active
//     model vs_1_1
//     source DiffuseColor.vert                       relative to the manifest's folder
//     label g_fxDiffuseColor_vs_default_p0_c{d}_{f}_{p}
//     defines FX_DEFORM={d} FX_FOG={f} FX_PACKED={p}
//     for d 1-4
//       new f=0-2 p=0 also p=1
//     end
//   end
//   region vertex 1,2,3,4 always
//     copy d=0-5 f=0-2 p=0-1 from path=0
//   end
//
// A table's fields are packed into the entry index in the order listed, from index bit 0 up:
// "d=0:3" is a field of three key bits from key bit 0. The index is path x path stride + pass x
// pass stride + the packed fields. A region is built for each of its paths in turn: always, or
// (active) only when that path is the shading path the builder runs for. Its statements:
// - model, source, label (vertex: the name the shader is created with and its array's name),
//   name (pixel: the array's name; pixel shaders have no label), defines: settings for the
//   programs that follow; {var} in them is a variable's value, {path} the path being built.
// - for VAR RANGE ... end: runs the statements inside for each value; VAR is a field or "pass".
// - new VAR=RANGE ... [also VAR=RANGE ...]...: for each combination (the leftmost variable
//   outermost) creates one program at the entry of the variables' values and stores it again at
//   each "also" entry (the same values with those changed; "path=N" names another path, allowed
//   in regions built always).
// - copy VAR=RANGE ... from VAR=VALUE ...: for each combination stores the shader of the "from"
//   entry (the same values with those changed, "path=N" included) at the combination's entry.
// Ranges: "3", "0-2", "0,5", "0-2,5". Every entry is filled at most once, a copy's source must be
// filled when it is copied, and two programs of one name are refused unless they are the same
// program built for another path of the same region.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum VariantTable_e { VARIANT_VERTEX = 0, VARIANT_PIXEL = 1 };

struct VariantField_t {
  std::string name;
  int iKeyBit = 0;
  int iWidth = 1;
};

struct VariantTable_t {
  bool bPresent = false;
  int iEntries = 0;
  int iPathStride = 0;
  int iPassStride = 0;  // 0: the table has no pass term
  std::vector<VariantField_t> fields;
};

struct VariantProgram_t {
  std::string array;  // the token array's name, a C identifier
  std::string label;  // the name the shader is created with (vertex shaders), else empty
  std::string model;
  std::string path;  // the source file
  std::vector<std::string> defines;
  int iRegionGroup = 0;  // the region whose statements made it
};

// One store into a table: a new program (iProgram >= 0) or a copy of entry iSource.
struct VariantStep_t {
  int iEntry = 0;
  int iProgram = -1;
  int iSource = -1;
};

// The steps of one region for one path.
struct VariantRegion_t {
  int iTable = 0;
  int iPath = 0;
  bool bAlways = false;
  int iFirstStep = 0;
  int iStepCount = 0;
};

struct VariantManifest_t {
  int iKind = 0;
  std::string name;       // the kind's name, "diffuse"
  std::string className;  // the middle of the class name, "Diffuse"
  VariantTable_t tables[2];
  std::vector<VariantProgram_t> programs[2];
  std::vector<VariantStep_t> steps[2];
  std::vector<VariantRegion_t> regions;  // in build order; steps of the region's table
};

// Reads and expands a manifest; false with "file:line: message".
bool VariantManifestRead(const std::string& path, VariantManifest_t* manifest, std::string* error);

// The entry index of the field values (by field order) on a path and pass; -1 when a value does not
// fit its field or the index lies outside the table.
int VariantEntryIndex(const VariantTable_t& table, int path, int pass, const std::vector<int>& values);

struct ShaderTokenArray_t;
// The generated source: the programs' token arrays (in the order of `arrays`: the vertex programs,
// then the pixel programs) and the plan "g_FXVariants_<Class>" of the kind; `include` is what the
// source includes for the plan's declaration.
std::string VariantPlanSource(const VariantManifest_t& manifest, const std::string& include,
                              const std::vector<ShaderTokenArray_t>& arrays);
std::string VariantPlanHeader(const VariantManifest_t& manifest, const std::string& name);
