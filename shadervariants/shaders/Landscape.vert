// Landscape.vert -- the landscape kind's vertex shaders: the terrain vertex (x, stored height, z),
// optionally bent by the geomorph (FX_OPTION), lit by the sun, the ambient colour and up to twelve
// omni lights (FX_LIGHTS groups of four), fogged (FX_FOG 0 or 1), with the layers' texture
// coordinates made from the ground position and the shadow-map coordinates of the path.
//
// FX_TARGET 0 "default" and 1 "ps14" draw three passes (FX_PASS 0: layers 0-2, 1: layers 3-5,
// 2: the clouds), 2 "ps20" and 3 "ps20x" (bump-mapped sun and highlight) one. The kind's registers
// from c23 lie where the kind's pass constants put them for the target and pass; the omni lights
// at position b + 2i, colour b + 2i + 1 and range factor r + i / 4.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
#ifndef FX_LIGHTS
#define FX_LIGHTS 0
#endif
#ifndef FX_PASS
#define FX_PASS 0
#endif

#if FX_TARGET <= 1 && FX_PASS == 2
#define LS_GEO2 23
#define LS_GEO1 24
#define LS_TEXCLOUDS 25
#define LS_K 26
#define LS_GEO3 27
#define LS_PI2 c[28].y
#define LS_CLOUDS_INTENSITY c[28].x
#elif FX_TARGET <= 1
#define LS_GEO2 23
#define LS_TEX1 24
#define LS_AMBIENT 25
#define LS_TEX5 26
#define LS_K 27
#define LS_TEX4 28
#define LS_TEX0 29
#define LS_TEX3 30
#define LS_GEO1 31
#define LS_TEX2 32
#define LS_GEO3 33
#define LS_OMNI 34
#define LS_RANGES 58
#define LS_PI2 c[25].w
#elif FX_TARGET == 2
#define LS_GEO2 23
#define LS_TEX1 24
#define LS_AMBIENT 25
#define LS_TEX5 26
#define LS_K 27
#define LS_SUN 28
#define LS_TEX4 29
#define LS_TEX0 30
#define LS_TEX3 31
#define LS_GEO1 32
#define LS_TEXCLOUDS 33
#define LS_TEX2 34
#define LS_GEO3 35
#define LS_OMNI 36
#define LS_RANGES 60
#define LS_PI2 c[25].w
#else
#define LS_GEO2 23
#define LS_TEX1 24
#define LS_AMBIENT 25
#define LS_TEX5 26
#define LS_K 27
#define LS_TEX4 28
#define LS_TEX0 29
#define LS_TEX3 30
#define LS_GEO1 31
#define LS_TEXCLOUDS 32
#define LS_TEX2 33
#define LS_GEO3 34
#define LS_OMNI 36
#define LS_RANGES 60
#define LS_PI2 c[25].w
#endif

in vec4 v_POSITION0;
in vec4 v_NORMAL0;
in vec4 v_BLENDWEIGHT0;  // weights of layers 0, 1, 2
in vec4 v_BLENDWEIGHT1;  // weights of layers 3, 4, 5

vec4 M4x4(vec4 v, int r) { return vec4(dot(v, c[r]), dot(v, c[r + 1]), dot(v, c[r + 2]), dot(v, c[r + 3])); }

// A layer's coordinates from the unbent ground position: (x T.x + T.z, z T.y + T.w).
vec2 LayerCoordinates(int t) { return v_POSITION0.xz * c[t].xy + c[t].zw; }

