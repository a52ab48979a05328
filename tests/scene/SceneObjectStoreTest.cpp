// SceneObjectStoreTest.cpp -- the stored form of scene objects and lights: a round trip that keeps
// shared lights and owners shared, one object's bytes against a hand-made fixture, and the errors
// of broken records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/MatrixMath.h"
#include "core/Serializer.h"
#include "tests/TestSupport.h"
#include "tests/scene/SceneTestSupport.h"
#include "tools/SceneFixtures.h"

using namespace scenetest;

namespace {

// Sends scene objects and lights through scratch files and checks what comes back: equal fields,
// exact bytes, or the stream's error flag. WriteStream and Reader_t both pass the header and a
// fresh pointer table first, then the tests call the same transfer functions for either direction.
// Pointers travel as ids from that table, so a reader has to register its objects in the order the
// writer did. The table is shared by all streams, which is why it is reset between one case and
// the next.
std::string Scratch(const std::string& name) { return test::ScratchDir() + "/sceneobjects/" + name; }

// Takes the value's memory as it lies, so the expected strings have the byte order of the machine
// that runs the test.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }
std::string U32(uint32_t value) { return Bytes(&value, 4); }
// A label is stored as its four-byte hash, not as text.
std::string Label(const char* label) { return U32(LabelHash(label)); }

class SceneObjectStoreTest : public testing::Test {
 protected:
  // The pointer table would otherwise still hold addresses of this test's objects when the next
  // test starts.
  void TearDown() override { SerializerReset(); }
  // Both classes sit in the global registry only while the fixture lives: their destructors free
  // slots 3 and 4 for the next test. Lights read from a stream get m_LightClass as their class.
  SceneSpotlitClass_c m_Class{"storedobject", 3, &g_SceneObjectClasses};
  SceneObjectClass_Light_c m_LightClass{4, &g_SceneObjectClasses};
};

// Writes a stream through the function after the header and a fresh pointer table.
template <typename Write_t>
std::string WriteStream(const std::string& name, Write_t write) {
  const std::string path = Scratch(name);
  Writeable_c out(path.c_str(), kSceneFixtureVersion);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
  // function returns a path.
  EXPECT_TRUE(out.Open());
  SerializerTransferRegistry(out, false);
  // Ids asked for inside the callback belong to this stream's table.
  write(out);
  EXPECT_FALSE(out.HasError());
  EXPECT_TRUE(out.Close());
  return path;
}

// Leaves the stream just behind the header, at the first record. A constructor cannot use ASSERT
// either, so a file that fails to open shows as a failed expectation and the test goes on.
struct Reader_t {
  explicit Reader_t(const std::string& path) : m_Stream(FileOpenPath(path.c_str()), kSceneFixtureVersion) {
    EXPECT_TRUE(m_Stream.Open());
    SerializerTransferRegistry(m_Stream, false);
  }
  Readable_c m_Stream;
};

void ExpectSameLight(const SceneLight_c& read, const SceneLight_c& written) {
  EXPECT_EQ(read.GetTransform(), written.GetTransform());
  EXPECT_EQ(read.m_Sphere.centre, written.m_Sphere.centre);
  EXPECT_EQ(read.m_Sphere.radius, written.m_Sphere.radius);
  EXPECT_EQ(read.m_vParams, written.m_vParams);
  EXPECT_EQ(read.m_uFlags, written.m_uFlags);
  EXPECT_EQ(read.m_uRenderFlags, written.m_uRenderFlags);
  EXPECT_EQ(read.m_uUpdateStamp, written.m_uUpdateStamp);
  EXPECT_EQ(read.m_uFrameStamp, written.m_uFrameStamp);
  EXPECT_EQ(read.m_uVisitStamp, written.m_uVisitStamp);
  EXPECT_EQ(read.m_fFlickerAmplitude, written.m_fFlickerAmplitude);
  EXPECT_EQ(read.m_fFlickerSpeed, written.m_fFlickerSpeed);
  EXPECT_EQ(read.m_bFollowsDayTime, written.m_bFollowsDayTime);
  // Only the curve's count and last time are compared, not its keys.
  EXPECT_EQ(read.m_RadiusCurve.m_uCount, written.m_RadiusCurve.m_uCount);
  EXPECT_EQ(read.m_RadiusCurve.m_dLastTime, written.m_RadiusCurve.m_dLastTime);
  EXPECT_TRUE(TileRangeEquals(&read.m_TileRange, &written.m_TileRange));
  // The sphere pointer has to aim into the read light, not at the sphere of the written one.
  EXPECT_EQ(read.m_pSphere, &read.m_Sphere);
}

}  // namespace

