// Landscape.glsl -- the landscape vertex (vertex format 12): cell x, height in sixteenths, cell z;
// the ground normal packed into 0..1; the six layer weights.
in vec4 v_POSITION0;
in vec4 v_NORMAL0;
in vec4 v_BLENDWEIGHT0;
in vec4 v_BLENDWEIGHT1;
vec4 LandscapePosition() { return vec4(v_POSITION0.x, v_POSITION0.y * 0.0625, v_POSITION0.z, 1.0); }
vec3 LandscapeNormal() { return v_NORMAL0.xyz * 2.0 - 1.0; }
