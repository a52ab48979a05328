// WaterSettings.cpp -- the water settings record and the "landscape_water" command that fills it.
#include <cstring>

#include "HXWorld/Water.h"
#include "core/ConsoleCommand.h"

// Holds the level's water settings, which start at the constructor's defaults and are then filled
// by the console command through SetFromArgs. The command changes this record and nothing else:
// textures, foam and the active height follow when WaterSetupLevel passes the record to
// WaterSetup.
WaterSettings_t g_WaterLevelSettings;

namespace {

// Null text becomes an empty name, and a name of kNameSize characters or more is cut; strncpy
// writes no terminator in that case, so the last byte is set by hand.
void CopyName(char* out, const char* text) {
  std::strncpy(out, text ? text : "", WaterSettings_t::kNameSize - 1);
  out[WaterSettings_t::kNameSize - 1] = '\0';
}

class ConCmd_landscape_water_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_water_c()
      : ConsoleCommand_c("landscape_water", "nsnnnnnnnnnnnnnnnnnnnnnsnnnsnnnsnnnsnns") {
    m_pHelp = "water settings";
  }
  void Execute(const ConArgs_c& args, bool&) override { g_WaterLevelSettings.SetFromArgs(args); }
};

ConCmd_landscape_water_c g_LandscapeWaterCommand;

}  // namespace

WaterSettings_t::WaterSettings_t() {
  // Has to come first, as it would wipe the defaults below; whatever they don't name stays zero or
  // an empty string.
  std::memset(this, 0, sizeof *this);
  fTexScaleX = fTexScaleZ = 1.0f;
  fBumpScale = 0.1f;
  fRefraction = 0.1f;
  fViewSlope = 0.8f;
  fViewBase = 1.0f;
  fAlphaDepth = 1.0f;
  fColorDepth = 1.0f;
  fDepthScale = 0.5f;
  const float colour[4] = {0.05f, 0.1f, 0.1f, 0.5f};
  std::memcpy(vColor, colour, sizeof vColor);
  fFoamPeak = 0.1f;
  fFoamExtend = 0.2f;
  fFoamMinLength = 0.2f;
  fFoamAlpha = 0.5f;
  fFoamTexSpan = 3.0f;
  const float widths[kFoamLayers] = {2.5f, 1.75f, 1.0f}, scrolls[kFoamLayers] = {0.4f, 0.15f, 0.3f};
  for (int i = 0; i < kFoamLayers; ++i) {
    fFoamWidth[i] = widths[i];
    fFoamTexRandom[i] = 1.3f;
    fFoamScroll[i] = scrolls[i];
  }
  bRefraction = 1;
}

void WaterSettings_t::SetFromArgs(const ConArgs_c& args) {
  const int count = args.Count();
  // A missing trailing number leaves its field as it was, so values of an earlier command survive
  // a shorter one.
  const auto number = [&](int i, float& field) {
    if (i < count) field = args.GetFloat(i);
  };
  // Unlike a number, a missing name empties its field: a command with just the height keeps the
  // scales but clears the texture and effect names.
  const auto name = [&](int i, char* field) { CopyName(field, i < count ? args.GetString(i) : ""); };
  number(0, fHeight);
  name(1, szEnvTexture);
  number(2, fTexScaleX);
  number(3, fTexScaleZ);
  number(4, fFoamWindX);
  number(5, fFoamWindZ);
  number(6, fBumpScale);
  number(7, fRefraction);
  number(8, fViewSlope);
  number(9, fViewBase);
  number(10, fAlphaDepth);
  number(11, fColorDepth);
  number(12, fDepthScale);
  for (int i = 0; i < 4; ++i) number(13 + i, vColor[i]);
  if (17 < count) bRefraction = args.GetInt(17) != 0;
  number(18, fFoamPeak);
  number(19, fFoamExtend);
  number(20, fFoamMinLength);
  number(21, fFoamAlpha);
  number(22, fFoamTexSpan);
  // Four arguments per layer: layer 2 reads its name at 31 and its numbers at 32 to 34, so the
  // effect name follows at 35.
  for (int i = 0; i < kFoamLayers; ++i) {
    name(23 + 4 * i, szFoamTexture[i]);
    number(24 + 4 * i, fFoamWidth[i]);
    number(25 + 4 * i, fFoamTexRandom[i]);
    number(26 + 4 * i, fFoamScroll[i]);
  }
  name(35, szEffectName);
  if (36 < count) dEffectInterval = args.GetFloat(36);
  number(37, fEffectJitter);
  name(38, szBumpTexture);
}

void WaterCommandsRegister() {
  // The lookup keeps a repeated call from registering the same object twice.
  if (!ConsoleFindCommand("landscape_water")) ConsoleCommand_c::Register(&g_LandscapeWaterCommand, true);
}
