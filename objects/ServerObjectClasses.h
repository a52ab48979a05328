// ServerObjectClasses.h -- the nine object classes of the game server's rule objects, on a
// registry of their own, and the per-frame update each gives the objects of its class.
//
// The server module registers them once as it starts (before any world is made), in the order of
// ServerObjectClassIndex_t, so each class's index is its position there; the registry's Clear
// lets a later start register them again. Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneObjectClass.h"

enum ServerObjectClassIndex_t : int32_t {
  SERVER_CLASS_CHARACTER,     // "server_character": each ticks
  SERVER_CLASS_PROJECTILE,    // "server_projectile": each ticks
  SERVER_CLASS_ATTACHEDCAST,  // "server_attachedcast": each ticks
  SERVER_CLASS_ITEM,          // "server_item": each ticks (ageing on the ground)
  SERVER_CLASS_TRIGGER,       // "server_trigger": each is queued into its world's trigger queue
  SERVER_CLASS_CONTAINER,     // "server_container": nothing
  SERVER_CLASS_LEVER,         // "server_lever": nothing
  SERVER_CLASS_GAMEEFFECT,    // "server_gameeffect": each is held over the update, nothing else
  SERVER_CLASS_MOVER,         // "server_mover": nothing
  SERVER_CLASS_COUNT,
};

extern ObjectClassRegistrator_c g_ServerObjectClasses;

// Registers the nine classes when they are not registered yet.
void ServerObjectClassesRegister();
// The registered class of the index, or null (before registration, or an index out of range).
SceneObjectClass_c* ServerObjectClassAt(int32_t index);
