// SceneCharacter.h -- what scene objects that stand for characters answer to the scene layer.
#pragma once

class SceneCharacter_i {
 public:
  virtual ~SceneCharacter_i() = default;
  // False once the character is dead (an effect that dies with its attacher then ends).
  virtual bool IsAlive() = 0;
};
