// LandLighting.cpp -- the active lighting configuration, the lighting update and the lighting
// commands of level scripts.
#include "scene/LandLighting.h"

#include <cmath>

#include "HXRender/RenderMesh.h"
#include "core/ConsoleCommand.h"
#include "core/LinkList.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "scene/SceneDayTime.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Declared this early so that code above the definition can name it; the LandLighting_c
// constructor hands it out as the hour provider.
float ActiveHour();

// Both the start value of the current set and what LandLightingReset restores. The blended set
// inside it, m_Set, is not assigned here and keeps the values of its own constructor.
LandLightingCurrent_t DefaultSet() {
  LandLightingCurrent_t c;
  c.m_vDiffuse = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
  c.m_vAmbient = D3DXVECTOR4(0.4f, 0.4f, 0.4f, 1.0f);
  c.m_vSpecular = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 0.3f);
  c.m_fSpecularPower = 4.0f;
  c.m_fShadowTransp = 0.5f;
  c.m_fTrailBrightness = 1.0f;
  c.m_fGlow1 = 0.0f;
  c.m_fGlow2 = 0.0f;
  c.m_fCloudsIntensity = 0.5f;
  FogParamsInit(&c.m_Fog);
  c.m_vLightDirection = D3DXVECTOR4(0.5f, -0.8f, 0.33f, 0.0f);
  c.m_bGlow = 0;
  c.m_iMode = 0;
  // The same value the update computes when the night factor is 0: (x * 0 + 1) / 255.
  c.m_fNightBrightness = 1.0f / 255.0f;
  return c;
}

LandLighting_c g_Active;
LandLightingCurrent_t g_Current = DefaultSet();

// The fade runs while m_dTimeLeft is above 0: the factor moves by m_fRate per second, and the last
// step puts it exactly on the target so that rounding does not pile up.
struct IndoorFade_t {
  float m_fFactor = 0.0f;
  float m_fRate = 0.0f;
  float m_fTarget = 0.0f;
  double m_dTimeLeft = 0.0;
} g_Indoor;

// A multiplier for the red, green and blue of the set's colours; (1, 1, 1) changes nothing. It
// moves in the same manner as the indoor fade, by a rate per second while time is left.
struct Tint_t {
  D3DXVECTOR3 m_vCurrent{1, 1, 1};
  D3DXVECTOR3 m_vRate{0, 0, 0};
  D3DXVECTOR3 m_vTarget{1, 1, 1};
  double m_dTimeLeft = 0.0;
} g_Tint;

float ActiveHour() { return g_Active.m_fHour; }

// Written with two products so that 0 gives exactly a and 1 gives exactly b, which keeps the blend
// continuous where one stretch of the day meets the next.
float Lerp(float a, float b, float f) { return (1.0f - f) * a + f * b; }

D3DXCOLOR LerpColour(const D3DXCOLOR& a, const D3DXCOLOR& b, float f) {
  return D3DXCOLOR(Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f));
}

// Each of the three colour bytes interpolated and rounded, the floats interpolated, the first
// record's mode word and top colour byte kept.
FogParams_t LerpRecord(const FogParams_t& a, const FogParams_t& b, float f) {
  FogParams_t out = a;
  uint32_t colour = a.m_uColour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float ca = static_cast<float>((a.m_uColour >> shift) & 0xFFu);
    const float cb = static_cast<float>((b.m_uColour >> shift) & 0xFFu);
    // Rounded to the nearest whole byte, halves away from zero: 10 and 20 at 0.25 give 12.5,
    // stored as 13.
    const auto c = static_cast<uint32_t>(std::lround(Lerp(ca, cb, f)));
    colour |= (c & 0xFFu) << shift;
  }
  out.m_uColour = colour;
  out.m_fStart = Lerp(a.m_fStart, b.m_fStart, f);
  out.m_fEnd = Lerp(a.m_fEnd, b.m_fEnd, f);
  out.m_fEndFactor = Lerp(a.m_fEndFactor, b.m_fEndFactor, f);
  out.m_fExtra = Lerp(a.m_fExtra, b.m_fExtra, f);
  return out;
}

