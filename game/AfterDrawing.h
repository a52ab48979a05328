// AfterDrawing.h -- the frame's after-drawing callback: runs once a frame when the frame's
// drawing is done and before it is shown, so it sees the finished back buffer.
//
// One callback at a time; the callback may remove itself (or install another) while it runs.
// Main thread only.
#pragma once

using AfterDrawingCallback_t = void (*)();

// Installs the callback (null removes it).
void AppSetAfterDrawCallback(AfterDrawingCallback_t callback);
AfterDrawingCallback_t AppGetAfterDrawCallback();
// Runs the callback, if any (the frame driver).
void AppRunAfterDrawing();
