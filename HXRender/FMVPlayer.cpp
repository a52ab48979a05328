// FMVPlayer.cpp -- full-screen movies: the movie's frame, its subtitles, skipping and ending.
#include "HXRender/FMVPlayer.h"

#include <cctype>
#include <cstring>

#include "HXRender/FMVServices.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rscreen.h"
#include "HXRender/rvideo.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/CsvReader.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "platform/movie/Bink.h"
#include "platform/sound/FSound.h"

// Plays one full-screen movie at a time, with optional subtitles from a table. ScenePlayFMV loads
// the movie, fills the shared g_FMV state and registers FMVRenderFrame as a frame callback. Each
// frame then draws the picture and the current subtitle, counts down the minimum time and checks
// for the end or a skip. EndMovie undoes the registration and setup and notifies the caller last,
// so that a notification can start the next movie.
static const char* const kRenderSourceName = "HXRender\\FMVPlayer";

namespace {
constexpr int kTextCapacity = 512;
constexpr int kFontCapacity = 256;

struct FMVState_t {
  RenderVideoTexture_c* pMovie = nullptr;
  CsvReader_c* pSubtitles = nullptr;
  bool bRow = false;  // the subtitle reader stands on a record
  FMVKeepPlaying_t pKeepPlaying = nullptr;
  FMVEndNotify_t pOnEnd = nullptr;
  float fMinimumTime = 0.0f;
  double dLastFrameTime = 0.0;
  bool bSavedWarningBoxes = false;
  bool bSoundRouted = false;
};
FMVState_t g_FMV;

// The subtitle drawing state, kept from row to row and from movie to movie.
struct FMVSubtitleStyle_t {
  float x = 0.0f, y = 0.0f, w = 0.0f;
  float kern = 0.0f, lspace = 0.0f;
  uint32_t color = 0;
  uint32_t align = 0;   // left 0, centre 1, right 2
  uint32_t valign = 0;  // top 0, bottom 8
  char font[kFontCapacity] = {};
};
FMVSubtitleStyle_t g_Style;

// Hands FSOUND's DirectSound output to Bink so both share it. This must come before the movie is
// opened, as Bink applies a sound system to movies opened afterwards.
void RouteSoundOnce() {
  if (g_FMV.bSoundRouted) return;
  // Set before the checks, so an output that is not DirectSound is not tried again until
  // FMVForgetSoundRouting.
  g_FMV.bSoundRouted = true;
  void* output = FSOUND_GetOutputHandle();
  if (FSOUND_GetOutput() == FSOUND_OUTPUT_DSOUND && output)
    BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(output));
}

bool NextSubtitle() {
  char key[64];
  // The key is read because NextRow delivers it, and is then dropped; the other cells are fetched
  // by column name.
  g_FMV.bRow = g_FMV.pSubtitles->NextRow(key, sizeof(key));
  return g_FMV.bRow;
}