void main() {
  vec4 k = c[LS_K];  // (0, 1, 2, 1 / height scale)
  vec4 p;
#if FX_OPTION
  // The geomorph: scale and offset by vGeo1, then a radial displacement around vGeo3's centre by
  // the polynomial vGeo2 in u = t^2, u bounded by pi^2.
  vec4 g1 = c[LS_GEO1];
  p = vec4(v_POSITION0.x * g1.y + g1.x, v_POSITION0.y * g1.w + g1.z, v_POSITION0.z * g1.y + g1.x, g1.y + g1.x);
  vec4 g3 = c[LS_GEO3];
  float dx = p.x - g3.x, dz = p.z - g3.y;
  float t = sqrt(2.0 * (dx * dx + dz * dz)) * g3.z + g3.w;
  float u = min(t * t, LS_PI2);
  vec4 g2 = c[LS_GEO2];
  p.y += ((g2.w * u + g2.z) * u + g2.y) * u * u + g2.x * u;
#else
  p = vec4(v_POSITION0.x, v_POSITION0.y * k.w, v_POSITION0.z, 1.0);
#endif
  oPos = M4x4(p, 0);

  vec4 q = M4x4(p, 4);
#if FX_TARGET == 0
  oT3 = vec4(q.x, q.y, q.z * q.w, q.w);
#elif FX_TARGET == 1
  oT3 = q;
  oT4 = vec4(q.zzz, q.w);
#else
  oT7 = q;
#endif

  vec3 n = (v_NORMAL0 * k.z - k.y).xyz;
  float sun = dot(n, -c[9].xyz);

#if FX_TARGET > 1 || FX_PASS < 2
  vec4 ambient = c[LS_AMBIENT];
  float sunDimmed = sun;
#if FX_LIGHTS > 0
  // Omni lights fade with the squared distance and vanish at their range (factor -1 / R^2); the sum
  // is normalised by its brightest channel and dims the sun from a brightness of 0.5 up.
  vec4 omni = vec4(0.0);
  for (int i = 0; i < 4 * FX_LIGHTS; ++i) {
    vec3 d = p.xyz - c[LS_OMNI + 2 * i].xyz;
    float d2 = dot(d, d);
    float e = max(d2 * c[LS_RANGES + i / 4][i % 4], -1.0);
    float a = max(dot(n, -d) * inversesqrt(d2), 0.0);
    omni += a * (1.0 + e) * c[LS_OMNI + 2 * i + 1];
  }
  float m = max(omni.r, max(omni.g, omni.b));
  ambient = (omni + ambient) / max(m, 1.0);
#if FX_TARGET <= 2
  sunDimmed = sun * min(2.0 - 2.0 * m, 1.0);
#endif
#endif
#endif

#if FX_FOG == 0
  vec3 r = c[11].xyz - p.xyz;
  float h = max(c[12].w - p.y, 0.0);
  oFog = min(dot(r, r) * c[13].x + c[13].y, h * h * c[12].x + c[12].y);
#else
  vec3 r = c[11].xyz - p.xyz;
  oFog = max(dot(r, r) * c[12].x + c[12].y, c[12].z);
#endif

#if FX_TARGET <= 1
#if FX_PASS == 0
  oT0.xy = LayerCoordinates(LS_TEX0);
  oT1.xy = LayerCoordinates(LS_TEX1);
  oT2.xy = LayerCoordinates(LS_TEX2);
  vec4 w = v_BLENDWEIGHT0;
#elif FX_PASS == 1
  oT0.xy = LayerCoordinates(LS_TEX3);
  oT1.xy = LayerCoordinates(LS_TEX4);
  oT2.xy = LayerCoordinates(LS_TEX5);
  vec4 w = v_BLENDWEIGHT1;
#endif
#if FX_PASS < 2
  oD0 = vec4(ambient.rgb, w.x);
  oD1 = vec4(w.z, w.z, w.y, sunDimmed);
#else
  oT0.xy = LayerCoordinates(LS_TEXCLOUDS);
  oD0 = vec4(sun * LS_CLOUDS_INTENSITY);
#endif
#else
  oT0 = vec4(LayerCoordinates(LS_TEX0), v_BLENDWEIGHT0.x, 1.0);
  oT1 = vec4(LayerCoordinates(LS_TEX1), v_BLENDWEIGHT0.y, 1.0);
  oT2 = vec4(LayerCoordinates(LS_TEX2), v_BLENDWEIGHT0.z, 1.0);
  oT3 = vec4(LayerCoordinates(LS_TEX3), v_BLENDWEIGHT1.x, 1.0);
  oT4 = vec4(LayerCoordinates(LS_TEX4), v_BLENDWEIGHT1.y, 1.0);
  oT5 = vec4(LayerCoordinates(LS_TEX5), v_BLENDWEIGHT1.z, 1.0);
  oT6.xy = LayerCoordinates(LS_TEXCLOUDS);
  oD1 = ambient;
#if FX_TARGET == 2
  oD0 = sunDimmed * c[LS_SUN];
#else
  // The tangent frame of the ground normal: B = (0, N.z, -N.y) x c13.z and T = B x N, both scaled
  // by c13.z (1 while the terrain is drawn), so that for an upward normal T points along +x and
  // B along -z. The sun in this frame is packed into oD0, the view vector into the w components.
  vec3 b = vec3(0.0, n.z, -n.y) * c[13].z;
  vec3 tangent = cross(b, n) * c[13].z;
  vec3 light = -c[9].xyz;
  oD0 = vec4(0.5 * vec3(dot(tangent, light), dot(b, light), dot(n, light)) + 0.5, 1.0);
  vec3 view = c[11].xyz - p.xyz;
  oT0.w = dot(tangent, view);
  oT1.w = dot(b, view);
  oT2.w = dot(n, view);
#endif
#endif
}
