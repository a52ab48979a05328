// MaskedReflection.frag -- the pixel shader of the specularenvmask kind's reflection pass, on every
// path: the environment cube map (stage 0) times the mask (stage 1) times the faded environment
// colour of the vertices, in colour and alpha alike.
layout(binding = 0) uniform samplerCube s0;
layout(binding = 1) uniform sampler2D s1;

void main() { oC0 = oD0 * texture(s0, oT0.xyz) * texture(s1, oT1.xy); }
