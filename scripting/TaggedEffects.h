// TaggedEffects.h -- the effects of the objects of the current world that carry a tag (the names
// the level files objects under): one effect started on each of them and told to the game
// server, or all of theirs ended.
//
// Main thread only.
#pragma once

class SceneFx_c;

// Starts the effect on every object filed under the tag, each object's stop flag cleared first,
// and reports each effect made to the game server; whether any started (false for no tag, no
// such object or an unknown effect).
bool PlayEffectOnTagged(const char* tag, const char* effect);
// Gives the effect the next free id of the client's effect table and sends the game server
// NET_MSG_GAME_EFFECT_CREATE {id, the effect's name, the tag, the effect's start time}; nothing
// without a game client or a free id.
void ReportTaggedEffect(SceneFx_c* effect, const char* tag);
// False at once for no tag or when no object carries it; otherwise every object filed under the
// tag gets the stop flag, which ends the effects attached to it, and the result is true.
bool StopEffectOnTagged(const char* tag);