LandLightingSet_t BlendSets(const LandLightingSet_t& a, const LandLightingSet_t& b, float f) {
  // Starting from a copy of the first set means that whatever is not blended below, such as
  // m_auFurther, comes from a.
  LandLightingSet_t out = a;
  out.m_FirstColour = LerpColour(a.m_FirstColour, b.m_FirstColour, f);
  out.m_SecondColour = LerpColour(a.m_SecondColour, b.m_SecondColour, f);
  out.m_ThirdColour = LerpColour(a.m_ThirdColour, b.m_ThirdColour, f);
  out.m_fFirstFactor = Lerp(a.m_fFirstFactor, b.m_fFirstFactor, f);
  out.m_fSecondFactor = Lerp(a.m_fSecondFactor, b.m_fSecondFactor, f);
  out.m_fThirdFactor = Lerp(a.m_fThirdFactor, b.m_fThirdFactor, f);
  out.m_fFourthFactor = Lerp(a.m_fFourthFactor, b.m_fFourthFactor, f);
  out.m_fFifthFactor = Lerp(a.m_fFifthFactor, b.m_fFifthFactor, f);
  for (int k = 0; k < 5; ++k) out.m_aFog[k] = LerpRecord(a.m_aFog[k], b.m_aFog[k], f);
  out.m_fSixthFactor = Lerp(a.m_fSixthFactor, b.m_fSixthFactor, f);
  out.m_SixthFog = LerpRecord(a.m_SixthFog, b.m_SixthFog, f);
  return out;
}

// f between two breakpoints; equal breakpoints give 0.
float Fraction(float x, float from, float to) { return to != from ? (x - from) / (to - from) : 0.0f; }

// The two sets of the hour's stretch of the day and the fraction between them.
void DaySegment(float hour, int* s0, int* s1, float* f) {
  // Both ends of a stretch are inclusive. An hour exactly on a shared breakpoint is taken by the
  // earlier stretch with fraction 1, which gives the same set as the later stretch would with
  // fraction 0.
  for (int i = 1; i < kSceneDayTimeEntries; ++i) {
    const SceneDayTimeEntry_t& a = *SceneDayTimeGet(i - 1);
    const SceneDayTimeEntry_t& b = *SceneDayTimeGet(i);
    if (a.m_fHour <= hour && hour <= b.m_fHour) {
      *s0 = a.m_iSet, *s1 = b.m_iSet;
      *f = Fraction(hour, a.m_fHour, b.m_fHour);
      return;
    }
  }
  const SceneDayTimeEntry_t& last = *SceneDayTimeGet(7);
  const SceneDayTimeEntry_t& first = *SceneDayTimeGet(0);
  // The stretch that runs over midnight. With a last breakpoint at 22 and a first one at 4, hour 1
  // becomes 25 in a span from 22 to 28, so the fraction is 3 / 6 = 0.5.
  const float h = hour < last.m_fHour ? hour + 24.0f : hour;
  *s0 = last.m_iSet, *s1 = first.m_iSet;
  *f = Fraction(h, last.m_fHour, first.m_fHour + 24.0f);
}

// An index outside 0 to 3 from the day-time table falls back to set 0 instead of reading past the
// array.
const LandLightingSet_t& SetAt(int index) { return g_Active.m_aSets[index >= 0 && index < 4 ? index : 0]; }

// The sun's quadrant from the direction published last frame (its x and z), 0..4.
int SunQuadrant() {
  // The angle lies between -pi and pi, so the sum lies between 0 and 4. The start direction (x
  // 0.5, z 0.33) has an angle of about 0.583, which gives 2.37 and so quadrant 2. The value 4
  // comes up at the angle pi itself, which is why five fog records are needed.
  const float q = std::floor(
      2.0f * std::atan2(g_Current.m_vLightDirection.z, g_Current.m_vLightDirection.x) / kPi + 2.0f);
  // Written as a negation so that a value that is no number also ends here, before the conversion
  // to int, which is undefined for it.
  if (!(q > 0.0f)) return 0;
  return q > 4.0f ? 4 : static_cast<int>(q);
}

// The sun makes one turn in 24 hours on an ellipse whose half axes are the path's width and depth.
// k is the ellipse's radius at the angle a, and m scales (k, 1) to unit length. At hour 8 with
// width 1.3, a is 0, k is 1.3 and m about 0.61, so the direction is about (-0.79, -0.61, 0). The y
// part is negative at every hour, so the light travels downward by night too.
D3DXVECTOR4 SunDirection(float skyHour) {
  const float a = (8.0f - skyHour) * kPi / 12.0f;
  const float p = std::cos(a) / g_Active.m_fSunPathWidth;
  const float q = std::sin(a) / g_Active.m_fSunPathDepth;
  const float k = std::sqrt(1.0f / (p * p + q * q));
  const float m = std::sqrt(1.0f / (k * k + 1.0f));
  const D3DXVECTOR4 sun(-m * k * std::cos(a), -m, -m * k * std::sin(a), 1.0f);
  // A path of no width or depth (or a clock that is no number): the sun straight overhead.
  if (!std::isfinite(sun.x) || !std::isfinite(sun.y) || !std::isfinite(sun.z))
    return D3DXVECTOR4(0, -1, 0, 1);
  return sun;
}