// Hexadecimal digits only (after lower-casing and trimming): the colour, made opaque.
void ReadColor(const char* cell) {
  char text[64];
  size_t n = 0;
  const char* p = cell;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  for (; *p && n + 1 < sizeof(text); ++p)
    text[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  while (n > 0 && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
  text[n] = 0;
  // Eight digits are the most that 32 bits hold. An empty, longer or non-hexadecimal cell leaves
  // the previous colour in place.
  if (n == 0 || n > 8) return;
  uint32_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return;
    value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  // Six digits leave the top byte zero and the addition fills it: "ff8000" becomes 0xFFFF8000.
  g_Style.color = value + 0xFF000000u;
}

// Each cell is first read as text, because a blank one means "as before": if one row sets x to
// 0.25 and the next leaves it blank, the second is drawn at 0.25 too. Unknown alignment words also
// change nothing.
void ReadStyle(CsvReader_c* table) {
  char cell[kFontCapacity];
  float value;
  if (table->GetString("x", cell, sizeof(cell)) && cell[0] && table->GetFloat("x", &value)) g_Style.x = value;
  if (table->GetString("y", cell, sizeof(cell)) && cell[0] && table->GetFloat("y", &value)) g_Style.y = value;
  if (table->GetString("w", cell, sizeof(cell)) && cell[0] && table->GetFloat("w", &value)) g_Style.w = value;
  if (table->GetString("kern", cell, sizeof(cell)) && cell[0] && table->GetFloat("kern", &value))
    g_Style.kern = value;
  if (table->GetString("lspace", cell, sizeof(cell)) && cell[0] && table->GetFloat("lspace", &value))
    g_Style.lspace = value;
  if (table->GetString("color", cell, sizeof(cell)) && cell[0]) ReadColor(cell);
  if (table->GetString("align", cell, sizeof(cell))) {
    if (!std::strcmp(cell, "left"))
      g_Style.align = 0;
    else if (!std::strcmp(cell, "center"))
      g_Style.align = 1;
    else if (!std::strcmp(cell, "right"))
      g_Style.align = 2;
  }
  if (table->GetString("valign", cell, sizeof(cell))) {
    if (!std::strcmp(cell, "top"))
      g_Style.valign = 0;
    else if (!std::strcmp(cell, "bottom"))
      g_Style.valign = 8;
  }
  // The font is opened once as a trial, so a name that cannot be used does not replace the one in
  // force.
  if (table->GetString("font", cell, sizeof(cell)) && cell[0] && FontBegin2D(cell, true)) {
    FontEnd2D();
    std::memcpy(g_Style.font, cell, sizeof(g_Style.font));  // both hold 255 characters and the end
  }
}

// Skips rows that are over, then draws the row whose range holds the frame, both ends included.
// With rows 10-20 and 30-40, frame 20 shows the first, frame 25 consumes it and draws nothing, and
// frame 30 shows the second. This relies on rows sorted by time.
void DrawSubtitles(int frame) {
  CsvReader_c* table = g_FMV.pSubtitles;
  if (!table) return;
  char text[kTextCapacity];
  for (;;) {
    int32_t start, end;
    if (!g_FMV.bRow || !table->GetInt("start", &start) || !table->GetInt("end", &end) ||
        !table->GetString("text", text, sizeof(text)))
      return;
    if (frame > end) {
      // A row whose time has passed is consumed for good.
      NextSubtitle();
      continue;
    }
    if (frame < start) return;
    break;
  }
  // Styles are read just for a row that is drawn, so a row passed over does not hand its settings
  // on.
  ReadStyle(table);
  if (!FontBegin2D(g_Style.font, true)) return;
  FontRect_t rect = {g_Style.x, g_Style.y, g_Style.x + g_Style.w, g_Style.y + 1.0f};
  // The two alignments occupy different bits and combine: bottom and centre give 8 | 1 = 9.
  FontDrawTextInRect(&rect, g_Style.color, text, g_Style.valign | g_Style.align | JF_FONTBREAK, g_Style.kern,
                     g_Style.lspace);
  FontEnd2D();
}

void DrawMovie(RenderVideoTexture_c* movie) {
  float movieAspect =
      movie->GetHeight() > 0 ? static_cast<float>(movie->GetWidth()) / movie->GetHeight() : 1.0f;
  // In a window the screen is taken as 4:3, whatever the window's real shape.
  float screenAspect = g_EngineSettings.m_bRFullscreen ? g_EngineSettings.m_fRAspect : 4.0f / 3.0f;
  float x, y;
  FMVMovieExtents(movieAspect, screenAspect, &x, &y);
  // The black shows as bars wherever the movie does not cover the screen. Depth is not cleared,
  // which is why the depth test below is set to pass everything.
  RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetTexture(movie);
  DrawSetTextureAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  DrawSetTextureCombiner(DRAW_COMBINE_TEXTURE);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  // Counter-clockwise on screen, so the default clockwise culling keeps both triangles.
  const float corners[6][4] = {{-x, y, 0, 0}, {-x, -y, 0, 1}, {x, -y, 1, 1},
                               {-x, y, 0, 0}, {x, -y, 1, 1},  {x, y, 1, 0}};
  for (const auto& c : corners) {
    DrawTexCoord(c[2], c[3]);
    DrawVertex3(c[0], c[1], 0.5f);
  }
  DrawPrimEnd();
  DrawEnd();
  DrawSetTexture(nullptr);
  // Puts each stage back on the texture coordinate set of its own number, Direct3D's default, for
  // whatever is drawn next.
  for (DWORD stage = 0; stage < 3; ++stage) RenderSetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
}

void EndMovie() {
  RenderVideoTexture_c* movie = g_FMV.pMovie;
  // Cleared first, so that FMVGetMovie and a new ScenePlayFMV see no movie from here on.
  g_FMV.pMovie = nullptr;
  if (movie) movie->Release();
  if (g_FMV.pSubtitles) {
    g_FMV.pSubtitles->Close();
    delete g_FMV.pSubtitles;
    g_FMV.pSubtitles = nullptr;
  }
  g_FrameCallbacks.Unregister(FMVRenderFrame);
  g_ActivateCallbacks.Unregister(FMVSetActive);
  SetWarningMessageBoxes(g_FMV.bSavedWarningBoxes);
  // The callback is copied out and called after all else is undone. If it starts another movie,
  // that movie's callbacks, warning setting and notification are then not wiped by the rest of
  // this function.
  FMVEndNotify_t onEnd = g_FMV.pOnEnd;
  g_FMV.pOnEnd = nullptr;
  g_FMV.pKeepPlaying = nullptr;
  if (onEnd) onEnd();
}
}  // namespace

void FMVMovieExtents(float movieAspect, float screenAspect, float* x, float* y) {
  // Fits the whole movie in the screen with its shape kept, as half-extents in a range of -1 to 1.
  // A 16:9 movie on a 4:3 screen gives r = 0.75, so x = 1 and y = 0.75; a 4:3 movie on 16:9 gives
  // r = 1.33, so x = 0.75 and y = 1.
  float r = movieAspect > 0.0f ? screenAspect / movieAspect : 1.0f;
  if (r > 1.0f) {
    *x = 1.0f / r;
    *y = 1.0f;
  } else {
    *x = 1.0f;
    *y = r;
  }
}

bool ScenePlayFMV(const char* movie, const char* subtitles, FMVKeepPlaying_t keepPlaying, float minimumTime,
                  FMVEndNotify_t onEnd) {
  // One movie at a time: a second start would lose the first and run the frame twice.
  if (g_FMV.pMovie || !movie) return false;
  RouteSoundOnce();
  RenderTextureObject_c* texture = RenderTextureLoad(movie, false, D3DPOOL_MANAGED);
  // The loader may return an ordinary texture, or none; neither can be played, so the reference is
  // dropped and onEnd is not called.
  auto* video = dynamic_cast<RenderVideoTexture_c*>(texture);
  if (!video) {
    if (texture) texture->Release();
    return false;
  }
  video->SetLoop(false);
  if (subtitles) {
    auto* table = new CsvReader_c(true);
    if (table->Open(subtitles, 2, nullptr, ";") && table->Rewind()) {
      // Stored before the first row is read, because NextSubtitle works on g_FMV. A table that
      // fails to open or has no rows is discarded and the movie plays without subtitles.
      g_FMV.pSubtitles = table;
      if (!NextSubtitle()) {
        g_FMV.pSubtitles = nullptr;
        delete table;
      }
    } else {
      delete table;
    }
  }
  g_FMV.pMovie = video;
  g_FMV.pKeepPlaying = keepPlaying;
  g_FMV.pOnEnd = onEnd;
  g_FMV.fMinimumTime = minimumTime;
  // Saved so that EndMovie can restore the caller's setting; the boxes stay off while the movie
  // runs.
  g_FMV.bSavedWarningBoxes = GetWarningMessageBoxes();
  SetWarningMessageBoxes(false);
  g_FMV.dLastFrameTime = TimeGetSeconds();
  g_FrameCallbacks.Add(FMVRenderFrame, true);
  g_ActivateCallbacks.Add(FMVSetActive);
  return true;
}

void FMVAbandon() {
  if (!g_FMV.pMovie) return;
  // Dropped before EndMovie, which would otherwise notify the caller of an abandoned movie.
  g_FMV.pOnEnd = nullptr;
  EndMovie();
}

void FMVSetActive(bool active) {
  if (g_FMV.pMovie) g_FMV.pMovie->Pause(!active);
}

void FMVRenderFrame() {
  RenderVideoTexture_c* movie = g_FMV.pMovie;
  if (!movie) return;
  RenderBeginFrame();
  ScreenBeginFrame();
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  DrawMovie(movie);
  DrawSubtitles(movie->GetCurrentFrame());
  ScreenResolve(0, nullptr);
  ScreenEndFrame();
  RenderPresent(nullptr);

  double now = TimeGetSeconds();
  double dt = now - g_FMV.dLastFrameTime;
  // Steps are at least a millisecond. After a shorter one the stored time stays, so the real time
  // that passed is still part of the next difference.
  if (dt < 0.001) {
    dt = 0.001;
  } else {
    g_FMV.dLastFrameTime = now;
  }
  g_FMV.fMinimumTime -= static_cast<float>(dt);
  RenderModuleUpdate(dt);

  // The callback is asked on every frame, even during the minimum time, but its answer counts once
  // the time has run out. With a minimum of 2 seconds, a key pressed and released at 1.5 is lost.
  // Without a callback the movie cannot be skipped.
  bool skip = g_FMV.pKeepPlaying && !g_FMV.pKeepPlaying() && g_FMV.fMinimumTime <= 0.0f;
  // Kept last, since EndMovie releases the movie and its notification may already have started
  // another.
  if (movie->IsAtEnd() || skip) EndMovie();
}

bool FMVNoSkipKey() {
  InputPollDevices();
  // The event list ends at a zero entry. An event stops the movie when its low byte is 1 and bit
  // 0x8000 is clear: 0x0001 does, 0x8001 does not.
  for (const uint16_t* e = InputGetKeyEvents(); e && *e; ++e)
    if ((*e & 0xFF) == 1 && !(*e & 0x8000)) return false;
  // Any mouse button held down also ends the movie.
  return InputGetMouseButtonMask() == 0;
}

RenderVideoTexture_c* FMVGetMovie() { return g_FMV.pMovie; }

// Makes the next ScenePlayFMV pass Bink the output handle that is current at that time.
void FMVForgetSoundRouting() { g_FMV.bSoundRouted = false; }
