// D3D9GLPrograms.cpp -- separable GL programs for the engine's shaders and for the fixed-function pipeline.
#include "platform/d3d9/D3D9GLPrograms.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Builds one separable GL program per shader stage and keeps it in a cache for as long as the
// context lives. The GLSL is put together from a version line, a shared state block, the
// constants, a stage interface and a body. The body is either the engine's translated shader,
// wrapped in a new main, or text generated from a fixed-function key. A lookup makes its cache key
// first and compiles only on a miss, which needs a current context. Vertex and pixel programs meet
// only through numbered locations, so either can be paired with the other.
int g_iCompiled = 0;

// Goes into both stages, and the buffer at binding 2 must follow it byte for byte. Its members are
// made of 16-byte units, so std140 adds no padding: texMatrix starts at 128 and the block ends at
// 1168. In d3d_FogCurve, 1 means no fog and 0 full fog. Mode 3 is linear from fogParams.x to
// fogParams.y: with 10 and 50, distance 20 gives (50 - 20) / 40 = 0.75. Equal ends would divide by
// zero, so they become a hard step. Modes 1 and 2 are exponential with density fogParams.z.
const char* const kStateBlock = R"(
layout(std140, binding = 2) uniform D3DDeviceState {
  mat4 wvp;
  mat4 wv;
  mat4 texMatrix[8];
  vec4 viewport;
  vec4 halfPixel;
  vec4 fogColor;
  vec4 fogParams;
  ivec4 fogMode;
  ivec4 alphaTest;
  vec4 textureFactor;
  vec4 stageConstant[8];
  vec4 bumpEnv[8];
  vec4 bumpLum[8];
  vec4 point;
  vec4 pointScale;
} d3d;

float d3d_FogCurve(int mode, float d) {
  if (mode == 3) {
    float range = d3d.fogParams.y - d3d.fogParams.x;
    return range == 0.0 ? (d < d3d.fogParams.y ? 1.0 : 0.0) : clamp((d3d.fogParams.y - d) / range, 0.0, 1.0);
  }
  if (mode == 1) return clamp(exp(-d3d.fogParams.z * d), 0.0, 1.0);
  if (mode == 2) {
    float x = d3d.fogParams.z * d;
    return clamp(exp(-x * x), 0.0, 1.0);
  }
  return 1.0;
}
)";

// Shader bodies write the plain globals, and d3d_EndVertex copies them to the real outputs.
// d3d_BeginVertex must run first, since it supplies the values of outputs that a body leaves
// unwritten. The location numbers must equal those in kPixelInterface, because separately linked
// programs are matched by them. The half-pixel shift is multiplied by w so that it is still the
// same shift after the divide by w.
const char* const kVertexInterface = R"(
out gl_PerVertex {
  vec4 gl_Position;
  float gl_PointSize;
};
layout(location = 0) out vec4 d3d_oD0;
layout(location = 1) out vec4 d3d_oD1;
layout(location = 2) out vec4 d3d_oT0;
layout(location = 3) out vec4 d3d_oT1;
layout(location = 4) out vec4 d3d_oT2;
layout(location = 5) out vec4 d3d_oT3;
layout(location = 6) out vec4 d3d_oT4;
layout(location = 7) out vec4 d3d_oT5;
layout(location = 8) out vec4 d3d_oT6;
layout(location = 9) out vec4 d3d_oT7;
layout(location = 10) out float d3d_oFog;
vec4 oPos, oD0, oD1, oT0, oT1, oT2, oT3, oT4, oT5, oT6, oT7;
float oFog, oPts;

void d3d_BeginVertex() {
  oPos = vec4(0.0, 0.0, 0.0, 1.0);
  oD0 = vec4(1.0);
  oD1 = vec4(0.0);
  oT0 = oT1 = oT2 = oT3 = oT4 = oT5 = oT6 = oT7 = vec4(0.0, 0.0, 0.0, 1.0);
  oFog = 1.0;
  oPts = d3d.point.x;
}

