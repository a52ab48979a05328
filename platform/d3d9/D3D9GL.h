// D3D9GL.h -- the OpenGL 4.5 core headers and the process's one GL context, for the GL backend only.
//
// One context lives for the whole process: made on the first SDL window the window layer gives
// (the window must have been created with SDL_WINDOW_OPENGL), else off-screen through EGL on the
// surfaceless platform. Re-creating a Direct3D device never touches it; a context made on a window
// ends with that window, and the next device makes a new one.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

struct SDL_Window;

// Makes sure the context exists and is current; false (with the reason) when none can be made.
bool D3D9GLContextEnsure(std::string* why = nullptr);
// The SDL window the context was made on, or null when it is off-screen.
SDL_Window* D3D9GLContextWindow();
// Makes the context current on a window of the same kind (null: no change) and shows its frame.
void D3D9GLSwapWindow(SDL_Window* window);
// Reports pending GL errors to stderr when MORQUIST_GL_DEBUG is set; true when there were none.
bool D3D9GLCheck(const char* where);
