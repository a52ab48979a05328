// vsMeshStatic.vert -- sun-lit world-space meshes (vertex format 9).
#include "MeshStatic.glsl"