// Direct3D's pixel centres lie on integer coordinates: shift by half a pixel. Then y turns over,
// so that Direct3D's top row is GL's window row 0 under GL's lower-left clip origin.
void d3d_EndVertex(bool clampColors) {
  gl_Position = oPos;
  gl_Position.xy += d3d.halfPixel.xy * oPos.w;
  gl_Position.y = -gl_Position.y;
  gl_PointSize = clamp(oPts, d3d.point.y, d3d.point.z);
  d3d_oD0 = clampColors ? clamp(oD0, 0.0, 1.0) : oD0;
  d3d_oD1 = clampColors ? clamp(oD1, 0.0, 1.0) : oD1;
  d3d_oT0 = oT0; d3d_oT1 = oT1; d3d_oT2 = oT2; d3d_oT3 = oT3;
  d3d_oT4 = oT4; d3d_oT5 = oT5; d3d_oT6 = oT6; d3d_oT7 = oT7;
  d3d_oFog = oFog;
}
)";

// d3d_BeginPixel fills the globals the body reads; a nonzero pointScale.w replaces all texture
// coordinates with the position inside the point sprite. With pixel fog, gl_FragCoord.w is 1 /
// clip w, so 0.05 means a depth of 20; a value of 1 is taken as an orthographic view and z is
// used. The alpha test rounds to 8 bits: 0.5 becomes 128 and passes "a >= r" with a reference of
// 128. Fog comes after the test and changes colour only, so alpha reaches blending untouched.
const char* const kPixelInterface = R"(
layout(location = 0) in vec4 d3d_iD0;
layout(location = 1) in vec4 d3d_iD1;
layout(location = 2) in vec4 d3d_iT0;
layout(location = 3) in vec4 d3d_iT1;
layout(location = 4) in vec4 d3d_iT2;
layout(location = 5) in vec4 d3d_iT3;
layout(location = 6) in vec4 d3d_iT4;
layout(location = 7) in vec4 d3d_iT5;
layout(location = 8) in vec4 d3d_iT6;
layout(location = 9) in vec4 d3d_iT7;
layout(location = 10) in float d3d_iFog;
layout(location = 0) out vec4 d3d_FragColor;
vec4 oD0, oD1, oT0, oT1, oT2, oT3, oT4, oT5, oT6, oT7, oC0;
float oFog;

void d3d_BeginPixel() {
  oD0 = d3d_iD0;
  oD1 = d3d_iD1;
  oT0 = d3d_iT0; oT1 = d3d_iT1; oT2 = d3d_iT2; oT3 = d3d_iT3;
  oT4 = d3d_iT4; oT5 = d3d_iT5; oT6 = d3d_iT6; oT7 = d3d_iT7;
  if (d3d.pointScale.w != 0.0) {
    vec4 sprite = vec4(gl_PointCoord, 0.0, 1.0);
    oT0 = oT1 = oT2 = oT3 = oT4 = oT5 = oT6 = oT7 = sprite;
  }
  oFog = d3d_iFog;
  oC0 = vec4(0.0, 0.0, 0.0, 1.0);
}

float d3d_FogFactor(float vertexFog) {
  if (d3d.fogMode.x == 0) return clamp(vertexFog, 0.0, 1.0);
  float depth = abs(gl_FragCoord.w - 1.0) < 1e-6 ? gl_FragCoord.z : 1.0 / gl_FragCoord.w;
  return d3d_FogCurve(d3d.fogMode.x, depth);
}

// What Direct3D does after the pixel stage: the alpha test against an 8-bit reference, then fog.
void d3d_EndPixel(vec4 color, bool fog) {
  if (d3d.alphaTest.x != 0) {
    int a = int(clamp(color.a, 0.0, 1.0) * 255.0 + 0.5);
    int r = d3d.alphaTest.z;
    bool pass = true;
    switch (d3d.alphaTest.y) {
      case 1: pass = false; break;
      case 2: pass = a < r; break;
      case 3: pass = a == r; break;
      case 4: pass = a <= r; break;
      case 5: pass = a > r; break;
      case 6: pass = a != r; break;
      case 7: pass = a >= r; break;
      default: pass = true; break;
    }
    if (!pass) discard;
  }
  if (fog && d3d.fogMode.z != 0) color.rgb = mix(d3d.fogColor.rgb, color.rgb, d3d_FogFactor(oFog));
  d3d_FragColor = color;
}
)";