void StepTint(double dt) {
  // With no motion under way the current tint stays as it is, so a finished tint remains in force
  // until another is set or the lighting is reset.
  if (g_Tint.m_dTimeLeft <= 0.0) return;
  if (dt < g_Tint.m_dTimeLeft) {
    g_Tint.m_dTimeLeft -= dt;
    g_Tint.m_vCurrent += g_Tint.m_vRate * static_cast<float>(dt);
  } else {
    g_Tint.m_dTimeLeft = 0.0;
    g_Tint.m_vCurrent = g_Tint.m_vTarget;
  }
}

// Alpha is left alone, as the tint has three components.
void Tint(D3DXCOLOR* colour) {
  colour->r *= g_Tint.m_vCurrent.x;
  colour->g *= g_Tint.m_vCurrent.y;
  colour->b *= g_Tint.m_vCurrent.z;
}

D3DXVECTOR4 Vector(const D3DXCOLOR& c) { return D3DXVECTOR4(c.r, c.g, c.b, c.a); }

class ConCmd_landscape_lighting_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_lighting_c() : ConsoleCommand_c("landscape_lighting", "nnnnnnn") {
    m_pHelp = "lighting settings";
  }
  void Execute(const ConArgs_c& args, bool& result) override {
    // Working on a copy of the active configuration keeps what the seven arguments do not name,
    // above all the four lighting sets.
    LandLighting_c lighting = g_Active;
    lighting.m_fTimeSpeed = args.GetFloat(0);
    lighting.m_iMode = args.GetInt(1);
    lighting.m_fSunPathDepth = args.GetFloat(2);
    lighting.m_fSunPathWidth = args.GetFloat(3);
    lighting.m_bSwitch = args.GetBool(4);
    lighting.m_bFixedSky = args.GetBool(5);
    lighting.m_fFixedSkyHour = args.GetFloat(6);
    LandLightingSetParams(&lighting, false);
    // A map's lighting starts from the standard day; "landscape_lighting_time" moves the hours.
    SceneDayTimeReset();
  }
};

class ConCmd_landscape_lighting_key_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_lighting_key_c()
      : ConsoleCommand_c("landscape_lighting_key", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn") {
    m_pHelp = "lighting key settings";
  }
  void Execute(const ConArgs_c& args, bool& result) override {
    // A new set and not a copy of the stored one: the fog modes and the sixth fog record, which
    // the arguments do not carry, get the constructor's values.
    LandLightingSet_t set;
    const int32_t index = LandLightingSetFromArgs(&set, args);
    // The index comes straight from the script, so it has to be checked before it is used on
    // m_aSets.
    if (index < 0 || index > 3) {
      Warning("landscape_lighting_key: no lighting set %d (0 to 3)", index);
      return;
    }
    LandLighting_c lighting = g_Active;
    lighting.m_aSets[index] = set;
    // Sets 0 to 2 leave the clocks running as they were. Set 3 also stops the day at noon: the
    // speed becomes 0 and, because the hour is taken over, both clocks stand at 12 until a later
    // command changes the speed.
    if (index != 3) {
      LandLightingSetParams(&lighting, false);
      return;
    }
    lighting.m_fHour = 12.0f;
    lighting.m_fTimeSpeed = 0.0f;
    LandLightingSetParams(&lighting, true);
  }
};

ConCmd_landscape_lighting_c g_LightingCommand;
ConCmd_landscape_lighting_key_c g_LightingKeyCommand;

}  // namespace

void (*g_pfnWorldLightQuery)(D3DXVECTOR4*, D3DXVECTOR4*, D3DXVECTOR4*) = nullptr;
FogParams_t* (*g_pfnWorldFogQuery)(FogParams_t*) = nullptr;

// What the landscape lighting asks of the world, in the one list of links that the game's start is checked
// against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnWorldLightQuery),
    LINK_ENTRY(g_pfnWorldFogQuery),
};
}  // namespace

// Every instance built this way installs the same function, which reads g_Active and not the new
// instance. Copies made from g_Active do not run this constructor.
LandLighting_c::LandLighting_c() { SceneSetHourProvider(ActiveHour); }

const LandLighting_c* LandLightingGetParams() { return &g_Active; }

