// MakeShaderTokens.cpp -- the build step that turns a list of GLSL shaders into token arrays.
//
//   make_shader_tokens LIST OUTDIR NAME INCLUDE [DEPFILE]
//
// LIST names one shader a line (`model label source [NAME=VALUE ...]`, see ShaderTokens.h);
// OUTDIR/NAME.h declares every array and its length, OUTDIR/NAME.cpp defines them and includes
// the header as INCLUDE. DEPFILE, when given, lists every source read, for the build system.
// Files whose contents would not change are left alone. Any error ends the run with code 1.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9ShaderFrame.h"
#include "tools/shadertokens/ShaderTokens.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s LIST OUTDIR NAME INCLUDE [DEPFILE]\n", argv[0]);
    return 1;
  }
  const std::string listPath = argv[1];
  const std::string folder = argv[2];
  const std::string name = argv[3];
  const std::string include = argv[4];

  std::string error;
  std::vector<ShaderListEntry_t> entries;
  if (!ShaderListRead(listPath, &entries, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> files{listPath};
  std::vector<ShaderTokenArray_t> arrays;
  for (const ShaderListEntry_t& entry : entries) {
    const ShaderModel_t* model = ShaderModelFind(entry.model);
    std::string source;
    if (!ShaderSourceLoad(entry.path, entry.defines, &source, &files, &error)) {
      std::fprintf(stderr, "%s:%d: %s\n", listPath.c_str(), entry.iLine, error.c_str());
      return 1;
    }
    if (!ShaderSourceCheck(*model, source, &error)) {
      std::fprintf(stderr, "%s: %s\n", entry.path.c_str(), error.c_str());
      return 1;
    }
    ShaderTokenArray_t array{entry.label, ShaderTokensBuild(*model, source)};
    D3D9ShaderFrame_t frame;
    if (array.tokens.empty() ||
        !D3D9CheckShaderFrame(array.tokens.data(), static_cast<UINT>(array.tokens.size()), model->bPixel,
                              &frame) ||
        frame.source != source) {
      std::fprintf(stderr, "%s: the source does not fit one shader token stream\n", entry.path.c_str());
      return 1;
    }
    arrays.push_back(std::move(array));
  }

  const std::string header = folder + "/" + name + ".h";
  const std::string source = folder + "/" + name + ".cpp";
  if (!WriteIfChanged(header, ShaderTokensHeader(name, arrays)) ||
      !WriteIfChanged(source, ShaderTokensSource(name, include, arrays))) {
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
