// ContainerLeverStoreTest.cpp -- the stored forms of the client's containers and levers: a
// container waiting as debris comes back with its id, state, times, speed, effect and highlight
// (its break order and broken parts are its spawn's), a lever with its id; damaged ones are
// refused, and a name that spawns nothing makes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Serializer.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"
#include "tests/HXWorld/MotionWorldFixture.h"
#include "tests/spells/SpellTestSupport.h"

using namespace motiontest;

namespace {

// Spawns a container or lever, sets its fields, turns it into bytes with Store and makes a new
// object from them with ReadBack, which also hands out the stream's error. The refusal tests
// change or cut those bytes in between, finding the place to damage with Find. SetUp writes the
// box meshes first, since both the first spawn and the one made while reading need them by name.
class ContainerLeverStoreTest : public MotionWorldTest {
 protected:
  void SetUp() override {
    MotionWorldTest::SetUp();
    WriteBox("barrel.hxs", 1.0f, 1.0f, 1.0f);
    WriteBox("barrel_crack.hxa", 1.0f, 0.3f, 1.0f);
    WriteBox("lever.hxs", 0.2f, 1.0f, 0.2f);
  }

  template <typename T>
  static std::vector<uint8_t> Store(T* object) {
    std::vector<uint8_t> bytes;
    test::spells::BytesStream_c out(&bytes, false);
    SerializerTransferObject(out, object);
    // Emptied after each transfer, here and in ReadBack, so that the next one starts without
    // entries from this object.
    SerializerTableClear();
    return bytes;
  }
  // The object read back (null when none was made); the stream's error goes out.
  template <typename T>
  static T* ReadBack(std::vector<uint8_t> bytes, bool* error) {
    // The stream works on this function's own copy of the bytes, so a caller can read the same
    // vector again.
    test::spells::BytesStream_c in(&bytes, true);
    in.SetRefusesDamage();
    T* read = nullptr;
    SerializerTransferObject(in, read);
    SerializerTableClear();
    *error = in.HasError();
    return read;
  }
  // Where the bytes of the value first stand in the stream, from the place on.
  template <typename V>
  static size_t Find(const std::vector<uint8_t>& bytes, const V& value, size_t from = 0) {
    // The sum keeps a stream shorter than the value out of the loop; subtracting the sizes instead
    // would wrap around, as they are unsigned. A string literal is matched with its closing zero:
    // "barrel" is 7 bytes.
    for (size_t i = from; i + sizeof(value) <= bytes.size(); ++i)
      if (std::memcmp(bytes.data() + i, &value, sizeof(value)) == 0) return i;
    ADD_FAILURE() << "not in the stream";
    return 0;
  }
};

TEST_F(ContainerLeverStoreTest, ADebrisContainerComesBackWithItsStateTimesAndEffect) {
  hxContainer_c* barrel = hxContainer::Spawn("barrel", false);
  ASSERT_NE(barrel, nullptr);
  barrel->m_iId = 7;
  barrel->m_iState = CONTAINER_DEBRIS;
  barrel->SetFadeTime(2.5);
  barrel->SetStayTime(7.5);
  barrel->m_dStayLeft = 3.25;
  barrel->SetEffectDelay(0.2);
  barrel->m_dEffectTimer = 0.05;
  barrel->SetAnimationFps(24.0f);
  barrel->SetEffectName("BARREL_SMOKE");
  barrel->m_bHighlight = true;
  // This and the lifetime effect are set away from the spawn's values, so the checks at the end
  // would notice if they were stored after all.
  barrel->m_iBreakOrder = 5;
  barrel->m_bLifetimeEffect = true;
  barrel->SetTransform(Translation(4, kLandY, 6));
  // Starts as true, so the check below passes only if ReadBack has written false.
  bool error = true;
  hxContainer_c* read = ReadBack<hxContainer_c>(Store(barrel), &error);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(error);
  EXPECT_STREQ(read->GetName(), "barrel");
  EXPECT_EQ(read->m_iId, 7);
  EXPECT_EQ(read->m_iState, CONTAINER_DEBRIS);
  EXPECT_EQ(read->m_dFadeTime, 2.5);
  EXPECT_EQ(read->m_dStayTime, 7.5);
  EXPECT_EQ(read->m_dStayLeft, 3.25);
  // An exact compare: 0.2 has no exact binary form, so a detour through a float would change it.
  EXPECT_EQ(read->m_dEffectDelay, 0.2);
  EXPECT_EQ(read->m_dEffectTimer, 0.05);
  EXPECT_EQ(read->m_fAnimFps, 24.0f);
  EXPECT_STREQ(read->m_EffectName.Get(), "BARREL_SMOKE");
  EXPECT_TRUE(read->m_bHighlight);
  EXPECT_EQ(read->GetTransform()._41, 4.0f);
  EXPECT_EQ(read->GetTransform()._43, 6.0f);
  // What the stored form leaves out is what the spawn gives.
  EXPECT_EQ(read->m_iBreakOrder, 0);
  EXPECT_FALSE(read->m_bLifetimeEffect);
  EXPECT_NE(read->GetBrokenInstance(), nullptr);
  read->Release();
  barrel->Release();
}

TEST_F(ContainerLeverStoreTest, ADamagedContainerIsRefusedAndANameWithoutMeshMakesNone) {
  hxContainer_c* barrel = hxContainer::Spawn("barrel", false);
  ASSERT_NE(barrel, nullptr);
  barrel->m_iId = 7;
  barrel->m_iState = CONTAINER_BREAKING;
  barrel->SetFadeTime(2.5);
  const std::vector<uint8_t> bytes = Store(barrel);
  barrel->Release();
  const size_t name = Find(bytes, "barrel");
  const int32_t idState[2] = {7, CONTAINER_BREAKING};
  // Id and state are searched for as one pair of 8 bytes, from the name on. The offsets below
  // count from here: id at 0, state at 4, fade time at 8, and the speed at 48, which leaves room
  // for five doubles (8 + 5 * 8).
  const size_t at = Find(bytes, idState, name);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float infinite = std::numeric_limits<float>::infinity();
  struct Damage_t {
    const char* m_pszWhat;
    size_t m_uAt;
    std::vector<uint8_t> m_Bytes;  // empty: the stream is cut there
    // Whether an object comes back despite the error. The name is enough to spawn one, so damage
    // after it still gives a container, while a name without a mesh gives null.
    bool m_bMade;
  };
  const auto raw = [](const auto& value) {
    const auto* from = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(from, from + sizeof(value));
  };
  const Damage_t damages[] = {
      {"id -2", at, raw(int32_t{-2}), true},
      {"state 5", at + 4, raw(int32_t{5}), true},
      {"state -1", at + 4, raw(int32_t{-1}), true},
      {"fade time not a number", at + 8, raw(nan), true},
      {"infinite speed", at + 48, raw(infinite), true},
      {"a name without its mesh", name, {'c', 'h', 'e', 's', 't', '\0'}, false},
      {"cut after the name", at, {}, true},
  };
  for (const Damage_t& d : damages) {
    SCOPED_TRACE(d.m_pszWhat);
    std::vector<uint8_t> damaged = bytes;
    if (d.m_Bytes.empty())
      damaged.resize(d.m_uAt);
    else
      std::memcpy(damaged.data() + d.m_uAt, d.m_Bytes.data(), d.m_Bytes.size());
    bool error = false;
    hxContainer_c* refused = ReadBack<hxContainer_c>(damaged, &error);
    EXPECT_TRUE(error);
    EXPECT_EQ(refused != nullptr, d.m_bMade);
    if (refused) {
      EXPECT_EQ(refused->m_iState, CONTAINER_INTACT) << "nothing of the damaged record is taken";
      EXPECT_EQ(refused->m_iId, -1);
      refused->Release();
    }
  }
}

TEST_F(ContainerLeverStoreTest, ALeverComesBackWithItsIdAndADamagedOneIsRefused) {
  hxLever_c* lever = hxLever::Spawn("lever", false);
  ASSERT_NE(lever, nullptr);
  lever->m_iId = 4;
  lever->SetTransform(Translation(2, kLandY, 3));
  const std::vector<uint8_t> bytes = Store(lever);
  lever->Release();
  bool error = true;
  hxLever_c* read = ReadBack<hxLever_c>(bytes, &error);
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(error);
  EXPECT_STREQ(read->m_Name.Get(), "lever");
  EXPECT_EQ(read->m_iId, 4);
  EXPECT_EQ(read->GetTransform()._41, 2.0f);
  read->Release();

  std::vector<uint8_t> damaged = bytes;
  const int32_t below = -2;
  // The search for the id starts at the name, so an equal value earlier in the stream is not hit.
  std::memcpy(damaged.data() + Find(bytes, int32_t{4}, Find(bytes, "lever")), &below, sizeof(below));
  hxLever_c* refused = ReadBack<hxLever_c>(damaged, &error);
  EXPECT_TRUE(error);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->m_iId, -1);
  refused->Release();

  damaged = bytes;
  // Five letters for five, without the closing zero, so the length and the end of the name stay as
  // they were.
  std::memcpy(damaged.data() + Find(bytes, "lever"), "level", 5);
  EXPECT_EQ(ReadBack<hxLever_c>(damaged, &error), nullptr) << "no mesh \"level.hxs\"";
  EXPECT_TRUE(error);
}

}  // namespace
