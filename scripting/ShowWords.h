// ShowWords.h -- the client's library "Show", the words of shows (cutscenes): characters, places
// and the clock (ShowActorWords.cpp), effects, sounds and tagged scene objects
// (ShowSceneWords.cpp), cameras, fades and control (ShowCameraWords.cpp). The client script
// system registers the three tables under "Show". Main thread only.
#pragma once
#include "core/LuaStateMachine.h"

extern const luaL_Reg g_ShowActorWords[];
extern const luaL_Reg g_ShowSceneWords[];
extern const luaL_Reg g_ShowCameraWords[];

// The name of the day period of the hour: "night", "morning", "day" and "evening" for 0-3.99,
// 4-7.99, 8-11.99 and 12-15.99; the evening goes on from 16 to the end of the day.
const char* ShowDayPeriodName(float hour);