// GLSL allows #version only at the top, and the wrapper has written its own there. The line is
// replaced by an empty one, so compiler messages keep the source's line numbers when #version is
// its first line. Text without a version comes back unchanged; a version line with nothing after
// it gives an empty string.
std::string StripVersion(const std::string& source) {
  size_t start = source.find_first_not_of(" \t\r\n");
  if (start != std::string::npos && source.compare(start, 8, "#version") == 0) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) return std::string();
    std::string rest(1, '\n');
    rest.append(source, end + 1, std::string::npos);
    return rest;
  }
  return source;
}

// Reads a vertex input's name back into a Direct3D usage and index: v_TEXCOORD3 gives TEXCOORD and
// 3. POSITIONT must stand before POSITION in the table, or v_POSITIONT0 would match the shorter
// name, leave "T0" as its digits and be rejected. Indices run from 0 to 15, and the outputs are
// written only on success.
bool ParseUsage(const std::string& name, BYTE* usage, BYTE* index) {
  static const struct {
    const char* text;
    BYTE usage;
  } kUsages[] = {{"POSITIONT", D3DDECLUSAGE_POSITIONT},
                 {"POSITION", D3DDECLUSAGE_POSITION},
                 {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
                 {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES},
                 {"NORMAL", D3DDECLUSAGE_NORMAL},
                 {"PSIZE", D3DDECLUSAGE_PSIZE},
                 {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
                 {"TANGENT", D3DDECLUSAGE_TANGENT},
                 {"BINORMAL", D3DDECLUSAGE_BINORMAL},
                 {"TESSFACTOR", D3DDECLUSAGE_TESSFACTOR},
                 {"COLOR", D3DDECLUSAGE_COLOR},
                 {"FOG", D3DDECLUSAGE_FOG},
                 {"DEPTH", D3DDECLUSAGE_DEPTH},
                 {"SAMPLE", D3DDECLUSAGE_SAMPLE}};
  if (name.compare(0, 2, "v_") != 0) return false;
  for (const auto& u : kUsages) {
    size_t length = std::strlen(u.text);
    if (name.compare(2, length, u.text) != 0) continue;
    std::string digits = name.substr(2 + length);
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    int n = std::stoi(digits);
    if (n > 15) return false;
    *usage = u.usage;
    *index = static_cast<BYTE>(n);
    return true;
  }
  return false;
}

// Compiles and links in one call, so compile errors also show up as a failed link with a log. A
// failed program is returned like a good one, with bOk false and no inputs, and the callers cache
// it, so a bad shader is not compiled and reported again on every draw.
D3D9GLProgram_t Build(GLenum stage, const std::string& text) {
  D3D9GLProgram_t p;
  const char* source = text.c_str();
  p.uProgram = glCreateShaderProgramv(stage, 1, &source);
  ++g_iCompiled;
  GLint linked = 0;
  glGetProgramiv(p.uProgram, GL_LINK_STATUS, &linked);
  GLint length = 0;
  glGetProgramiv(p.uProgram, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero, so 1 means an empty log.
  if (length > 1) {
    p.log.resize(static_cast<size_t>(length));
    glGetProgramInfoLog(p.uProgram, length, nullptr, p.log.data());
    p.log.resize(std::strlen(p.log.c_str()));
  }
  p.bOk = linked == GL_TRUE;
  if (!p.bOk) {
    std::fprintf(stderr, "Direct3D stand-in: a %s program failed:\n%s\n",
                 stage == GL_VERTEX_SHADER ? "vertex" : "pixel", p.log.c_str());
    return p;
  }
  if (stage == GL_VERTEX_SHADER) {
    GLint count = 0;
    glGetProgramInterfaceiv(p.uProgram, GL_PROGRAM_INPUT, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[64] = {};
      glGetProgramResourceName(p.uProgram, GL_PROGRAM_INPUT, static_cast<GLuint>(i), sizeof(name), nullptr,
                               name);
      GLint location = glGetProgramResourceLocation(p.uProgram, GL_PROGRAM_INPUT, name);
      BYTE usage = 0, index = 0;
      // Built-in inputs such as gl_VertexID have location -1 and are passed over, as are names
      // that ParseUsage does not know.
      if (location >= 0 && ParseUsage(name, &usage, &index)) p.inputs.push_back({location, usage, index});
    }
  }
  return p;
}

std::string VertexSource(const std::string& body, bool user) {
  std::string s = "#version 450 core\n";
  s += kStateBlock;
  s += "layout(std140, binding = 0) uniform D3DVertexConstants { vec4 c[1024]; };\n";
  s += kVertexInterface;
  if (user) {
    // The shader's own main is renamed by macro so that the setup and the final copy can run
    // around it. The #undef must precede the wrapper's main, or that would be renamed as well.
    // Generated bodies write their own main and make the same two calls.
    s += "#define main d3d_main\n#line 1\n" + StripVersion(body) +
         "\n#undef main\nvoid main() {\n  d3d_BeginVertex();\n  d3d_main();\n  d3d_EndVertex(true);\n}\n";
  } else {
    s += body;
  }
  return s;
}

std::string PixelSource(const std::string& body, bool user, DWORD version) {
  std::string s = "#version 450 core\n";
  s += kStateBlock;
  s += "layout(std140, binding = 1) uniform D3DPixelConstants { vec4 c[224]; };\n";
  s += kPixelInterface;
  if (user) {
    // The low word of the version token is the shader model: 0xFFFF0101 gives 0x0101 for 1.1.
    // Below 2.0 the result is clamped to 0..1; from 3.0 on the shader does its own fog, so the
    // fixed fog is turned off. Model 2.x gets fog but no clamp.
    DWORD model = version & 0xFFFF;
    const char* fog = model >= 0x0300 ? "false" : "true";
    const char* finish = model < 0x0200 ? "clamp(oC0, 0.0, 1.0)" : "oC0";
    s += "#define main d3d_main\n#line 1\n" + StripVersion(body) +
         "\n#undef main\nvoid main() {\n  d3d_BeginPixel();\n  d3d_main();\n  d3d_EndPixel(" + finish + ", " +
         fog + ");\n}\n";
  } else {
    s += body;
  }
  return s;
}

// ---- The generated fixed-function programs ----------------------------------------------------

std::string FixedVertexBody(const D3D9GLVertexKey_t& k) {
  // Only inputs present in the key are declared, under the names that ParseUsage reads back.
  // uPosition chooses the position's form: 3 is already in screen space, 2 uses all four
  // components, 1 takes xyz with w = 1, and 0 has no position and uses the origin.
  std::string s;
  char line[256];
  if (k.uPosition == 3)
    s += "in vec4 v_POSITIONT0;\n";
  else if (k.uPosition)
    s += "in vec4 v_POSITION0;\n";
  if (k.bNormal) s += "in vec4 v_NORMAL0;\n";
  if (k.bPointSize) s += "in vec4 v_PSIZE0;\n";
  if (k.bColor0) s += "in vec4 v_COLOR0;\n";
  if (k.bColor1) s += "in vec4 v_COLOR1;\n";
  for (int i = 0; i < 8; ++i) {
    if (k.uTexSets & (1 << i)) {
      std::snprintf(line, sizeof(line), "in vec4 v_TEXCOORD%d;\n", i);
      s += line;
    }
  }
  s += "void main() {\n  d3d_BeginVertex();\n";
  if (k.uPosition == 3) {
    // Undoes the viewport transform, because GL will apply it again. With a viewport at 0 and 640
    // wide, x = 319.5 gives (319.5 + 0.5) * 2 / 640 - 1 = 0, the centre. The fourth component
    // holds 1 / w, so it is inverted, with 0 taken as w = 1. halfPixel.z and halfPixel.w carry the
    // depth range, and an empty range gives z = 0 instead of a division by zero.
    s += R"(  vec4 p = v_POSITIONT0;
  float w = p.w == 0.0 ? 1.0 : 1.0 / p.w;
  vec2 ndc = vec2((p.x + 0.5 - d3d.viewport.x) * 2.0 / d3d.viewport.z - 1.0,
                  1.0 - (p.y + 0.5 - d3d.viewport.y) * 2.0 / d3d.viewport.w);
  float depthRange = d3d.halfPixel.w - d3d.halfPixel.z;
  float z = depthRange == 0.0 ? 0.0 : (p.z - d3d.halfPixel.z) / depthRange;
  vec4 eye = vec4(0.0, 0.0, w, 1.0);
)";
  } else {
    s += k.uPosition == 2   ? "  vec4 p = v_POSITION0;\n"
         : k.uPosition == 1 ? "  vec4 p = vec4(v_POSITION0.xyz, 1.0);\n"
                            : "  vec4 p = vec4(0.0, 0.0, 0.0, 1.0);\n";
    s += "  vec4 eye = d3d.wv * p;\n";
  }
  s += k.bNormal ? "  vec3 normal = normalize(mat3(d3d.wv) * v_NORMAL0.xyz);\n"
                 : "  vec3 normal = vec3(0.0, 0.0, 1.0);\n";
  s += k.bColor0 ? "  oD0 = v_COLOR0;\n" : "  oD0 = vec4(1.0);\n";
  s += k.bColor1 ? "  oD1 = v_COLOR1;\n" : "  oD1 = vec4(0.0);\n";
  for (int stage = 0; stage < k.uStages; ++stage) {
    // The low three bits name a coordinate set and the high four a generated source: 0x12 is set 2
    // with generation 1, the normal. The set matters only when nothing is generated.
    int set = k.aStageSource[stage] & 7;
    int generation = k.aStageSource[stage] >> 4;
    int count = k.aStageCount[stage];
    std::string source;
    if (generation == 1) {
      source = "vec4(normal, 1.0)";
    } else if (generation == 2) {
      source = "vec4(eye.xyz, 1.0)";
    } else if (generation == 3) {
      source = "vec4(reflect(normalize(eye.xyz), normal), 1.0)";
    } else if (k.uTexSets & (1 << set)) {
      char name[32];
      std::snprintf(name, sizeof(name), "v_TEXCOORD%d", set);
      // The 1 after the last coordinate makes the matching matrix column act as an offset: (u, v)
      // becomes (u, v, 1, 0), so the third column moves the texture.
      int components = k.aTexComponents[set];
      // With a texture transform, Direct3D follows the last coordinate with a 1.
      if (count == 0 || components >= 4)
        source = name;
      else if (components == 1)
        source = std::string("vec4(") + name + ".x, 1.0, 0.0, 0.0)";
      else if (components == 2)
        source = std::string("vec4(") + name + ".xy, 1.0, 0.0)";
      else
        source = std::string("vec4(") + name + ".xyz, 1.0)";
    } else {
      source = "vec4(0.0, 0.0, 0.0, 1.0)";
    }
    if (count)
      std::snprintf(line, sizeof(line), "  oT%d = d3d.texMatrix[%d] * %s;\n", stage, stage, source.c_str());
    else
      std::snprintf(line, sizeof(line), "  oT%d = %s;\n", stage, source.c_str());
    s += line;
  }
  if (k.uPosition == 3) {
    // Pre-transformed vertices take no vertex fog: the specular alpha is the fog factor.
    s += k.bColor1 ? "  oFog = v_COLOR1.a;\n" : "  oFog = 1.0;\n";
    // Multiplying by w cancels the divide that the GPU does later, while w itself still gives
    // perspective-correct interpolation. The half pixel is taken off because it is already in ndc
    // and d3d_EndVertex adds it again.
    s += "  oPos = vec4(ndc * w, z * w, w);\n  oPos.xy -= d3d.halfPixel.xy * w;\n";
  } else {
    // Vertex fog is worked out only when no pixel fog mode is set, as d3d_FogFactor would ignore
    // it otherwise. fogMode.w selects true distance from the eye over plain depth.
    s += R"(  if (d3d.fogMode.y != 0 && d3d.fogMode.x == 0)
    oFog = d3d_FogCurve(d3d.fogMode.y, d3d.fogMode.w != 0 ? length(eye.xyz) : abs(eye.z));
)";
    // This "else" belongs to the "if" just emitted, so nothing may be added between them. Without
    // a specular colour oFog keeps the 1.0 from d3d_BeginVertex.
    s += k.bColor1 ? "  else\n    oFog = v_COLOR1.a;\n" : "";
    s += "  oPos = d3d.wvp * p;\n";
  }
  s += k.bPointSize ? "  oPts = v_PSIZE0.x;\n" : "  oPts = d3d.point.x;\n";
  // Point scaling shrinks points with distance: with factors 0, 0, 1, a viewport 480 high, size
  // 0.5 and distance 10, the result is 480 * 0.5 * sqrt(1 / 100) = 24 pixels. d3d_EndVertex then
  // applies the size limits.
  s += R"(  if (d3d.point.w != 0.0) {
    float de = length(eye.xyz);
    float scale = d3d.pointScale.x + d3d.pointScale.y * de + d3d.pointScale.z * de * de;
    oPts = d3d.viewport.w * oPts * sqrt(1.0 / max(scale, 1e-20));
  }
  d3d_EndVertex(false);
}
)";
  return s;
}

