// FrameGrab.h -- the switches that make a run of the game repeatable and keep one of its frames:
// "--frame-time SECONDS" steps every frame by that time instead of the clock's, and the movies'
// clock with it, and seeds every generator otherwise seeded from the time of day with 0 (the maps'
// seeds, and so their generated land, the characters' draws, the items' generation and the game
// server's), so that every run draws the same frames and the same goods; "--grab N FILE" writes the N-th frame's back
// buffer, as drawn before it is shown, to FILE as a binary PPM (through a temporary file renamed over it).
// The tests of the running game's own picture use them. Main thread only.
#pragma once

// Reads both switches from the command line; a value that does not read leaves its switch off.
// The frame time is taken between 0.001 and 1 s.
void FrameGrabReadSwitches(const char* commandLine);
// Once a frame: the fixed frame time, by which the movies' clock moves on, or the measured one
// when "--frame-time" is not given.
double FrameGrabFrameTime(double measured);
// After the frame's drawing, before it is shown: the frame of "--grab" is written (frames count
// from 1). False when that frame's file could not be written.
bool FrameGrabAfterDrawing(int frame);
// The switches off; the movies back on the real clock.
void FrameGrabReset();
