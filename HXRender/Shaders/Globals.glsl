// Globals.glsl -- the frame's vertex registers that the material system uploads: c0-c3 the
// view-projection (its columns as rows), c4-c7 the shadow-map projection, c8 = (0, 1, 1 / the
// mesh's position scale, 2), c9 the sun direction, c10 the sun colour, c11 the camera position
// with 1/2048 in w (texture coordinates are stored multiplied by 2048), c14 the depth plane, and
// per object c15-c18 the object matrix.
vec4 ViewProject(vec4 p) { return vec4(dot(c[0], p), dot(c[1], p), dot(c[2], p), dot(c[3], p)); }
vec4 ShadowProject(vec4 p) { return vec4(dot(c[4], p), dot(c[5], p), dot(c[6], p), dot(c[7], p)); }
vec4 ObjectToWorld(vec4 p) { return vec4(dot(c[15], p), dot(c[16], p), dot(c[17], p), dot(c[18], p)); }
float SunFactor(vec3 normal) { return clamp(dot(normal, -c[9].xyz), 0.0, 1.0); }
// Projective screen coordinates of a clip position, top-left at (0, 0).
vec4 ScreenCoordinates(vec4 clip) { return vec4(0.5 * (clip.x + clip.w), 0.5 * (clip.w - clip.y), clip.z, clip.w); }