void LandLightingSetParams(const LandLighting_c* params, bool takeHour) {
  if (!params) return;
  // The clocks are saved first because the assignment below overwrites the whole configuration.
  // The sky clock inside params is not used in either case.
  const float hour = g_Active.m_fHour, sky = g_Active.m_fSkyClock;
  g_Active = *params;
  if (takeHour) {
    g_Active.m_fSkyClock = params->m_fHour;
  } else {
    g_Active.m_fHour = hour;
    g_Active.m_fSkyClock = sky;
  }
}

LandLightingCurrent_t* LandLightingGetCurrent() { return &g_Current; }

// The active configuration, with its clocks and sets, is not touched; the next update computes a
// new current set from it.
void LandLightingReset() {
  g_Current = DefaultSet();
  g_Indoor = IndoorFade_t{};
  g_Tint = Tint_t{};
}

void LightingSetIndoor(bool indoors) {
  g_Indoor.m_fTarget = indoors ? 1.0f : 0.0f;
  // The remaining distance divided by half a second. Turning back at factor 0.25 gives a rate of 2
  // * (0 - 0.25) = -0.5, which reaches 0 after 0.5 seconds without a jump.
  g_Indoor.m_fRate = 2.0f * (g_Indoor.m_fTarget - g_Indoor.m_fFactor);
  g_Indoor.m_dTimeLeft = 0.5;
}

float LightingGetIndoorFactor() { return g_Indoor.m_fFactor; }

void LandLightingSetTint(float r, float g, float b, double seconds) {
  const D3DXVECTOR3 target(r, g, b);
  // Without this a caller that repeats its request each frame would keep restarting the motion
  // with the full time. With 1.5 seconds left, a repeat asking for 2 seconds is ignored, while one
  // asking for 1 second replaces the motion.
  if (g_Tint.m_dTimeLeft > 0.0 && g_Tint.m_vTarget == target && g_Tint.m_dTimeLeft <= seconds) return;
  g_Tint.m_vTarget = target;
  // Also keeps a zero time out of the division below.
  if (seconds <= 0.0) {
    g_Tint.m_vCurrent = target;
    g_Tint.m_dTimeLeft = 0.0;
    return;
  }
  // Measured from where the tint stands now, so a new target in mid-motion changes the direction
  // but not the present colour.
  g_Tint.m_vRate = (target - g_Tint.m_vCurrent) / static_cast<float>(seconds);
  g_Tint.m_dTimeLeft = seconds;
}

D3DXVECTOR3 LandLightingGetTint() { return g_Tint.m_vCurrent; }
D3DXVECTOR3 LandLightingGetTintTarget() { return g_Tint.m_vTarget; }

