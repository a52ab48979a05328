// OnScreenNavigator.h -- the arrow "navigator" of the play screen that points from the player
// camera's look-at point towards a quest's marked place, standing on an ellipse around the
// screen centre in the direction it points.
//
// The navigator owns at most one target; the journal and the game map replace it. A quest target
// takes the first of the quest's marked places (its "quest_marks.csv" row) that has a record, a
// place tag with a position and a mark of the main hero ("cl_character") that is set. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class Frame_c;
class FrameMultiPicture_c;

class UIOnScreenNavigator_c {
 public:
  class NavTarget_i {
   public:
    virtual ~NavTarget_i() = default;
    virtual bool IsValid() = 0;
    virtual int32_t GetState() = 0;
    virtual void GetDirection(float* out) = 0;
    virtual float GetAngle() = 0;
    virtual bool Refresh() = 0;
  };

  // A target at a world position.
  class NavPosition_c {
   public:
    static constexpr int32_t kStateFound = 0;
    static constexpr int32_t kStateNew = 10;
    static constexpr int32_t kStateFailed = 11;
    int32_t m_iState = kStateNew;
    D3DXVECTOR4 m_Position = {0.0f, 0.0f, 0.0f, 0.0f};
  };

  // A quest's marked place.
  class NavQuest_c : public NavPosition_c, public NavTarget_i {
   public:
    explicit NavQuest_c(const char* quest);
    bool IsValid() override;
    int32_t GetState() override { return m_iState; }
    void GetDirection(float* out) override;
    float GetAngle() override;
    bool Refresh() override;

    String64_c m_szQuest;
    String32_c m_szMark;  // the hero's mark the place was found by; empty before

   protected:
    NavQuest_c() = default;
    // The place tag passes: a record, a position and a set mark of the hero.
    bool TryPlace(const char* place);
  };

  // A quest's marked place, the preferred one first when it is one of the quest's.
  class NavQuestWithPreferred_c : public NavQuest_c {
   public:
    NavQuestWithPreferred_c(const char* quest, const char* preferred);
    bool Refresh() override;
    String32_c m_szPreferred;
  };

  UIOnScreenNavigator_c() = default;
  UIOnScreenNavigator_c(const UIOnScreenNavigator_c&) = delete;
  UIOnScreenNavigator_c& operator=(const UIOnScreenNavigator_c&) = delete;
  ~UIOnScreenNavigator_c() { delete m_pTarget; }

  // Finds the arrow (required) and hides it.
  void Init(Frame_c* frame);
  // The previous target goes, the arrow hides, the quest becomes the target.
  void SetQuestTarget(const char* quest);
  void SetQuestTargetPreferred(const char* quest, const char* place);
  // Takes the target (owned; null: none) in place of the one held.
  void SetTarget(NavTarget_i* target);
  // The arrow on its ellipse for a valid target (an invalid one refreshed once first); hidden
  // without one. With the user-hidden flag its visibility is left alone.
  void Update();

  FrameMultiPicture_c* m_pArrow = nullptr;
  NavTarget_i* m_pTarget = nullptr;
  bool m_bUserHidden = false;
};

// The angle from the ground-plane camera direction to the ground-plane direction towards the
// target, 0..2 pi clockwise on the screen; 0 for a direction of no length.
float NavigatorAngle(float cameraX, float cameraZ, float towardsX, float towardsZ);
// Where the arrow of that size stands for the direction (sin a, -cos a) with the coefficient k.
void NavigatorPlace(float width, float height, const float* direction, float k, float* x, float* y);
