// vsMeshStaticColor.vert -- sun-lit world-space meshes with a vertex colour (vertex format 10).
#define VERTEX_COLOR
#include "MeshStatic.glsl"
