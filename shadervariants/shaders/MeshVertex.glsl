// MeshVertex.glsl -- what the mesh kinds' vertex shaders share: the vertex inputs, the world
// position and normal by the deformation field, packed positions, the fog field, point lights,
// texture-coordinate generators and the shadow-map coordinates of each shading path.
//
// Switches (0 when not defined): FX_DEFORM 0 rigid, 1-4 skinned with that many bones, 5 instanced;
// FX_PACKED positions stored scaled (decompressed with c8.z); FX_NORMAL the shader reads the
// normal; FX_TANGENT also the tangent and binormal (with FX_NORMAL), which take the normal's way;
// FX_FOG 0 height and distance fog, 1 squared-distance fog, 2 root-distance fog (not
// defined: no fog); FX_HEIGHT_FOG fog field 0 is the height fog alone; FX_LIGHTS 0-2 groups of
// four point lights; FX_TARGET 0 the first paths' shadow lookup, 1 "ps14", 2 "ps20".
//
// Registers: c0-c3 view x projection, c4-c7 shadow-map projection, c8 (0, 1, position scale, 2),
// c9 sun direction, c10.w 255.001, c11 camera (1/2048 in w), c12 and c13 fog, c15-c18 the object
// matrix, c19-c21 the rigid normal matrix, c30-c45 point lights (position, colour), c46-c47 their
// range factors, c48 on the matrix palette (bones 3 registers each, instances 4).
#ifndef FX_DEFORM
#define FX_DEFORM 0
#endif
#ifndef FX_PACKED
#define FX_PACKED 0
#endif
#ifndef FX_LIGHTS
#define FX_LIGHTS 0
#endif
#ifndef FX_TARGET
#define FX_TARGET 0
#endif

in vec4 v_POSITION0;
in vec4 v_TEXCOORD0;  // texture coordinates times 2048
#ifdef FX_NORMAL
in vec4 v_NORMAL0;
#endif
#ifdef FX_TANGENT
in vec4 v_NORMAL1;  // tangent
in vec4 v_NORMAL2;  // binormal
#endif
#if FX_DEFORM >= 1 && FX_DEFORM <= 4
in vec4 v_TEXCOORD1;  // bone weights in a colour's layout: the first bone in z, then y, x, w
in vec4 v_TEXCOORD2;  // bone register offsets (already times 3), the same layout
#endif

// Products with the rows of a matrix held in consecutive registers.
vec4 M4x4(vec4 v, int r) { return vec4(dot(v, c[r]), dot(v, c[r + 1]), dot(v, c[r + 2]), dot(v, c[r + 3])); }
vec3 M4x3(vec4 v, int r) { return vec3(dot(v, c[r]), dot(v, c[r + 1]), dot(v, c[r + 2])); }
vec3 M3x3(vec3 v, int r) { return vec3(dot(v, c[r].xyz), dot(v, c[r + 1].xyz), dot(v, c[r + 2].xyz)); }

// The address register of vs_1_1 takes the floor; offsets arrive as bytes times 255.001.
int Register(float offset) { return 48 + int(floor(offset)); }

vec4 g_vWorld;   // the world position P
vec3 g_vNormal;  // the world normal N (FX_NORMAL)
vec3 g_vTangent, g_vBinormal;  // the world tangent T and binormal B (FX_TANGENT)

