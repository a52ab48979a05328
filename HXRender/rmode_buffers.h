// rmode_buffers.h -- what the device layer knows of the vertex and index buffers bound to it.
#pragma once

// Forgets the buffer of each of the 4 streams and the current index buffer.
void RenderForgetBufferBindings();
