// BehaviorTalk.h -- the behaviours that make a character talk: with a partner it stands with, to
// a partner it follows or runs from, to nobody while it waits, and the two sides of a
// conversation between two characters of the AI (one speaks, the other listens), and one filling
// dialogue said on its own.
//
// Speech comes in talk schemes (rpg/TalkSchemes.h): a list of phrases, each a choice of filling
// dialogues. A phrase said picks one of its names and asks the server to play it for the speaker
// (RequestFillingDialog); a speaker another client simulates, or one that may not act, says
// nothing, yet the phrase counts and the pause after it runs. A partner or speaker a behaviour
// holds is a reference, dropped when it leaves the world, on Stop and with the behaviour; the
// partner talked to last is remembered by its network id only. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "core/String.h"
#include "rpg/TalkSchemes.h"

struct luaL_Reg;

namespace ai {
// Where a character stands to talk: checking, closing in, backing off or turning to face the
// partner.
enum TalkPosition_t : int32_t {
  TALK_POSITION_NONE,
  TALK_POSITION_CHECK,
  TALK_POSITION_CLOSE_IN,
  TALK_POSITION_BACK_OFF,
  TALK_POSITION_FACE,
};

// The facing cosine above which two characters stand face to face for talking.
constexpr float kTalkFacing = 0.5f;

// The name of a phrase of n names to say: 0 for one name (nothing drawn), else the index of a
// draw between 0 and n - 1 on "Common random"; -1 for none.
int32_t TalkPhraseVariant(int32_t count);
// The integer part of the draw, within 0 .. count - 1 (the last only for a draw of exactly
// count - 1 or one rounded past it); -1 for no names.
int32_t TalkPhraseIndexOfDraw(float draw, int32_t count);
// The speaker says the phrase of the scheme (nothing for an index outside it or a phrase without
// names) to the party's active character.
void TalkSayPhrase(NPC_c* speaker, const TalkContent_t* scheme, int32_t phrase);
// The scheme of the label that suits the talker and the listener (or none) on the current map.
const TalkContent_t* TalkPickScheme(NPC_c* talker, NPC_c* listener, const char* label);
// One step of the talking position of the owner alone; true when the step was a check.
bool TalkPositionStep(NPC_c* owner, NPC_c* partner, TalkPosition_t* state, float minDistance,
                      float maxDistance, float facing);
// Whether the two stand within the distances, the owner facing the partner above kTalkFacing.
bool TalkInPosition(NPC_c* owner, NPC_c* partner, float minDistance, float maxDistance);

// The partner of a talk behaviour: a reference held, taken again by a copy, let go when the
// partner leaves its world and with the behaviour.
class BehaviorTalkPartner_c : public Behavior_c {
 public:
  explicit BehaviorTalkPartner_c(const char* name) : Behavior_c(name) {}
  BehaviorTalkPartner_c(const BehaviorTalkPartner_c& other);
  ~BehaviorTalkPartner_c() override;
  void OnObjectRemoved(SceneObject_c* object) override;