TEST_F(SceneObjectStoreTest, RoundTripKeepsSharedLightsAndOwnersShared) {
  SceneFixtureLights_t lights = SceneFixtureMakeLights();
  const std::string path = Scratch("lights.bin");
  ASSERT_TRUE(WriteSceneObjectFixture(path, lights));

  Reader_t in(path);
  // The fixture file starts with the number of objects, ahead of the objects themselves.
  uint32_t count = 0;
  in.m_Stream.TransferValue(count);
  ASSERT_EQ(count, 2u);
  // The pointers go in null, so the serializer has to make the objects.
  SceneObject_c* read[2] = {};
  for (SceneObject_c*& object : read) SerializerTransferObject(in.m_Stream, object);
  ASSERT_FALSE(in.m_Stream.HasError());
  EXPECT_EQ(in.m_Stream.GetPosition(), in.m_Stream.GetSize());

  auto* first = static_cast<SceneLight_c*>(read[0]);
  auto* second = static_cast<SceneLight_c*>(read[1]);
  ASSERT_TRUE(first && second);
  ExpectSameLight(*first, *lights.m_pFirst);
  ExpectSameLight(*second, *lights.m_pSecond);
  EXPECT_EQ(first->GetClass(), &m_LightClass);
  // Only the transform is stored; the inverse is worked out on reading, so the product has to be
  // the identity.
  D3DXMATRIX product;
  MatrixMultiply(&product, &first->GetTransform(), &first->GetInverseTransform());
  EXPECT_EQ(product, Translation(0, 0, 0));

  // One shared own light, one reference for each holder; one shared owner.
  ASSERT_NE(first->m_pOwnLight, nullptr);
  EXPECT_EQ(first->m_pOwnLight, second->m_pOwnLight);
  EXPECT_EQ(first->m_pOwnLight->GetRefCount(), 2u);
  ExpectSameLight(*first->m_pOwnLight, *lights.m_pShared);
  ASSERT_NE(first->m_pOwner, nullptr);
  EXPECT_EQ(first->m_pOwner, second->m_pOwner);
  auto* owner = static_cast<SceneLight_c*>(first->m_pOwner);
  ExpectSameLight(*owner, *lights.m_pOwner);

  // The owner is held by plain pointers: both are cut and the owner is released once by hand. The
  // shared own light needs no such step, as it goes with the references of its two holders.
  first->m_pOwner = second->m_pOwner = nullptr;
  first->Release();
  second->Release();
  owner->Release();
  SceneFixtureFreeLights(lights);
}

