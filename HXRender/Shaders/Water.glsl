// Water.glsl -- the water surface over the landscape's cached tile vertices (vertex format 12).
// c0 = (1, 1/16, 0, 15.9375) scales the stored cell position and height, c3.w is the water height,
// c7-c10 the view-projection (its columns as rows) and c32 the tile's mirror transform
// (scale x, scale z, offset x, offset z).
in vec4 v_POSITION0;

// The surface point above the vertex; the land height under it in *ground.
vec4 WaterSurfacePosition(out float ground) {
  vec4 p = vec4(v_POSITION0.x * c[0].x, v_POSITION0.y * c[0].y, v_POSITION0.z * c[0].x, 1.0);
  p.x = p.x * c[32].x + c[32].z;
  p.z = p.z * c[32].y + c[32].w;
  ground = p.y;
  p.y = c[3].w;
  return p;
}

vec4 WaterClipPosition(vec4 p) { return vec4(dot(c[7], p), dot(c[8], p), dot(c[9], p), dot(c[10], p)); }
