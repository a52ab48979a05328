// Behavior.cpp -- brains by name, the custom-character operation, the immortality behaviour and
// the random ground direction.
#include "ai/Behavior.h"

#include <cmath>
#include <cstring>

#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serialize.h"
#include "core/RandomLcg.h"
#include "core/StrNoCase.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"

namespace {
constinit GrowArray_T<ai::Brain_c*, 16> g_BrainSets;
int32_t g_iNextBrainId = 0;

struct Prototype_t {
  CharacterBrain_i* m_pBrain;
  uint8_t m_bMayInstance;
};
constinit GrowArray_T<Prototype_t, 64> g_Prototypes;

int32_t PrototypeIndex(int32_t id) {
  for (int32_t i = 0; i < g_Prototypes.Count(); ++i)
    if (g_Prototypes[i].m_pBrain->GetBrainId() == id) return i;
  return -1;
}

}  // namespace

namespace ai {
Brain_c::Brain_c(const char* name) : m_szName(name), m_iId(g_iNextBrainId++) {
  BrainPrototypeAdd(this, true);
}

Brain_c::Brain_c(const Brain_c& prototype, Instance_t)
    : m_szName(prototype.m_szName.Get()),
      m_iId(prototype.m_iId),
      m_bIsInstance(1),
      m_szEnemyBrain(prototype.m_szEnemyBrain.Get()) {
  for (const Behavior_c* behavior : prototype.m_Behaviors) m_Behaviors.Push(BehaviorClone(behavior));
}

Brain_c::~Brain_c() {
  if (!m_bIsInstance) BrainPrototypeRemove(this);
  for (Behavior_c* behavior : m_Behaviors) delete behavior;
}

CharacterBrain_i* Brain_c::Clone() const { return new Brain_c(*this, kInstance); }

bool Brain_c::Transfer(Serializeable_c* stream) {
  uint8_t running = 0;
  int32_t behaviors = m_Behaviors.Count();
  if (!stream->TransferValue(running) || !stream->TransferValue(behaviors)) return false;
  if (stream->IsReading() && (behaviors < 0 || behaviors > m_Behaviors.Count())) {
    stream->SetError();
    return false;
  }
  return !stream->HasError();
}

void BehaviorSetImmortality_c::Run(AIContext* context) {
  if (!g_pGameClient || !context || !context->m_pOwner) return;
  NetMsgCheat_t cheat = {};
  cheat.m_uId = m_bOn ? NET_MSG_CHEAT_ON : NET_MSG_CHEAT_OFF;
  cheat.m_iCharacter = static_cast<int32_t>(context->m_pOwner->GetNetworkId());
  cheat.m_bImmortality = 1;
  g_pGameClient->SendMessage(&cheat);
}
}  // namespace ai

ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name) {
  return character ? dynamic_cast<ai::Brain_c*>(character->FindBrain(name)) : nullptr;
}

bool BrainPrototypeAdd(CharacterBrain_i* prototype, bool mayInstance) {
  if (!prototype || PrototypeIndex(prototype->GetBrainId()) >= 0) return false;
  g_Prototypes.Push({prototype, static_cast<uint8_t>(mayInstance ? 1 : 0)});
  return true;
}

void BrainPrototypeRemove(CharacterBrain_i* prototype) {
  for (int32_t i = 0; i < g_Prototypes.Count(); ++i) {
    if (g_Prototypes[i].m_pBrain != prototype) continue;
    g_Prototypes.RemoveAt(i);
    return;
  }
}

CharacterBrain_i* BrainPrototypeFind(int32_t id, bool* mayInstance) {
  const int32_t index = PrototypeIndex(id);
  if (mayInstance) *mayInstance = index >= 0 && g_Prototypes[index].m_bMayInstance;
  return index >= 0 ? g_Prototypes[index].m_pBrain : nullptr;
}

void AIInstallCharacterLinks() { g_CharacterBrainLinks.m_pfnFindPrototype = BrainPrototypeFind; }

ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name) {
  if (!brain || !name) return nullptr;
  for (ai::Behavior_c* behavior : brain->m_Behaviors)
    if (StrEqualNoCase(behavior->m_szDisplayName.Get(), name)) return behavior;
  for (ai::Behavior_c* behavior : brain->m_Behaviors)
    if (std::strcmp(behavior->m_szName.Get(), name) == 0) return behavior;
  return nullptr;
}

bool BrainAddBehavior(ai::Brain_c* brain, ai::Behavior_c* behavior) {
  if (!brain || !behavior || brain->m_Behaviors.Count() >= kBrainBehaviors) return false;
  brain->Add(behavior);
  return true;
}

bool BrainSetCharacterParam(ai::Brain_c* brain, const char* name, AIContext* context,
                            SceneObject_c* character) {
  if (!brain) return false;
  if (name) return BehaviorSetTermsCharacter(BrainFindBehavior(brain, name), context, character);
  bool taken = false;
  for (ai::Behavior_c* behavior : brain->m_Behaviors)
    taken = BehaviorSetTermsCharacter(behavior, context, character) || taken;
  return taken;
}

ai::Brain_c* BrainSetAdd(const char* name) {
  if (ai::Brain_c* held = BrainSetFind(name)) return held;
  ai::Brain_c* brain = new ai::Brain_c(name);
  g_BrainSets.Push(brain);
  return brain;
}

ai::Brain_c* BrainSetFind(const char* name) {
  for (ai::Brain_c* brain : g_BrainSets)
    if (std::strcmp(brain->m_szName.Get(), name) == 0) return brain;
  return nullptr;
}

int32_t BrainSetCount() { return g_BrainSets.Count(); }

void BrainSetsClear() {
  for (ai::Brain_c* brain : g_BrainSets) delete brain;
  g_BrainSets.Free();
  g_iNextBrainId = 0;
}

D3DXVECTOR4 RandomGroundDirection() {
  const float angle = RandomLcgFloatRange(g_BehaviorRandom.State(), 0.0f, 6.2831855f);
  return D3DXVECTOR4(std::sin(angle), 0.0f, std::cos(angle), 1.0f);
}