TEST_F(SceneObjectStoreTest, OneObjectsBytesMatchTheHandMadeLayout) {
  TestObject_c object(&m_Class);
  object.SetBox(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 2, 3, 1)));
  object.PlaceAt(D3DXVECTOR4(4, 5, 6, 1));
  object.m_uUpdateStamp = 7;
  object.m_uFrameStamp = 8;
  object.m_uVisitStamp = 9;
  object.m_uFlags = 0x4040;
  object.m_uRenderFlags = 0x401;
  object.m_TileRange = TileRange_t{1, 2, 0, 0, 3, 4, 0};
  // The ids are asked from the table during the write, so the expected bytes don't depend on how
  // the table numbers its entries.
  uint32_t boxId = 0, objectId = 0;
  const std::string path = WriteStream("object.bin", [&](Serializeable_c& out) {
    // The box goes into the table before the object's body, which refers to it by id.
    SerializerTransferRegistered(out, &object.m_Box);
    SceneSpotlitObject_c::Serialize(out, &object);
    SerializerPointerId(&object.m_Box, boxId);
    SerializerPointerId(&object, objectId);
  });

  const D3DXMATRIX& m = object.GetTransform();
  // The first six tile range fields take 24 bytes; the last one is stored as a single byte with
  // three bytes of padding, which have to be zero for the files to match.
  const int32_t range[6] = {1, 2, 0, 0, 3, 4};
  const uint8_t emptyAndPad[4] = {0, 0, 0, 0};
  // A null pointer is the id 0xFFFFFFFF. The own light and the owner have a label after their id,
  // while the two bounds references that end the record are bare ids: the box, then a null one.
  const std::string expected =
      U32(kSceneFixtureVersion) + Label("Serializer_c") + Label("Registered pointer") + U32(boxId) +
      // the spotlit part: stamps, flags, render flags
      U32(7) + U32(8) + U32(9) + U32(0x4040) + U32(0x401) +
      // no own light; the object itself; no owner
      U32(0xFFFFFFFFu) + Label("just a binary pointer") + Label("Registered pointer") + U32(objectId) +
      U32(0xFFFFFFFFu) + Label("just a pointer") +
      // the SceneObject_c part
      Label("SceneObject_c") + U32(1) + Bytes(&m, 64) + Bytes(range, 24) + Bytes(emptyAndPad, 4) +
      U32(boxId) + U32(0xFFFFFFFFu);
  EXPECT_EQ(test::ReadFile(path), expected);

  // Read back into a fresh object: the links are cleared, the stored flags kept and the box
  // pointer stays the object's own (as the stored classes' constructors aim it).
  TestObject_c copy(&m_Class);
  copy.m_pBox = &copy.m_Box;
  Reader_t in(path);
  // Same place in the order as in the writer, so the stored box id now means this copy's box.
  SerializerTransferRegistered(in.m_Stream, &copy.m_Box);
  SceneSpotlitObject_c::Serialize(in.m_Stream, &copy);
  ASSERT_FALSE(in.m_Stream.HasError());
  EXPECT_EQ(copy.m_pBox, &copy.m_Box);
  EXPECT_EQ(copy.GetTransform(), m);
  EXPECT_EQ(copy.GetInverseTransform(), Translation(-4, -5, -6));
  EXPECT_EQ(copy.m_uFlags, 0x4040u);
  EXPECT_EQ(copy.m_uRenderFlags, 0x401u);
  EXPECT_EQ(copy.m_TileRange.m_iMaxZ, 4);
}

// The flag word read keeps only the bits a stored object may carry: removed (0x1), the update's
// mark (0x2) and tagged (0x1000) tell of the writer's world, and bits no flag names are dropped.
TEST_F(SceneObjectStoreTest, AStoredFlagWordKeepsOnlyTheBitsAStoredObjectMayCarry) {
  // 0x1003 holds nothing but the three dropped marks and reads as 0. All bits set gives the whole
  // mask, 0x1EFFC: bits 0 to 16 without 0, 1 and 12.
  const struct {
    uint32_t stored, read;
  } cases[] = {
      {0x4040u, 0x4040u}, {0x1u, 0x0u}, {0x1003u, 0x0u}, {0xFFFFFFFFu, 0x1EFFCu}, {0x10400u, 0x10400u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    TestObject_c object(&m_Class);
    object.SetBox(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1)));
    object.m_uFlags = c.stored;
    const std::string path = WriteStream("flags.bin", [&](Serializeable_c& out) {
      SerializerTransferRegistered(out, &object.m_Box);
      SceneSpotlitObject_c::Serialize(out, &object);
    });
    TestObject_c copy(&m_Class);
    copy.m_pBox = &copy.m_Box;
    {
      // The inner scope ends the reader before the table is reset and before the next case writes
      // the same file again.
      Reader_t in(path);
      SerializerTransferRegistered(in.m_Stream, &copy.m_Box);
      SceneSpotlitObject_c::Serialize(in.m_Stream, &copy);
      ASSERT_FALSE(in.m_Stream.HasError());
    }
    EXPECT_EQ(copy.m_uFlags, c.read);
    // The next case builds its objects on the stack anew, so old addresses must not stay in the
    // table.
    SerializerReset();
  }
}

