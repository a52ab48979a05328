// D3D9GLContext.cpp -- the process's one OpenGL context: on an SDL window, or off-screen through EGL.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/d3d9/D3D9GL.h"
#include "platform/d3d9/D3D9GLPrograms.h"
#include "platform/d3d9/D3D9Window.h"

namespace {

// Makes one OpenGL 4.5 core context on first request and remembers the outcome, good or bad, for
// later requests. An SDL window created for OpenGL is used if there is one; otherwise EGL makes a
// context with no surface. The variables below hold that state for the whole process, and nothing
// here locks them. The calls that ask for the context or its window first drop a context whose
// window is gone, which lets the next request start afresh.
bool g_bTried = false;
bool g_bReady = false;
std::string g_Why;
SDL_Window* g_pWindow = nullptr;
// Kept beside the pointer because SDL does not reuse window ids, while a new window may get the
// address of a destroyed one.
Uint32 g_uWindowId = 0;
SDL_GLContext g_SDLContext = nullptr;
EGLDisplay g_EGLDisplay = EGL_NO_DISPLAY;
EGLContext g_EGLContext = EGL_NO_CONTEXT;

bool CreateOnWindow(SDL_Window* window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  g_SDLContext = SDL_GL_CreateContext(window);
  if (!g_SDLContext) {
    g_Why = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, g_SDLContext);
  SDL_GL_SetSwapInterval(0);
  g_pWindow = window;
  g_uWindowId = SDL_GetWindowID(window);
  return true;
}

// A context made on a window that has since been destroyed is ended (its programs with it), so
// that the window is never reached again and the next device makes a context of its own.
void EndContextOfADestroyedWindow() {
  if (!g_SDLContext || SDL_GetWindowFromID(g_uWindowId) == g_pWindow) return;
  SDL_GL_DeleteContext(g_SDLContext);
  // Deleting the context frees its programs, so the cache only has to drop its names; kept entries
  // would hand dead programs to the next context.
  D3D9GLProgramsForget();
  g_SDLContext = nullptr;
  g_pWindow = nullptr;
  g_uWindowId = 0;
  g_bTried = g_bReady = false;
  g_Why.clear();
}

bool CreateSurfaceless() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay)
    g_EGLDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (g_EGLDisplay == EGL_NO_DISPLAY) g_EGLDisplay = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (g_EGLDisplay == EGL_NO_DISPLAY || !eglInitialize(g_EGLDisplay, nullptr, nullptr)) {
    g_Why = "no EGL display";
    return false;
  }
  // EGL starts out with OpenGL ES as its current API, so this must come before eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    g_Why = "EGL has no desktop OpenGL";
    return false;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // No matching config is not yet a failure: a null config goes on to eglCreateContext, which
  // accepts it where EGL supports contexts without a config and otherwise fails there.
  if (!eglChooseConfig(g_EGLDisplay, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   4,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   5,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
  g_EGLContext = eglCreateContext(g_EGLDisplay, config, EGL_NO_CONTEXT, contextAttribs);
  if (g_EGLContext == EGL_NO_CONTEXT) {
    g_Why = "eglCreateContext failed for OpenGL 4.5 core";
    return false;
  }
  if (!eglMakeCurrent(g_EGLDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, g_EGLContext)) {
    g_Why = "eglMakeCurrent without a surface failed";
    return false;
  }
  return true;
}

}  // namespace

bool D3D9GLContextEnsure(std::string* why) {
  EndContextOfADestroyedWindow();
  if (!g_bTried) {
    // Set before the attempt, so a failure is remembered too and is printed once, not on each
    // call.
    g_bTried = true;
    SDL_Window* window = D3D9ResolveWindow(nullptr);
    g_bReady = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) ? CreateOnWindow(window)
                                                                          : CreateSurfaceless();
    if (g_bReady) {
      GLint major = 0, minor = 0;
      glGetIntegerv(GL_MAJOR_VERSION, &major);
      glGetIntegerv(GL_MINOR_VERSION, &minor);
      // Puts the version in one number: 4.6 gives 46 and passes, 3.3 gives 33 and fails.
      if (major * 10 + minor < 45) {
        g_bReady = false;
        g_Why = "OpenGL 4.5 is missing";
      }
    }
    if (!g_bReady) std::fprintf(stderr, "Direct3D stand-in: no OpenGL context (%s)\n", g_Why.c_str());
    if (g_bReady && std::getenv("MORQUIST_GL_DEBUG"))
      std::fprintf(stderr, "Direct3D stand-in: %s on %s\n", glGetString(GL_RENDERER),
                   g_pWindow ? "an SDL window" : "EGL without a surface");
  }
  if (why) *why = g_Why;
  return g_bReady;
}

SDL_Window* D3D9GLContextWindow() {
  EndContextOfADestroyedWindow();
  return g_pWindow;
}

void D3D9GLSwapWindow(SDL_Window* window) {
  if (!window || !g_SDLContext) return;
  // SDL swaps the window that is current, so the one context is moved to this window first and
  // stays there afterwards.
  if (SDL_GL_GetCurrentWindow() != window) SDL_GL_MakeCurrent(window, g_SDLContext);
  SDL_GL_SwapWindow(window);
}

bool D3D9GLCheck(const char* where) {
  static const bool enabled = std::getenv("MORQUIST_GL_DEBUG") != nullptr;
  if (!enabled) return true;
  bool clean = true;
  // GL can hold several error flags and glGetError returns and clears one at a time, so the loop
  // runs until none is left.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "GL error 0x%04x in %s\n", error, where);
    clean = false;
  }
  return clean;
}
