// UnseenCharacters.h -- the per-frame update of the characters that the scene did not see.
#pragma once

// The scene updates only the objects of the tiles its views see, yet every character in the scene
// world lives each frame (its brain, its movement, its timers): after the scene's update, each
// character of the world's actor list that was not updated this frame gets its update with the
// frame time, and is stamped with the frame. Nothing runs while the scene update is paused.
void UpdateUnseenCharacters();