TEST_F(SceneObjectStoreTest, OwnLightRecordsCarryTheStateOnceThenAReference) {
  SceneFixtureLights_t lights = SceneFixtureMakeLights();
  const std::string path = WriteStream("record.bin", [&](Serializeable_c& out) {
    // Both pointers lead to the one shared light: the first transfer writes its whole state, the
    // second only its id and a label.
    SceneLightTransferOwn(out, lights.m_pFirst->m_pOwnLight);
    SceneLightTransferOwn(out, lights.m_pSecond->m_pOwnLight);
  });
  const std::string bytes = test::ReadFile(path);
  // Header 8, then id, begin label, 464 bytes of state, end label; id and the reference label.
  ASSERT_EQ(bytes.size(), 8u + 4 + 4 + 464 + 4 + 4 + 4);
  // The id takes bytes 8 to 11, so the begin label is at 12 and the state runs from 16, transform
  // first, up to 480. The second record then starts at 484 and repeats the id found at 8.
  EXPECT_EQ(bytes.substr(12, 4), Label("non-poly object begin"));
  EXPECT_EQ(bytes.substr(16, 64), Bytes(&lights.m_pShared->GetTransform(), 64));
  EXPECT_EQ(bytes.substr(480, 4), Label("non-poly object end"));
  EXPECT_EQ(bytes.substr(484, 4), bytes.substr(8, 4));
  EXPECT_EQ(bytes.substr(488, 4), Label("just a binary pointer"));
  SceneFixtureFreeLights(lights);
}

TEST_F(SceneObjectStoreTest, BrokenRecordsAreTheStreamsError) {
  TestObject_c object(&m_Class);
  object.SetBox(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1)));
  auto* light = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 1.0f);
  object.m_pOwnLight = light;
  const std::string path = WriteStream("broken.bin", [&](Serializeable_c& out) {
    SerializerTransferRegistered(out, &object.m_Box);
    SceneSpotlitObject_c::Serialize(out, &object);
  });
  const std::string good = test::ReadFile(path);
  // The object was given the light's only reference without adding one, so its pointer is cleared
  // before that reference goes.
  object.m_pOwnLight = nullptr;
  light->Release();

  // Offsets: header 8, registered box 8, stamps and flags 20, then the own-light id.
  const size_t lightId = 36, keyCount = lightId + 8 + 272, refCount = lightId + 4 + 4 + 464 + 4 + 8 + 8 + 4;
  // Proves the sum before anything is patched; a changed layout stops the test here instead of
  // damaging some other field.
  ASSERT_EQ(good.substr(refCount - 4, 4), Label("SceneObject_c"));
  // Works on a copy of the good bytes, so each case carries exactly one fault.
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
  };
  // The cut takes three bytes off the last four-byte id, so only the final read runs short and
  // everything before it has already been taken over.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a curve of six keys", patched(keyCount, 6)},
      {"an id outside the table", patched(lightId, 1u << 20)},
      {"a cut stream", good.substr(0, good.size() - 3)},
  };
  for (const auto& c : cases) {
    const std::string casePath = Scratch("case.bin");
    ASSERT_TRUE(test::WriteFile(casePath, c.bytes));
    TestObject_c copy(&m_Class);
    {
      Reader_t in(casePath);
      SerializerTransferRegistered(in.m_Stream, &copy.m_Box);
      SceneSpotlitObject_c::Serialize(in.m_Stream, &copy);
      EXPECT_TRUE(in.m_Stream.HasError()) << c.what;
      EXPECT_GE(copy.GetRefCount(), 1u) << c.what;
    }
    SerializerReset();
  }

  // A stored reference count is the writer's: whatever it is, the object keeps the count of its
  // holders here, and the read goes on.
  for (uint32_t stored : {0u, 2u, 0x01000000u, 0x80000000u}) {
    const std::string casePath = Scratch("count.bin");
    ASSERT_TRUE(test::WriteFile(casePath, patched(refCount, stored)));
    TestObject_c copy(&m_Class);
    {
      Reader_t in(casePath);
      SerializerTransferRegistered(in.m_Stream, &copy.m_Box);
      SceneSpotlitObject_c::Serialize(in.m_Stream, &copy);
      EXPECT_FALSE(in.m_Stream.HasError()) << stored;
      EXPECT_EQ(copy.GetRefCount(), 1u) << stored;
      ASSERT_NE(copy.m_pOwnLight, nullptr);
      EXPECT_EQ(copy.m_pOwnLight->GetRefCount(), 1u) << "the object's own light, held by it alone";
    }
    SerializerReset();
  }
}