std::string StageArg(uint8_t arg, int stage, const D3D9GLPixelStage_t&) {
  std::string base;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
      base = "oD0";
      break;
    case D3DTA_CURRENT:
      base = "current";
      break;
    case D3DTA_TEXTURE:
      base = "tex";
      break;
    case D3DTA_TFACTOR:
      base = "d3d.textureFactor";
      break;
    case D3DTA_SPECULAR:
      base = "oD1";
      break;
    case D3DTA_TEMP:
      base = "temp";
      break;
    case D3DTA_CONSTANT:
      base = "d3d.stageConstant[" + std::to_string(stage) + "]";
      break;
    default:
      base = "vec4(1.0)";
      break;
  }
  // Order matters: alpha is spread over the channels first and then inverted, so both flags
  // together give 1 - alpha.
  if (arg & D3DTA_ALPHAREPLICATE) base = "(" + base + ").aaaa";
  if (arg & D3DTA_COMPLEMENT) base = "(vec4(1.0) - " + base + ")";
  return base;
}

// One combiner operation on vec4 arguments a0, a1, a2; the caller takes .rgb or .a.
std::string StageOp(uint8_t op) {
  switch (op) {
    case D3DTOP_SELECTARG1:
      return "a1";
    case D3DTOP_SELECTARG2:
      return "a2";
    case D3DTOP_MODULATE:
      return "a1 * a2";
    case D3DTOP_MODULATE2X:
      return "a1 * a2 * 2.0";
    case D3DTOP_MODULATE4X:
      return "a1 * a2 * 4.0";
    case D3DTOP_ADD:
      return "a1 + a2";
    case D3DTOP_ADDSIGNED:
      // The 0.5 makes the second argument act as signed: 0.5 + 0.75 - 0.5 = 0.75.
      return "a1 + a2 - 0.5";
    case D3DTOP_ADDSIGNED2X:
      return "(a1 + a2 - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
      return "a1 - a2";
    case D3DTOP_ADDSMOOTH:
      return "a1 + a2 - a1 * a2";
    case D3DTOP_BLENDDIFFUSEALPHA:
      // GLSL's mix returns its second argument at factor 1, so a1 stands second to be the one that
      // alpha 1 selects.
      return "mix(a2, a1, oD0.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
      return "mix(a2, a1, tex.a)";
    case D3DTOP_BLENDFACTORALPHA:
      return "mix(a2, a1, d3d.textureFactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
      return "a1 + a2 * (1.0 - tex.a)";
    case D3DTOP_BLENDCURRENTALPHA:
      return "mix(a2, a1, current.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
      return "vec4(a1.rgb + a1.a * a2.rgb, a1.a)";
    case D3DTOP_MODULATECOLOR_ADDALPHA:
      return "vec4(a1.rgb * a2.rgb + a1.a, a1.a)";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      return "vec4((1.0 - a1.a) * a2.rgb + a1.rgb, a1.a)";
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return "vec4((vec3(1.0) - a1.rgb) * a2.rgb + a1.a, a1.a)";
    case D3DTOP_DOTPRODUCT3:
      // Arguments are vectors packed into 0..1: (0.5, 0.5, 1) with itself gives 4 * 0.25 = 1.
      return "vec4(4.0 * dot(a1.rgb - 0.5, a2.rgb - 0.5))";
    case D3DTOP_MULTIPLYADD:
      return "a0 + a1 * a2";
    case D3DTOP_LERP:
      return "mix(a2, a1, a0)";
    default:
      return "a1";  // premodulate and the bump operations keep the first argument
  }
}

