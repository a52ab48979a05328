// rmode_gamma.cpp -- the gamma ramp.
#include "HXRender/rmode_gamma.h"

#include <cmath>

#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Gdi.h"

namespace {

// Turns gamma settings into a 256-step ramp per colour channel and sends it to the desktop or the
// device, depending on the current mode. The last values are kept so that unchanged settings cost
// nothing.
float g_fLastGamma = 1.0f;
float g_fLastRed = 0.0f;
float g_fLastGreen = 0.0f;
float g_fLastBlue = 0.0f;

void FillChannel(WORD* channel, float sum) {
  // A sum of 2.2 lifts step 128 to about 0.73 of full scale; a sum of 0.2 is raised to 0.5, which
  // squares the curve.
  const double exponent = 1.0 / (sum > 0.5f ? static_cast<double>(sum) : 0.5);
  for (int i = 0; i < 256; ++i) {
    double value = std::pow(i / 255.0, exponent) * 65535.0;
    if (!(value > 0.0)) value = 0.0;
    if (value > 65535.0) value = 65535.0;
    channel[i] = static_cast<WORD>(value);
  }
}

}  // namespace

void RenderSetGammaRamp(bool force, float gamma, float red, float green, float blue) {
  if (!force && std::fabs(gamma - g_fLastGamma) < 0.01f && std::fabs(red - g_fLastRed) < 0.01f &&
      std::fabs(green - g_fLastGreen) < 0.01f && std::fabs(blue - g_fLastBlue) < 0.01f)
    return;
  // Stored even when no device takes the ramp, so a new device needs a forced call.
  g_fLastGamma = gamma;
  g_fLastRed = red;
  g_fLastGreen = green;
  g_fLastBlue = blue;

  D3DGAMMARAMP ramp;
  FillChannel(ramp.red, gamma + red);
  FillChannel(ramp.green, gamma + green);
  FillChannel(ramp.blue, gamma + blue);

  if (RenderGetCurrentModeRecord()->m_bWindowed) {
    HDC dc = GetDC(g_hWnd);
    SetDeviceGammaRamp(dc, &ramp);
    ReleaseDC(g_hWnd, dc);
  } else if (g_pD3DDevice) {
    g_pD3DDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
  }
}
