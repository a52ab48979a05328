// MakeShaderTokens.cpp -- the build step that turns a list of GLSL shaders into token arrays.
//
//   make_shader_tokens LIST OUTDIR NAME INCLUDE [DEPFILE]
//   make_shader_tokens --variants MANIFEST OUTDIR NAME INCLUDE [DEPFILE]
//
// LIST names one shader a line (`model label source [NAME=VALUE ...]`, see ShaderTokens.h);
// OUTDIR/NAME.h declares every array and its length, OUTDIR/NAME.cpp defines them and includes
// the header as INCLUDE. With --variants, MANIFEST is a material kind's variant manifest
// (VariantManifest.h): OUTDIR/NAME.h declares the kind's plan, OUTDIR/NAME.cpp defines it with its
// programs' token arrays. DEPFILE, when given, lists every source read, for the build system.
// Files whose contents would not change are left alone. Any error ends the run with code 1.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9ShaderFrame.h"
#include "tools/shadertokens/ShaderTokens.h"
#include "tools/shadertokens/VariantManifest.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string EscapeForDepfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The token array of one source built with its defines; `heading`, when not empty, becomes the
// source's first line (a comment naming the program, so that every program's stream is its own).
// False with the message printed.
bool BuildArray(const std::string& where, const std::string& modelName, const std::string& label,
                const std::string& path, const std::vector<std::string>& defines, const std::string& heading,
                std::vector<std::string>* files, ShaderTokenArray_t* array) {
  const ShaderModel_t* model = ShaderModelFind(modelName);
  std::string source, error;
  if (!ShaderSourceLoad(path, defines, &source, files, &error)) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), error.c_str());
    return false;
  }
  // A variant program's stream carries what its conditionals leave, named by its first line.
  if (!heading.empty()) {
    std::string resolved;
    if (!ShaderSourceResolve(source, &resolved, &error)) {
      std::fprintf(stderr, "%s: %s in %s\n", path.c_str(), error.c_str(), heading.c_str());
      return false;
    }
    source = "// " + heading + "\n" + resolved;
  }
  if (!ShaderSourceCheck(*model, source, &error)) {
    std::fprintf(stderr, "%s: %s%s\n", path.c_str(), error.c_str(),
                 heading.empty() ? "" : (" in " + heading).c_str());
    return false;
  }
  *array = ShaderTokenArray_t{label, ShaderTokensBuild(*model, source)};
  D3D9ShaderFrame_t frame;
  if (array->tokens.empty() ||
      !D3D9CheckShaderFrame(array->tokens.data(), static_cast<UINT>(array->tokens.size()), model->bPixel,
                            &frame) ||
      frame.source != source) {
    std::fprintf(stderr, "%s: the source does not fit one shader token stream\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool variants = argc > 1 && std::string(argv[1]) == "--variants";
  if (variants) {
    --argc;
    ++argv;
  }
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s [--variants] LIST OUTDIR NAME INCLUDE [DEPFILE]\n", argv[0]);
    return 1;
  }
  const std::string listPath = argv[1];
  const std::string folder = argv[2];
  const std::string name = argv[3];
  const std::string include = argv[4];

  std::string error;
  std::vector<std::string> files{listPath};
  std::vector<ShaderTokenArray_t> arrays;
  std::string headerText, sourceText;
  if (variants) {
    VariantManifest_t manifest;
    if (!VariantManifestRead(listPath, &manifest, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    for (int table = 0; table < 2; ++table) {
      for (const VariantProgram_t& program : manifest.programs[table]) {
        ShaderTokenArray_t array;
        if (!BuildArray(listPath, program.model, program.array, program.path, program.defines, program.array,
                        &files, &array))
          return 1;
        arrays.push_back(std::move(array));
      }
    }
    headerText = VariantPlanHeader(manifest, name);
    sourceText = VariantPlanSource(manifest, include, arrays);
  } else {
    std::vector<ShaderListEntry_t> entries;
    if (!ShaderListRead(listPath, &entries, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    for (const ShaderListEntry_t& entry : entries) {
      ShaderTokenArray_t array;
      if (!BuildArray(listPath + ":" + std::to_string(entry.iLine), entry.model, entry.label, entry.path,
                      entry.defines, "", &files, &array))
        return 1;
      arrays.push_back(std::move(array));
    }
    headerText = ShaderTokensHeader(name, arrays);
    sourceText = ShaderTokensSource(name, include, arrays);
  }

  const std::string header = folder + "/" + name + ".h";
  const std::string source = folder + "/" + name + ".cpp";
  if (!WriteIfChanged(header, headerText) || !WriteIfChanged(source, sourceText)) {
    std::fprintf(stderr, "cannot write %s or %s\n", header.c_str(), source.c_str());
    return 1;
  }
  if (argc == 6) {
    std::string deps = EscapeForDepfile(source) + ":";
    for (const std::string& file : files) deps += " \\\n  " + EscapeForDepfile(file);
    deps += "\n";
    if (!WriteIfChanged(argv[5], deps)) {
      std::fprintf(stderr, "cannot write %s\n", argv[5]);
      return 1;
    }
  }
  return 0;
}