std::string FixedPixelBody(const D3D9GLPixelKey_t& k) {
  std::string s;
  char line[320];
  static const char* const kSamplers[] = {"", "sampler2D", "samplerCube", "sampler3D", "sampler2DShadow"};
  for (int stage = 0; stage < k.uStages; ++stage) {
    uint8_t type = k.aStage[stage].texType;
    // Stages without a usable texture type declare no sampler and read white further down.
    if (type == 0 || type > 4) continue;
    std::snprintf(line, sizeof(line), "layout(binding = %d) uniform %s s%d;\n", stage, kSamplers[type],
                  stage);
    s += line;
  }
  // Starting "current" as the diffuse colour lets the first stage read it as the result of a stage
  // before it.
  s += "void main() {\n  d3d_BeginPixel();\n  vec4 current = oD0, temp = vec4(0.0), tex, a0, a1, a2;\n";
  s += "  vec2 bump = vec2(0.0);\n  float bumpLuminance = 1.0;\n";
  for (int stage = 0; stage < k.uStages; ++stage) {
    const D3D9GLPixelStage_t& st = k.aStage[stage];
    std::snprintf(line, sizeof(line), "  // stage %d\n  {\n    vec4 tc = oT%d;\n", stage, stage);
    s += line;
    if (st.projectCount >= 2 && st.projectCount <= 4) {
      // Projects by the last coordinate in use: with a count of 3, (4, 2, 2) becomes (2, 1, 1).
      std::snprintf(line, sizeof(line), "    tc.xyz /= tc[%d];\n", st.projectCount - 1);
      s += line;
    }
    // A bump stage shifts the coordinates of the stage right after it, and the shift comes after
    // the projection so that it is not divided.
    if (stage > 0 && (k.aStage[stage - 1].colorOp == D3DTOP_BUMPENVMAP ||
                      k.aStage[stage - 1].colorOp == D3DTOP_BUMPENVMAPLUMINANCE))
      s += "    tc.xy += bump;\n";
    switch (st.texType) {
      case 1:
        std::snprintf(line, sizeof(line), "    tex = texture(s%d, tc.xy);\n", stage);
        break;
      case 2:
      case 3:
        std::snprintf(line, sizeof(line), "    tex = texture(s%d, tc.xyz);\n", stage);
        break;
      case 4:
        // A shadow sampler compares tc.z with the stored depth and returns one number, which is
        // spread over all four channels.
        std::snprintf(line, sizeof(line), "    tex = vec4(texture(s%d, tc.xyz));\n", stage);
        break;
      default:
        std::snprintf(line, sizeof(line), "    tex = vec4(1.0);\n");
        break;
    }
    s += line;
    if (stage > 0 && k.aStage[stage - 1].colorOp == D3DTOP_BUMPENVMAPLUMINANCE)
      s += "    tex.rgb *= bumpLuminance;\n";
    if (st.colorOp == D3DTOP_BUMPENVMAP || st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE) {
      std::snprintf(
          line, sizeof(line),
          "    bump = vec2(d3d.bumpEnv[%d].x * tex.r + d3d.bumpEnv[%d].z * tex.g,\n"
          "                d3d.bumpEnv[%d].y * tex.r + d3d.bumpEnv[%d].w * tex.g);\n"
          "    bumpLuminance = clamp(tex.b * d3d.bumpLum[%d].x + d3d.bumpLum[%d].y, 0.0, 1.0);\n  }\n",
          stage, stage, stage, stage, stage, stage);
      // The literal closes the stage's block itself, because the loop goes on without a combiner:
      // "current" passes through unchanged. bump and bumpLuminance are declared outside the blocks
      // so that the next stage can read them.
      s += line;
      continue;
    }
    std::string target = st.resultArg == D3DTA_TEMP ? "temp" : "current";
    s += "    a0 = " + StageArg(st.colorArg0, stage, st) +
         ";\n    a1 = " + StageArg(st.colorArg1, stage, st) +
         ";\n    a2 = " + StageArg(st.colorArg2, stage, st) + ";\n";
    s += "    vec3 color = clamp((" + StageOp(st.colorOp) + ").rgb, 0.0, 1.0);\n";
    if (st.colorOp == D3DTOP_DOTPRODUCT3) {
      // The dot product fills alpha as well, so the stage's alpha operation is skipped.
      s += "    " + target + " = vec4(color, color.r);\n  }\n";
      continue;
    }
    if (st.alphaOp == D3DTOP_DISABLE) {
      s += "    float alpha = current.a;\n";
    } else {
      s += "    a0 = " + StageArg(st.alphaArg0, stage, st) +
           ";\n    a1 = " + StageArg(st.alphaArg1, stage, st) +
           ";\n    a2 = " + StageArg(st.alphaArg2, stage, st) + ";\n";
      // The colour is already held in its own variable when a0 to a2 are loaded again for alpha.
      // The target is written only after both, so an alpha argument that reads "current" still
      // sees the previous stage's result.
      s += "    float alpha = clamp((" + StageOp(st.alphaOp) + ").a, 0.0, 1.0);\n";
    }
    s += "    " + target + " = vec4(color, alpha);\n  }\n";
  }
  if (k.bSpecular) s += "  current.rgb = clamp(current.rgb + oD1.rgb, 0.0, 1.0);\n";
  s += "  d3d_EndPixel(current, true);\n}\n";
  return s;
}

