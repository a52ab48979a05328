// LandscapeFog.glsl -- the fog sheets that lie over the landscape (vertex format 12): a surface at
// the level g_Levels.x raised by four travelling waves (g_FogAmplitudes c6, g_FogFrequences c7,
// g_FogPhases c8, along x + z), how deep a ground point lies below it over g_FogLengths c9.x
// (the sheet's thickness) and g_FogEdgeLengths c10.x (its edge), in oD0.x and oD0.y.
// g_LandScale c0 scales the stored cell position and height.
in vec4 v_POSITION0;
in vec4 v_NORMAL0;

vec4 LandPosition() { return vec4(v_POSITION0.xyz * c[0].xyz, 1.0); }

// g_ViewProj c11-c14, its columns as rows.
vec4 LandClipPosition(vec4 p) { return vec4(dot(c[11], p), dot(c[12], p), dot(c[13], p), dot(c[14], p)); }

// The sheet's weights at a point; heightScale scales the waves.
vec4 LandFogWeights(vec4 p, float heightScale) {
  vec4 wave = sin(c[7] * (p.x + p.z) + c[8]);
  float surface = c[1].x + dot(c[6], wave) * heightScale;
  float depth = surface - p.y;
  return vec4(clamp(depth / max(c[9].x, 1e-4), 0.0, 1.0), clamp(depth / max(c[10].x, 1e-4), 0.0, 1.0), depth, 1.0);
}

// A layer's coordinates from the ground position with a transform (scale x, scale z, offset u, offset v).
vec4 LandLayer(vec4 p, vec4 t) { return vec4(p.x * t.x + t.z, p.z * t.y + t.w, 0.0, 1.0); }