void MeshDeform() {
#if FX_DEFORM == 0
#if FX_PACKED
  vec4 p = v_POSITION0 * c[8].zzzx + c[8].xxxy;
  g_vWorld = vec4(M4x3(p, 15) + c[18].xyz, 1.0);
#else
  g_vWorld = M4x4(v_POSITION0, 15);
#endif
#ifdef FX_NORMAL
  g_vNormal = M4x3(v_NORMAL0, 19);
#endif
#ifdef FX_TANGENT
  g_vTangent = M4x3(v_NORMAL1, 19);
  g_vBinormal = M4x3(v_NORMAL2, 19);
#endif
#elif FX_DEFORM <= 4
  // Bones taken in the order z, y, x, w, the weights used as they come (a single bone counts
  // whole); skinned positions are always scaled by c8.z.
  vec4 o = v_TEXCOORD2 * c[10].w;
  vec4 w = v_TEXCOORD1;
  int r = Register(o.z);
#if FX_DEFORM == 1
  vec4 b0 = c[r], b1 = c[r + 1], b2 = c[r + 2];
#else
  vec4 b0 = w.z * c[r], b1 = w.z * c[r + 1], b2 = w.z * c[r + 2];
  r = Register(o.y);
  b0 += w.y * c[r];
  b1 += w.y * c[r + 1];
  b2 += w.y * c[r + 2];
#if FX_DEFORM >= 3
  r = Register(o.x);
  b0 += w.x * c[r];
  b1 += w.x * c[r + 1];
  b2 += w.x * c[r + 2];
#endif
#if FX_DEFORM == 4
  r = Register(o.w);
  b0 += w.w * c[r];
  b1 += w.w * c[r + 1];
  b2 += w.w * c[r + 2];
#endif
#endif
  vec3 b = vec3(dot(b0, v_POSITION0), dot(b1, v_POSITION0), dot(b2, v_POSITION0));
  g_vWorld = M4x4(vec4(b * c[8].z, 1.0), 15);
#ifdef FX_NORMAL
  vec3 n = (v_NORMAL0 * c[8].w - c[8].y).xyz;
  g_vNormal = normalize(M3x3(vec3(dot(b0.xyz, n), dot(b1.xyz, n), dot(b2.xyz, n)), 15));
#endif
#ifdef FX_TANGENT
  vec3 t = (v_NORMAL1 * c[8].w - c[8].y).xyz;
  vec3 e = (v_NORMAL2 * c[8].w - c[8].y).xyz;
  g_vTangent = normalize(M3x3(vec3(dot(b0.xyz, t), dot(b1.xyz, t), dot(b2.xyz, t)), 15));
  g_vBinormal = normalize(M3x3(vec3(dot(b0.xyz, e), dot(b1.xyz, e), dot(b2.xyz, e)), 15));
#endif
#else
  // Instanced: the instance matrix at c48 + v0.w, whose w also takes part in the product.
  int m = Register(v_POSITION0.w);
#if FX_PACKED
  vec4 p = vec4(v_POSITION0.xyz * c[8].z, 1.0);
  g_vWorld = vec4(M4x3(p, m) + c[m + 3].xyz, 1.0);
#else
  g_vWorld = M4x4(v_POSITION0, m);
#endif
#ifdef FX_NORMAL
  vec3 n = M4x3(v_NORMAL0, m);
  float unit = inversesqrt(dot(n, n));
  g_vNormal = n * unit;
#endif
#ifdef FX_TANGENT
  // Scaled by the factor that normalises the normal.
  g_vTangent = M4x3(v_NORMAL1, m) * unit;
  g_vBinormal = M4x3(v_NORMAL2, m) * unit;
#endif
#endif
}

#ifdef FX_FOG
float MeshFog(vec4 P) {
  vec3 r = c[11].xyz - P.xyz;
  float d2 = dot(r, r);
#if FX_FOG == 0
  float h = max(c[12].w - P.y, 0.0);
#ifdef FX_HEIGHT_FOG
  return max(h * h * c[12].x + c[12].y, c[12].z);
#else
  return min(d2 * c[13].x + c[13].y, h * h * c[12].x + c[12].y);
#endif
#elif FX_FOG == 1
  return max(d2 * c[12].x + c[12].y, c[12].z);
#else
  return max(sqrt(sqrt(d2)) * c[12].x + c[12].y, c[12].z);
#endif
}
#endif

// The texture coordinates of the generator whose V row is at register v and U row at v + 1.
vec2 MeshTexGen(int v) {
  return vec2(dot(v_TEXCOORD0.xyz, c[v + 1].xyz) + c[v + 1].z, dot(v_TEXCOORD0.xyz, c[v].xyz) + c[v + 1].w);
}

#if FX_LIGHTS > 0
// The point lights of the FX_LIGHTS groups, each fading to 0 at its range: t x max(1 - q / range^2,
// 0) x colour with t the unclamped cosine term.
vec3 MeshPointLights(vec4 P, vec3 N) {
  vec3 sum = vec3(0.0);
  for (int g = 0; g < FX_LIGHTS; ++g) {
    vec4 range = c[46 + g];
    for (int j = 0; j < 4; ++j) {
      int i = 4 * g + j;
      vec3 L = c[30 + 2 * i].xyz - P.xyz;
      float q = dot(L, L);
      float a = max(-q * range[j], -1.0);
      float t = max(dot(N, L) * inversesqrt(q), 0.0);
      sum += t * (1.0 + a) * c[31 + 2 * i].rgb;
    }
  }
  return sum;
}
#endif

// The shadow-map coordinates of the shading path: a projected depth lookup on the first paths,
// the coordinates and the depth to compare on "ps14", the coordinates on "ps20".
void MeshShadowCoords(vec4 P) {
  vec4 s = M4x4(P, 4);
#if FX_TARGET == 0
  oT0 = vec4(s.x, s.y, s.z * s.w, s.w);
#elif FX_TARGET == 1
  oT0 = s;
  oT4 = vec4(s.zzz, s.w);
#else
  oT0 = s;
#endif
}
