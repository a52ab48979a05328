// Perception.cpp -- the term base, the two-state term and the folding of terms.
#include "ai/Perception.h"

#include <cmath>

#include "core/Report.h"

namespace ai {
// Holds the arithmetic that turns a behaviour's terms into one number. A two-state term is ticked
// through Update, which moves its stored value toward the result of Test, and read through
// Evaluate. PerceptionTermApply folds that reading into the running value its caller carries from
// term to term.
void CopyTypeName(const char* name, char* buffer, size_t size) {
  if (!size) return;
  size_t i = 0;
  for (; i + 1 < size && name[i]; ++i) buffer[i] = name[i];
  buffer[i] = 0;
}

void Perception_c::GetTypeName(char* buffer, size_t size) const { CopyTypeName("perception", buffer, size); }

void PerceptionBinary_c::Update(double dt, AIContext* context) {
  const bool holds = Test(context);
  if (!(m_fTimeConstant > 0.0f)) {
    // No time to swing over: the value is the bare condition.
    m_fValue = holds ? 1.0f : 0.0f;
    return;
  }
  if (m_fValue == -1.0f) m_fValue = Test(context) ? 1.0f : 0.0f;
  // With a time constant of 0.125 s, a dt of 0.025 s is a step of 0.2, so a full swing takes five
  // updates.
  const float step = static_cast<float>(dt / m_fTimeConstant);
  const float value = holds ? m_fValue + step : m_fValue - step;
  m_fValue = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  // NaN passes the clamp above because both its comparisons are false.
  if (std::isnan(m_fValue)) m_fValue = holds ? 1.0f : 0.0f;
}

float PerceptionBinary_c::Evaluate(AIContext* context) {
  if (m_fValue != -1.0f) return m_fValue;
  return Test(context) ? 1.0f : 0.0f;
}
}  // namespace ai

float PerceptionTermApply(ai::Perception_c* term, AIContext* context, float accumulator) {
  // The weight goes in before NOT: a weight of 0.25 on a reading of 1 negates to 0.75, not 0.
  float x = term->m_fWeight * term->Evaluate(context);
  switch (term->m_iUnaryOp) {
    case ai::PERCEPTION_UNARY_NONE:
      break;
    case ai::PERCEPTION_UNARY_NOT:
      x = 1.0f - x;
      break;
    default:
      FatalError("unknown unary op");
  }
  switch (term->m_iBinaryOp) {
    case ai::PERCEPTION_BINARY_ADD:
      return accumulator + x;
    case ai::PERCEPTION_BINARY_MULTIPLY:
      return accumulator * x;
    default:
      FatalError("unknown binary op");
  }
}
