// TaggedEffects.h -- the effects of the objects of the current world that carry a tag (the names
// the level files objects under): one effect started on each of them, or all of theirs ended.
//
// Main thread only.
#pragma once

// Starts the effect on every object filed under the tag, each object's stop flag cleared first;
// whether any started (false for no tag, no such object or an unknown effect).
bool PlayEffectOnTagged(const char* tag, const char* effect);
// False at once for no tag or when no object carries it; otherwise every object filed under the
// tag gets the stop flag, which ends the effects attached to it, and the result is true.
bool StopEffectOnTagged(const char* tag);