TEST_F(SceneObjectStoreTest, OwnLightReferencesMustBeLightsOtherThanTheObject) {
  // The own-light id of an object without a light, pointed at the object's box.
  TestObject_c object(&m_Class);
  object.SetBox(BoundingBox_t(D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1)));
  uint32_t boxId = 0;
  std::string bytes = test::ReadFile(WriteStream("nolight.bin", [&](Serializeable_c& out) {
    SerializerTransferRegistered(out, &object.m_Box);
    SceneSpotlitObject_c::Serialize(out, &object);
    SerializerPointerId(&object.m_Box, boxId);
  }));
  // The id is at 36 as worked out in the test above. Only the id changes: the label behind it
  // stays that of a reference, so the record reads as a well-formed pointer to something already
  // in the table.
  std::memcpy(&bytes[36], &boxId, 4);
  ASSERT_TRUE(test::WriteFile(Scratch("boxlight.bin"), bytes));
  {
    TestObject_c copy(&m_Class);
    Reader_t in(Scratch("boxlight.bin"));
    // With the box registered the id is known, so the error can only come from its not being a
    // light.
    SerializerTransferRegistered(in.m_Stream, &copy.m_Box);
    SceneSpotlitObject_c::Serialize(in.m_Stream, &copy);
    EXPECT_TRUE(in.m_Stream.HasError());
    EXPECT_EQ(copy.m_pOwnLight, nullptr);
  }
  SerializerReset();

  // A light whose own light is itself.
  auto* light = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 1.0f);
  light->m_pOwnLight = light;
  const std::string path = WriteStream("self.bin", [&](Serializeable_c& out) {
    // Entered before its body is written, so the pointer to itself goes out as a reference and not
    // as a nested light.
    SerializerTransferRegistered(out, light);
    SerializerTransferRegistered(out, &light->m_Sphere);
    SceneSpotlitObject_c::Serialize(out, light);
  });
  // The light never counted itself as a holder, so the pointer is cut before the release.
  light->m_pOwnLight = nullptr;
  auto* copy = new SceneLight_c(D3DXVECTOR4(0, 0, 0, 1), 1.0f);
  {
    Reader_t in(path);
    SerializerTransferRegistered(in.m_Stream, copy);
    SerializerTransferRegistered(in.m_Stream, &copy->m_Sphere);
    SceneSpotlitObject_c::Serialize(in.m_Stream, copy);
    EXPECT_TRUE(in.m_Stream.HasError());
    EXPECT_EQ(copy->m_pOwnLight, nullptr);
    // The refused pointer must not have cost or added a reference, or the release below would not
    // be the last one.
    EXPECT_EQ(copy->GetRefCount(), 1u);
  }
  copy->Release();
  light->Release();
}
