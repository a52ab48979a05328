// LevelBuild.cpp -- the land description, its level commands and the item lists.
#include "level/LevelBuild.h"

#include <cstring>

#include "core/ConsoleCommand.h"
#include "characters/NavGrid.h"
#include "core/Report.h"
#include "level/LandWorld.h"

LandDescription_t g_LevelBuild;

namespace {
// "landscape_file_version": the script's form; accepted and not read.
class ConCmd_landscape_file_version_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_file_version_c() : ConsoleCommand_c("landscape_file_version", "nn") {}
  void Execute(const ConArgs_c&, bool&) override {}
};

// "landscape_main": the land's size and divisors, then a new world of that size. A size or divisor
// below 1 would make no land (or divide by zero in the world's land record): refused.
class ConCmd_landscape_main_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_c() : ConsoleCommand_c("landscape_main", "nnnns") { m_pHelp = "set map size"; }
  void Execute(const ConArgs_c& args, bool& result) override {
    const int32_t width = args.GetInt(0), height = args.GetInt(1);
    const int32_t divisorX = args.GetInt(2), divisorZ = args.GetInt(3);
    if (width < 1 || height < 1 || divisorX < 1 || divisorZ < 1) {
      Warning("landscape_main: the map size %d x %d and its divisors %d, %d must be positive", width, height,
              divisorX, divisorZ);
      result = false;
      return;
    }
    if (!LandWorldSizeValid(width, height)) {
      Warning("landscape_main: no world of %d x %d land cells can be made", width, height);
      result = false;
      return;
    }
    g_LevelBuild.m_iWidth = width;
    g_LevelBuild.m_iHeight = height;
    g_LevelBuild.m_iDivisorX = divisorX;
    g_LevelBuild.m_iDivisorZ = divisorZ;
    g_LevelBuild.m_szMainText = args.GetString(4);
    LandWorldCreate();
    g_LevelBuild.m_iImpassableLimit = -1;
    g_NavGridSettings.m_iRegionMinimum = -1;
  }
};

// A text of the description (at most 255 characters).
class LandTextCommand_c : public ConsoleCommand_c {
 public:
  LandTextCommand_c(const char* name, const char* help, String_T<256> LandDescription_t::*field)
      : ConsoleCommand_c(name, "s"), m_Field(field) {
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool&) override { g_LevelBuild.*m_Field = args.GetString(0); }

 private:
  String_T<256> LandDescription_t::*m_Field;
};

class ConCmd_landscape_main_map_type_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_map_type_c() : ConsoleCommand_c("landscape_main_map_type", "n") {
    m_pHelp = "map type";
  }
  void Execute(const ConArgs_c& args, bool&) override { g_LevelBuild.m_iMapType = args.GetInt(0); }
};

class ConCmd_landscape_main_height_weight_map_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_height_weight_map_c() : ConsoleCommand_c("landscape_main_height_weight_map", "n") {}
  void Execute(const ConArgs_c& args, bool&) override {
    g_LevelBuild.m_bHeightWeightMap = args.GetBool(0);
    g_NavGridSettings.m_bHeightWeightMap = g_LevelBuild.m_bHeightWeightMap;
  }
};

class ConCmd_landscape_main_impassable_angle_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_impassable_angle_c() : ConsoleCommand_c("landscape_main_impassable_angle", "n") {
    m_pHelp = "impassable angle";
  }
  void Execute(const ConArgs_c& args, bool&) override { g_LevelBuild.m_fImpassableAngle = args.GetFloat(0); }
};

class ConCmd_landscape_main_impassable_height_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_impassable_height_c() : ConsoleCommand_c("landscape_main_impassable_height", "nn") {
    m_pHelp = "impassable height";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    g_LevelBuild.m_fImpassableLow = args.GetFloat(0);
    g_LevelBuild.m_fImpassableHigh = args.GetFloat(1);
  }
};

class ConCmd_landscape_main_impassable_limit_c : public ConsoleCommand_c {
 public:
  ConCmd_landscape_main_impassable_limit_c() : ConsoleCommand_c("landscape_main_impassable_limit", "n") {
    m_pHelp = "impassable region limit";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    g_LevelBuild.m_iImpassableLimit = args.GetInt(0);
    g_NavGridSettings.m_iRegionMinimum = g_LevelBuild.m_iImpassableLimit;
  }
};
}  // namespace

void LandDescriptionRegisterCommands() {
  static ConCmd_landscape_file_version_c fileVersion;
  static ConCmd_landscape_main_c main;
  static LandTextCommand_c mainScript("landscape_main_script", "set main script",
                                      &LandDescription_t::m_szClientScript);
  static LandTextCommand_c serverScript("landscape_server_script", "set server script",
                                        &LandDescription_t::m_szServerScript);
  static ConCmd_landscape_main_map_type_c mapType;
  static ConCmd_landscape_main_height_weight_map_c heightWeightMap;
  static ConCmd_landscape_main_impassable_angle_c impassableAngle;
  static ConCmd_landscape_main_impassable_height_c impassableHeight;
  static ConCmd_landscape_main_impassable_limit_c impassableLimit;
  ConsoleCommand_c* const commands[] = {&fileVersion,     &main,
                                        &mainScript,      &serverScript,
                                        &mapType,         &heightWeightMap,
                                        &impassableAngle, &impassableHeight,
                                        &impassableLimit};
  for (ConsoleCommand_c* command : commands)
    if (!ConsoleFindCommand(command->GetName())) ConsoleCommand_c::Register(command, true);
}

int32_t ParseItemList(const char* text, String64_c* list, int32_t max) {
  int32_t count = 0;
  const char* at = text;
  while (*at && count < max) {
    while (*at == ' ' || *at == '\t' || *at == ',' || *at == ';') ++at;
    const char* start = at;
    while (*at && *at != ',' && *at != ';') ++at;
    const char* end = at;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (end == start) continue;
    char item[64];
    const size_t length = static_cast<size_t>(end - start) < sizeof(item) - 1
                              ? static_cast<size_t>(end - start)
                              : sizeof(item) - 1;
    std::memcpy(item, start, length);
    item[length] = 0;
    list[count++] = item;
  }
  return count;
}
