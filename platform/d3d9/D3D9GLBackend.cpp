// D3D9GLBackend.cpp -- the OpenGL backend; until it is built the GL Direct3D object cannot start.
#include "platform/d3d9/D3D9Direct3D.h"

bool D3D9GLReadAdapter(D3DADAPTER_IDENTIFIER9*, D3DCAPS9*, D3DDISPLAYMODE*, std::vector<D3DDISPLAYMODE>*, bool*) {
  return false;
}

std::unique_ptr<D3D9Backend_i> D3D9CreateGLBackend() { return nullptr; }
