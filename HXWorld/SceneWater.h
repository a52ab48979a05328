// SceneWater.h -- the scene object that stands for the water in the world: a box over the whole
// world at the water level, so that the tiles' bounds take the water in, and its class "water".
// The water renderer holds the one live object (made by the drawing on the first frame with water);
// main thread only.
#pragma once
#include "collision/BoundingVolumes.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class Serializeable_c;
class Serializer_c;

class SceneWater_c : public SceneSpotlitObject_c {
 public:
  // Of the class "water"; with a current world, the box is placed at once.
  SceneWater_c();
  // The box: the whole world, 0.1 below and above the water level.
  void OnTransformChanged() override;
  // The factory registered under "SceneWater_c".
  Serializer_c* GetSerializer() override;
  // After a change of the water level: the box moves and every tile's bounds are made again.
  void Update(double timeStep) override;
  // The label and the spotlit part; the water has nothing of its own to store.
  static void Serialize(Serializeable_c& stream, SceneWater_c*& water);

  BoundingBox_t m_Box;
};

// Draws nothing (the water is drawn by the world view); updates as the spotlit class does.
class SceneObjectClass_Water_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_Water_c(int index, ObjectClassRegistrator_c* registry)
      : SceneSpotlitClass_c("water", index, registry) {}
};