// One map serves all kinds of program, kept apart by the first letters of the key. Adding to a
// std::map does not move its entries, so the references handed out stay valid until
// D3D9GLProgramsForget.
std::map<std::string, D3D9GLProgram_t>& Cache() {
  static std::map<std::string, D3D9GLProgram_t> cache;
  return cache;
}

}  // namespace

const D3D9GLProgram_t& D3D9GLShaderProgram(const D3D9ShaderCore_t& shader) {
  // The key is the whole token stream, so two shader objects with the same tokens share one
  // program. The GLSL text is not part of it: the first shader's source is the one compiled.
  std::string key(shader.bPixel ? "P" : "V");
  key.append(reinterpret_cast<const char*>(shader.tokens.data()), shader.tokens.size() * sizeof(DWORD));
  auto found = Cache().find(key);
  if (found != Cache().end()) return found->second;
  D3D9GLProgram_t program = shader.bPixel
                                ? Build(GL_FRAGMENT_SHADER, PixelSource(shader.source, true, shader.uVersion))
                                : Build(GL_VERTEX_SHADER, VertexSource(shader.source, true));
  return Cache().emplace(key, std::move(program)).first->second;
}

const D3D9GLProgram_t& D3D9GLFixedVertexProgram(const D3D9GLVertexKey_t& key) {
  // Anything FixedVertexBody reads from the key must also show in Bytes(), or two different setups
  // would share one program.
  std::string k = "FV" + key.Bytes();
  auto found = Cache().find(k);
  if (found != Cache().end()) return found->second;
  return Cache().emplace(k, Build(GL_VERTEX_SHADER, VertexSource(FixedVertexBody(key), false))).first->second;
}

const D3D9GLProgram_t& D3D9GLFixedPixelProgram(const D3D9GLPixelKey_t& key) {
  std::string k = "FP" + key.Bytes();
  auto found = Cache().find(k);
  if (found != Cache().end()) return found->second;
  return Cache()
      .emplace(k, Build(GL_FRAGMENT_SHADER, PixelSource(FixedPixelBody(key), false, 0)))
      .first->second;
}

// Counts builds, failed ones included, but not cache hits; forgetting the programs does not reset
// it.
int D3D9GLProgramsCompiled() { return g_iCompiled; }

// Makes no GL call, so it can run after the context is gone. References returned earlier are dead
// from here on.
void D3D9GLProgramsForget() { Cache().clear(); }

int D3D9ProgramsCompiled() { return g_iCompiled; }
