// rmode_buffers.cpp -- stream and index bindings of the device (no buffers are made yet).
#include "HXRender/rmode_buffers.h"

void RenderForgetBufferBindings() {}
