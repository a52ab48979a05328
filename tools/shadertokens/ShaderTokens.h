// ShaderTokens.h -- turns GLSL shader sources into the engine's shader token streams.
//
// A stream is what the render layer hands to CreateVertexShader / CreatePixelShader: the version
// token of its shader model, one comment block (0x0000FFFE with its length in dwords in bits
// 16-30) holding the tag "GLSL" and the NUL-terminated source, and the end token 0x0000FFFF. The
// source is written in Direct3D's register conventions (c[N], sN, oPos, oT0 ...), which the
// device's GL backend wraps. The model decides what a shader may use: its samplers, constant
// registers and texture coordinates are checked against the model's limits here, so a shader
// that would not fit its model on the original hardware is refused when it is built.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ShaderModel_t {
  const char* pName;  // "vs_1_1", "ps_2_0", ...
  uint32_t uVersion;  // the version token
  bool bPixel;
  int iConstants;  // float registers c0 .. c(iConstants - 1)
  int iSamplers;   // samplers s0 .. s(iSamplers - 1)
  int iTexCoords;  // texture coordinates a pixel shader reads, oT0 .. oT(iTexCoords - 1)
};

// The model of a name: vs_1_1, vs_2_0, ps_1_1, ps_1_4 or ps_2_0; null for any other.
const ShaderModel_t* ShaderModelFind(const std::string& name);

// Reads a source file: each line `#include "name"` is replaced by that file (relative to the
// including file), and each define becomes a `#define NAME VALUE` line after the `#version` line
// (at the top when there is none). Every file read is appended to `files`. False with a message.
bool ShaderSourceLoad(const std::string& path, const std::vector<std::string>& defines, std::string* source,
                      std::vector<std::string>* files, std::string* error);

// Checks a source against its model's limits; false with a message naming the first excess.
bool ShaderSourceCheck(const ShaderModel_t& model, const std::string& source, std::string* error);

// The source as the compiler would take it, smaller: its conditionals decided (the code they leave
// out and their own lines removed; #define and the other directives kept), comments, indentation
// and blank lines removed. False with a message when a condition is not an expression of integers
// and names.
bool ShaderSourceResolve(const std::string& source, std::string* resolved, std::string* error);

// The token stream of a source; empty when the source does not fit one comment block.
std::vector<uint32_t> ShaderTokensBuild(const ShaderModel_t& model, const std::string& source);

// One entry of a list: `model label source [NAME=VALUE ...]`, with the source's path relative to
// the list's folder. Blank lines and lines starting with '#' are skipped.
struct ShaderListEntry_t {
  std::string model;
  std::string label;  // a C identifier: the token array's name; "<label>Length" holds its length
  std::string path;
  std::vector<std::string> defines;
  int iLine = 0;
};
bool ShaderListRead(const std::string& path, std::vector<ShaderListEntry_t>* entries, std::string* error);

struct ShaderTokenArray_t {
  std::string label;
  std::vector<uint32_t> tokens;
};
// The header and the source file that define the arrays; `name` is the files' base name and
// `includePath` what the source file includes to reach the header.
std::string ShaderTokensHeader(const std::string& name, const std::vector<ShaderTokenArray_t>& arrays);
std::string ShaderTokensSource(const std::string& name, const std::string& includePath,
                               const std::vector<ShaderTokenArray_t>& arrays);
