// RandomVectorTest.cpp -- vectors drawn between two corners with the C runtime's generator.
#include <gtest/gtest.h>

#include "HXWorld/RandomVector.h"
#include "platform/crt/CrtRandom.h"

namespace {

TEST(RandomVector, ComponentsAreDrawnLastFirst) {
  crt::srand(11);
  float r[4];
  // Counting down from 3 gives w the first draw and x the last; seeding with 11 again makes the
  // call below consume the same four numbers.
  for (int k = 3; k >= 0; --k) r[k] = static_cast<float>(crt::rand() / 32767.0);
  crt::srand(11);
  const D3DXVECTOR4 a(0.0f, -10.0f, 100.0f, 1.0f);
  const D3DXVECTOR4 b(1.0f, 10.0f, 100.0f, 3.0f);
  D3DXVECTOR4 out;
  EXPECT_EQ(RandomVector4Between(&out, a, b), &out);
  EXPECT_FLOAT_EQ(out.x, r[0]);
  // The y corners span 20, so a draw of 0.25 would give -10 + 20 * 0.25 = -5.
  EXPECT_FLOAT_EQ(out.y, -10.0f + 20.0f * r[1]);
  EXPECT_FLOAT_EQ(out.z, 100.0f);  // equal corners
  EXPECT_FLOAT_EQ(out.w, 1.0f + 2.0f * r[3]);

  D3DXVECTOR3 v;
  v.x = 1.0f, v.y = 2.0f, v.z = 3.0f;
  Vector4FromVector3(&out, v, 0.5f);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.z, 3.0f);
  EXPECT_EQ(out.w, 0.5f);
}

}  // namespace