  NPC_c* m_pPartner = nullptr;  // a reference held
};

class BehaviorTalkWith_c : public BehaviorTalkPartner_c {
 public:
  BehaviorTalkWith_c(float minDistance, float maxDistance, float facing);
  BehaviorTalkWith_c(const BehaviorTalkWith_c&) = default;
  // A talk line buys five seconds of talk; a dialogue keeps it going.
  void OnTalkAll(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnDialogBeginAll(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnDialogEndAll(AIContext* context, const CharacterBrainNotice_t& notice) override;
  Behavior_c* Clone() const override { return new BehaviorTalkWith_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  bool m_bInDialog = false;
  float m_fMinDistance;
  float m_fMaxDistance;
  float m_fFacingThreshold;
  float m_fTalkTimer = 0.0f;
  float m_fGrace = 0.0f;
  TalkPosition_t m_ePositionState = TALK_POSITION_NONE;
};

class BehaviorTalkFollow_c : public BehaviorTalkPartner_c {
 public:
  BehaviorTalkFollow_c(const char* scheme, float minDistance, float maxDistance, float facing, double pause,
                       double keepTime);
  BehaviorTalkFollow_c(const BehaviorTalkFollow_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorTalkFollow_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fMinDistance;
  float m_fMaxDistance;
  float m_fFacingThreshold;
  double m_dKeepTime;
  double m_dPause;
  int32_t m_iPreviousPartner = -1;  // the network id of the last partner
  double m_dPhraseTimer = 0.0;
  double m_dKeepTimer = 0.0;
  String_T<32> m_szSchemeName;
  TalkContentRef_t m_Scheme;
  int32_t m_iPhraseIndex = -1;
  TalkPosition_t m_ePositionState = TALK_POSITION_NONE;
};

class BehaviorTalkRunaway_c : public BehaviorTalkPartner_c {
 public:
  BehaviorTalkRunaway_c(const char* scheme, float fleeDistance, double pause);
  BehaviorTalkRunaway_c(const BehaviorTalkRunaway_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorTalkRunaway_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fFleeDistance;
  double m_dPause;
  double m_dPhraseTimer = 0.0;
  String_T<32> m_szSchemeName;
  TalkContentRef_t m_Scheme;
  int32_t m_iPhraseIndex = -1;
};

// Says the scheme's phrases one by one, Pause apart and LastPause after the last; never moves.
class BehaviorTalkSimple_c : public Behavior_c {
 public:
  BehaviorTalkSimple_c(const char* scheme, double pause, double lastPause);
  BehaviorTalkSimple_c(const BehaviorTalkSimple_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorTalkSimple_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  // The phrase part of an update: true once the pause after the last phrase ran out (at once
  // without a scheme or with an empty one).
  bool SayNext(double dt, NPC_c* owner);

  double m_dPause;
  double m_dLastPause;
  double m_dPhraseTimer = 0.0;
  String_T<32> m_szSchemeName;
  TalkContentRef_t m_Scheme;
  int32_t m_iPhraseIndex = -1;
};

// The simple talk while the character stands or wanders in short steps for part of the time.
class BehaviorTalkWait_c : public BehaviorTalkSimple_c {
 public:
  BehaviorTalkWait_c(const char* scheme, double pause, double lastPause, float wanderMin, float wanderMax,
                     float stepMin, float stepMax, bool avoidBuildings);
  BehaviorTalkWait_c(const BehaviorTalkWait_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorTalkWait_c(*this); }
  bool Start(AIContext* context) override;
  // Routes through buildings are allowed again, whatever they were before.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  double m_dElapsed = 0.0;
  double m_dWanderTime = 0.0;
  float m_fWanderTimeMin;
  float m_fWanderTimeMax;
  float m_fStepMin;
  float m_fStepMax;
  bool m_bAvoidBuildings;
};

// The speaking side of a conversation: the partner found among the actors agrees to listen, the
// two take their talking position, and the phrases go by turns, the owner's even, the partner's
// odd.
class BehaviorTalkDialog_c : public BehaviorTalkPartner_c {
 public:
  BehaviorTalkDialog_c(const char* scheme, bool walk, float minDistance, float maxDistance, float facing,
                       double pause);
  BehaviorTalkDialog_c(const BehaviorTalkDialog_c&) = default;
  void OnTalkEnded(AIContext* context, const CharacterBrainNotice_t& notice) override;
  Behavior_c* Clone() const override { return new BehaviorTalkDialog_c(*this); }
  bool Start(AIContext* context) override;
  // The partner hears that the talk ended and stops.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  // One step of the talking position of the two.
  void PositionStep(NPC_c* owner);

  bool m_bWalk;
  float m_fMinDistance;
  float m_fMaxDistance;
  float m_fFacingThreshold;
  double m_dPause;
  int32_t m_iPreviousPartner = -1;  // the network id of the last partner
  double m_dPhraseTimer = 0.0;
  String_T<32> m_szSchemeName;
  TalkContentRef_t m_Scheme;
  int32_t m_iPhraseIndex = -1;
  bool m_bPartnerEnded = false;
  TalkPosition_t m_ePositionState = TALK_POSITION_NONE;
};

// The listening side: it takes the first speaker that asks and is chosen while it holds one.
class BehaviorListenDialog_c : public Behavior_c {
 public:
  BehaviorListenDialog_c() : Behavior_c("ListenDialog") {}
  BehaviorListenDialog_c(const BehaviorListenDialog_c& other);
  ~BehaviorListenDialog_c() override;
  // The base fields, then the speaker's network id (-1 for none); read back, an id of no known
  // character gives no speaker.
  bool Serialize(Serializeable_c* stream) override;
  void OnTalkEnded(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnObjectRemoved(SceneObject_c* object) override;
  void OnTalkRequest(AIContext* context, NPC_c* speaker, bool* accepted) override;
  Behavior_c* Clone() const override { return new BehaviorListenDialog_c(*this); }
  // The speaker hears that the talk ended.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override { return m_pSpeaker ? 1.0f : 0.0f; }

  NPC_c* m_pSpeaker = nullptr;  // a reference held
};

// One filling dialogue, finished when the character has said it.
class BehaviorPlayFillingDialog_c : public Behavior_c {
 public:
  explicit BehaviorPlayFillingDialog_c(const char* dialog);
  BehaviorPlayFillingDialog_c(const BehaviorPlayFillingDialog_c&) = default;
  void OnTalk(AIContext*, const CharacterBrainNotice_t&) override { m_bDone = true; }
  Behavior_c* Clone() const override { return new BehaviorPlayFillingDialog_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override {
    m_bDone = false;
    return true;
  }
  bool Update(double, AIContext*) override { return m_bDone; }
  float GetWeight(AIContext*) override { return m_bDone ? 0.0f : 1.0f; }

  String_T<32> m_szDialogName;
  bool m_bDone = false;
};
}  // namespace ai

// "TalkWith", "TalkFollow", "TalkRunaway", "TalkWait", "TalkWaitCalm", "TalkWaitAnxious",
// "TalkSimple", "TalkDialog", "ListenDialog", "PlayFillingDialog"; ends with a null name.
extern const luaL_Reg g_BehaviorTalkWords[];