void LandLightingUpdate(double frameTime) {
  LandLighting_c& l = g_Active;
  const float dt = static_cast<float>(frameTime);
  // 1-3: the clocks, the indoor fade, the wrap of the clocks.
  l.m_fHour += dt * l.m_fTimeSpeed;
  // A scale near zero holds the sky clock still; the wrap below divides by this scale.
  if (std::fabs(l.m_fSkyClockScale) > 0.001f) l.m_fSkyClock += dt * l.m_fTimeSpeed;
  if (g_Indoor.m_dTimeLeft > 0.0) {
    if (frameTime < g_Indoor.m_dTimeLeft) {
      g_Indoor.m_dTimeLeft -= frameTime;
      g_Indoor.m_fFactor += g_Indoor.m_fRate * dt;
    } else {
      g_Indoor.m_dTimeLeft = 0.0;
      g_Indoor.m_fFactor = g_Indoor.m_fTarget;
    }
  }
  // A clock that is no number would match no stretch of the day and leave the sets unset.
  if (!std::isfinite(l.m_fHour)) l.m_fHour = 0.0f;
  if (!std::isfinite(l.m_fSkyClock)) l.m_fSkyClock = 0.0f;
  // Takes off whole days: 49.5 loses two of them and becomes 1.5.
  if (l.m_fHour >= 24.0f) l.m_fHour -= std::floor(l.m_fHour / 24.0f) * 24.0f;
  // A clock running backwards stops at 0; it does not wrap round to the evening.
  if (l.m_fHour < 0.0f) l.m_fHour = 0.0f;
  // Taken before the wrap and used again for the sun below. A value of 24 or more there does no
  // harm, because the sun's path repeats every 24 hours.
  const float scaled = l.m_fSkyClock * l.m_fSkyClockScale;
  // The whole days are converted back into units of the unscaled clock. With scale 2 and clock
  // 12.5 the scaled hour is 25, so 24 / 2 = 12 is taken off and 0.5 is left, scaled hour 1.
  if (scaled >= 24.0f) l.m_fSkyClock -= std::floor(scaled / 24.0f) * 24.0f / l.m_fSkyClockScale;
  if (l.m_fSkyClock < 0.0f) l.m_fSkyClock = 0.0f;

  // 4-5: the stretch of the day and the blend of its two sets.
  int s0 = 0, s1 = 0;
  float f = 0.0f;
  DaySegment(l.m_fHour, &s0, &s1, &f);
  // A local copy in both cases, so the shadow term and the tint applied below do not build up in
  // the active sets from frame to frame.
  LandLightingSet_t set = s0 == s1 ? SetAt(s0) : BlendSets(SetAt(s0), SetAt(s1), f);
  // The quadrant is worked out from the previous frame's direction, since g_Current is not
  // rewritten until the end of this function.
  const FogParams_t& record = set.m_aFog[l.m_iMode == 2 ? SunQuadrant() : 0];

  // 6: indoors, the shadow term of a shadow-mapped view.
  if (g_EngineSettings.m_bRShadowmap) set.m_fThirdFactor += set.m_fFourthFactor * g_Indoor.m_fFactor;

  // 7: the fog.
  FogParams_t fog = record;
  // The fog setting is held between 1 and 1.25, so it can push the fog away by up to a quarter but
  // not bring it closer.
  const float rFog = g_EngineSettings.m_fRFog < 1.0f
                         ? 1.0f
                         : (g_EngineSettings.m_fRFog > 1.25f ? 1.25f : g_EngineSettings.m_fRFog);
  if (l.m_iMode == 0) {
    FogParamsReset(&fog);
  } else if (l.m_iMode == 4) {
    fog.m_fStart += 1024.0f;
    fog.m_fEndFactor *= rFog;
  } else {
    // Start and end grow together: at 1.25 a range from 100 to 1000 becomes 125 to 1250.
    fog.m_fStart *= rFog;
    fog.m_fEnd *= rFog;
  }
  if (l.m_iMode != 0) fog.m_uMode = static_cast<uint32_t>(l.m_iMode);

  // 8: the sun.
  const float skyHour =
      l.m_bFixedSky ? l.m_fFixedSkyHour : (std::fabs(l.m_fSkyClockScale) > 0.001f ? scaled : l.m_fSkyClock);
  const D3DXVECTOR4 sun = SunDirection(skyHour);

  // 9: the tint of the three colours.
  StepTint(frameTime);
  Tint(&set.m_FirstColour);
  Tint(&set.m_SecondColour);
  Tint(&set.m_ThirdColour);

  // 10: the night.
  const float night = l.m_bFixedSky ? 0.0f : SceneDayTimeNightFactor(l.m_fHour);
  // With a brighten setting of 50 and a night factor of 0.5 this is 26 / 255, about 0.1.
  const float brightness = (g_EngineSettings.m_fRNpcBrighten * night + 1.0f) / 255.0f;

  LandLightingCurrent_t& c = g_Current;
  // Stored with the tint and the indoor term already in it. Its fog records are the blended ones
  // before the mode and the fog setting changed them; the finished fog is in m_Fog.
  c.m_Set = set;
  c.m_iMode = l.m_iMode;
  c.m_vDiffuse = Vector(set.m_FirstColour);
  c.m_vAmbient = Vector(set.m_SecondColour);
  c.m_vSpecular = Vector(set.m_ThirdColour);
  c.m_fSpecularPower = set.m_fFirstFactor;
  c.m_fShadowTransp = set.m_fSecondFactor;
  c.m_fTrailBrightness = set.m_fThirdFactor;
  c.m_fGlow1 = set.m_fFourthFactor;
  c.m_fGlow2 = set.m_fFifthFactor;
  c.m_fCloudsIntensity = set.m_fSixthFactor;
  c.m_Fog = fog;
  // The fourth component is set to 0 here, while SunDirection returns 1 in it.
  c.m_vLightDirection = D3DXVECTOR4(sun.x, sun.y, sun.z, 0.0f);
  c.m_bGlow = l.m_bSwitch;
  c.m_fNightBrightness = brightness;
  g_fSceneColorScale = brightness;
}

void LandLightingRegisterCommands() {
  ConsoleCommand_c::Register(&g_LightingCommand, true);
  ConsoleCommand_c::Register(&g_LightingKeyCommand, true);
}
