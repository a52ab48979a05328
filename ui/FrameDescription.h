// FrameDescription.h -- the description language of ".ui" scripts: the 56 console commands that
// build a frame's objects, the current frame and object they address, and templates.
//
// A script runs inside Frame_c's constructor (Frame.h); its commands address the frame being
// built and the object between Frame_Object_Begin and Frame_Object_End. A command without a
// frame or object to address, or addressing an object of another class, warns and changes
// nothing. Main thread only.
#pragma once

class Frame_c;
class FrameObject_c;

// Registers the description commands (the frames module's start).
void FrameDescriptionRegister();
// Forgets the frame being described and deletes an object left unfinished (the module's stop).
void FrameDescriptionReset();

Frame_c* FrameDescriptionGetFrame();
// The frame stops being the one described when it is (a frame's destruction).
void FrameDescriptionForgetFrame(const Frame_c* frame);
FrameObject_c* FrameDescriptionGetObject();
