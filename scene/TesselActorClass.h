// TesselActorClass.h -- the class "actor": actors drawn with the meshes, collected in pass 2 into
// the frame's actor list, and that list drawn in two rounds after the opaque meshes.
//
// The opaque round draws the overlay colours first (flushed on their own), then every listed
// actor at full opacity with its highlight colour; the translucent round the others, whose
// fragments join the blend lists. After the translucent round every highlight is cleared and the
// list lets go of its actors. The rounds hang on the world drawing's after-opaque callback list,
// which the world layer hands over before it makes its classes. Main thread only.
#pragma once
#include "core/Callbacker.h"
#include "scene/TesselMeshClasses.h"

class TesselActor_c;

constexpr uint32_t kActorClassFlags = 0x6E;
constexpr int kActorListMax = 128;

class TesselObjectClass_Actor_c : public TesselObjectClass_Mesh_c {
 public:
  // Flags 0x6E, entered in the mesh-class mask; the two rounds join the callback list.
  TesselObjectClass_Actor_c(int index, ObjectClassRegistrator_c* registry);
  // The rounds leave the list; the listed actors are let go.
  ~TesselObjectClass_Actor_c() override;

  // Hidden objects (0x4000) are passed over; pass 2 lists the actors, other passes queue each
  // instance whose opacity byte is not 0.
  void DrawArray(int pass, void* view, SceneObject_c** objects, int count) override;
  // Each actor drawn in view (flag 0x10) has its animated update, then every actor its update, as
  // the mesh class updates its objects (once a frame; while paused only those always updated).
  void UpdateArray(double timeStep, SceneObject_c** objects, int count) override;
};

// The list the rounds hang on (the world drawing's after-opaque callbacks); null takes them off.
void ActorClassSetDrawCallbacks(Callbacker_T<void>* list);
// Puts both rounds on the list, or takes them off.
void ActorClassSwitchRounds(bool on);
// The two rounds.
void ActorListDrawOpaque();
void ActorListDrawTranslucent();
int ActorListCount();
