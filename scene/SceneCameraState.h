// SceneCameraState.h -- whether a scene camera (a cutscene's or a show's) is driving the view;
// while one is, the game holds its auto-save.
//
// Each camera that starts driving marks itself active and unmarks itself when it stops. Main
// thread only.
#pragma once

void SceneCameraSetActive(bool on);
bool SceneCameraIsAnyActive();
