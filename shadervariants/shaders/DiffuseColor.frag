// DiffuseColor.frag -- the diffusecolor kind's pixel shader: the vertex colour times the diffuse
// map (stage 3), colour and alpha alike.
layout(binding = 3) uniform sampler2D s3;

void main() { oC0 = clamp(oD0 * texture(s3, oT3.xy), 0.0, 1.0); }
