// UIRecord.cpp -- the record of the game windows' stand-ins.
#include "gameui/UIRecord.h"

namespace {
GameUIRecord_t g_Record = {};
}  // namespace

GameUIRecord_t& GetGameUIRecord() { return g_Record; }

void ResetGameUIRecord() { g_Record = {}; }
