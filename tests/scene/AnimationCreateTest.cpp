// AnimationCreateTest.cpp -- animations by name (packed before raw), start parameters, animation
// references in streams and the raw animation's class factory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/AnimationBlender.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

// Covers every route by which these tests obtain an animation: by name, with start values, by
// cloning, from a stream reference and through the raw animation's serializer. The fixture writes
// one generated 40-frame walk under three names, "walk" in both forms, "run" only raw and "jump"
// only packed, so the name alone decides which form has to be found. Stream tests hand a writing
// and a reading function to RoundTrip, which passes the bytes through a real file that has to be
// mounted before it can be opened. Instances are destroyed by the test that made them.
int g_iStreams = 0;

class AnimationCreateTest : public testing::Test {
 protected:
  void SetUp() override {
    AnimInitializeUnpacker();
    m_sFolder = animtest::MediaFolder();
    const AnimationSource_t walk = AnimationFilesFigureWalk(40);
    RawAnimationData_c* raw = AnimationFilesMakeRaw(walk, nullptr);
    // AnimKey56_t has to match the type IsPacked casts to and the static_cast in the start
    // parameter test; change all three together.
    AnimationData_i* packed = AnimationFilesMakePacked(walk, AnimKey56_t::kType, nullptr);
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/walk.bsa", kRawAnimationVersion, raw));
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/walk.bca", kPackedAnimationVersion, packed));
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/run.bsa", kRawAnimationVersion, raw));
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/jump.bca", kPackedAnimationVersion, packed));
    // Released only after the last write, because each data object is written under two names.
    // From here on the tests load their data from the files.
    raw->Release();
    packed->Release();
    animtest::Mount(m_sFolder);
  }
  // Drops the fixture's folder and those RoundTrip mounted, so names like "walk.bca" are not
  // looked up in an earlier test's folder.
  void TearDown() override { FileSystemClear(); }

  // Recognizes only packed animations with AnimKey56_t keys; one packed with another key type
  // would be reported as not packed.
  static bool IsPacked(const Animation_c* animation) {
    return dynamic_cast<const PackedAnimation_c<AnimKey56_t>*>(animation) != nullptr;
  }

  // A stream written by the function, then read back by the other.
  template <typename Write_t, typename Read_t>
  void RoundTrip(Write_t write, Read_t read) {
    // The count grows with each call, giving "ref1.bin", "ref2.bin" and so on. Folders of earlier
    // calls stay mounted within a test, so a repeated name could open an older stream.
    const std::string name = "ref" + std::to_string(++g_iStreams) + ".bin";
    const std::string folder = animtest::MediaFolder();
    {
      Writeable_c out((folder + "/" + name).c_str(), 0x00010000);
      // A failed ASSERT leaves only RoundTrip, not the calling test. The reading function may then
      // never run, which is why the callers' results need a defined starting value.
      ASSERT_TRUE(out.Open());
      write(out);
      ASSERT_TRUE(out.Close());
    }
    // Mounting comes after the writer has closed, since it enters the files that are in the folder
    // at that moment.
    animtest::Mount(folder);
    Readable_c in(FileOpen(name.c_str()), 0x00010000);
    ASSERT_TRUE(in.Open());
    read(in);
  }

  std::string m_sFolder;
};

// Matching ignores case, and the folder in "anims\\walk.bsa" does not prevent the file at the root
// from being found. "run.bca" ends up raw because no packed run was written, while "jump.bsa" ends
// up packed although no raw jump exists.
TEST_F(AnimationCreateTest, EitherExtensionPicksThePackedFileWhenItLoads) {
  animtest::Warnings warnings;
  const struct {
    const char* name;
    bool packed;
  } cases[] = {{"walk.bsa", true}, {"WALK.BCA", true}, {"Walk.bSa", true},       {"run.bca", false},
               {"RUN.BSA", false}, {"jump.bsa", true}, {"anims\\walk.bsa", true}};
  for (const auto& c : cases) {
    Animation_c* animation = AnimationCreate(c.name);
    ASSERT_NE(animation, nullptr) << c.name;
    EXPECT_EQ(IsPacked(animation), c.packed) << c.name;
    EXPECT_EQ(animation->GetFPS(), 30.0f);
    // "walk" is loaded four times in this loop. A count of 1 each time also shows that the
    // instance destroyed before left no reference behind.
    EXPECT_EQ(animation->GetData()->GetRefCount(), 1u) << c.name << ": only the instance holds its data";
    animation->Destroy();
  }
  // Falling back from the absent packed run to the raw one must be silent.
  EXPECT_TRUE(warnings.Texts().empty());
  EXPECT_EQ(AnimationCreate("none.bca"), nullptr);
  EXPECT_EQ(AnimationCreate("None.BSA"), nullptr);
  // Only the middle letter of the extension is exchanged and the others keep their case:
  // "none.bca" is reported as "none.bsa", and "None.BSA" as "None.BsA".
  EXPECT_EQ(warnings.Texts(), (std::vector<std::string>{"Unable to load animation 'none.bsa'.",
                                                        "Unable to load animation 'None.BsA'."}))
      << "only the raw form warns";
}

// EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
// program. "bca" shows that an extension without its dot does not count, and "walk.bca.txt" that
// the last extension decides.
TEST_F(AnimationCreateTest, OtherExtensionsAreFatal) {
  for (const char* name : {"walk.bsx", "walk", "bca", "walk.bca.txt"})
    EXPECT_EXIT(AnimationCreate(name), testing::ExitedWithCode(1),
                "Unknown extension in animation name '" + std::string(name) + "'\\.")
        << name;
}

TEST_F(AnimationCreateTest, StartParametersAreKeptInsideTheAnimation) {
  // The three cases are values already in range, values too large and values too small. Frame 100
  // of 40 becomes 39.999 even in loop mode, where wrapping would have given 20. Loop ends are
  // limited one by one and not put in order: 50 and -2 become 40 and 0.
  const struct {
    AnimationState_t state;
    float frame;
    int loopStart, loopEnd;
  } cases[] = {
      {{0, 12.5f, ANIM_PLAY_LOOP_RANGE, 15.0f, 10, 20, 3}, 12.5f, 10, 20},
      {{0, 100.0f, ANIM_PLAY_LOOP, 60.0f, -5, 100, 1}, 39.999f, 0, 40},
      {{0, -3.0f, ANIM_PLAY_CLAMP_RANGE, 5.0f, 50, -2, 0}, 0.0f, 40, 0},
  };
  // One name per form, because packed and raw animations must treat the same start values alike.
  for (const char* name : {"walk.bca", "run.bsa"}) {
    for (const auto& c : cases) {
      Animation_c* animation = AnimationCreate(name, &c.state);
      ASSERT_NE(animation, nullptr);
      EXPECT_FLOAT_EQ(animation->GetFrame(), c.frame) << name;
      EXPECT_EQ(animation->GetPlaybackMode(), c.state.m_uPlaybackMode) << name;
      EXPECT_EQ(animation->GetFPS(), c.state.m_fFPS) << name;
      EXPECT_EQ(animation->GetLoopStart(), c.loopStart) << name;
      EXPECT_EQ(animation->GetLoopEnd(), c.loopEnd) << name;
      EXPECT_EQ(animation->GetMotionFlags(), c.state.m_uMotionFlags) << name;
      animation->Destroy();
    }
  }
  // A packed instance reports its state in the same record.
  auto* packed = static_cast<PackedAnimation_c<AnimKey56_t>*>(AnimationCreate("walk.bca", &cases[0].state));
  // Zeroed first, and case 0 started the instance with flags 3, so the 0 expected below shows that
  // GetState did not report the flags.
  AnimationState_t state{};
  packed->GetState(&state);
  EXPECT_EQ(state.m_fFrame, 12.5f);
  EXPECT_EQ(state.m_iLoopEnd, 20);
  EXPECT_EQ(state.m_uMotionFlags, 0u) << "the flags are not part of it";
  packed->Destroy();
}

TEST_F(AnimationCreateTest, ClonesShareTheDataAndPlayStateButNotTheFlags) {
  AnimationState_t state{0, 7.25f, ANIM_PLAY_LOOP_RANGE, 24.0f, 4, 30, ANIM_MOTION_NO_ROOT_TRANSLATION};
  for (const char* name : {"walk.bca", "run.bsa"}) {
    Animation_c* animation = AnimationCreate(name, &state);
    Animation_c* clone = animation->Clone();
    ASSERT_NE(clone, nullptr);
    // Compares pointers: a clone refers to the same data object and does not copy the keys.
    EXPECT_EQ(clone->GetData(), animation->GetData()) << name;
    EXPECT_EQ(clone->GetFrame(), 7.25f);
    EXPECT_EQ(clone->GetFPS(), 24.0f);
    EXPECT_EQ(clone->GetLoopStart(), 4);
    EXPECT_EQ(clone->GetLoopEnd(), 30);
    // The original has ANIM_MOTION_NO_ROOT_TRANSLATION set, so code that needs the same root
    // motion from a clone must set the flags again.
    EXPECT_EQ(clone->GetMotionFlags(), 0u) << name;
    clone->Destroy();
    animation->Destroy();
  }
}

TEST_F(AnimationCreateTest, ReferencesCarryNameAndPlayState) {
  AnimationState_t state{0, 5.5f, ANIM_PLAY_LOOP_RANGE, 20.0f, 2, 30, ANIM_MOTION_NO_ROOT_Z};
  Animation_c* walk = AnimationCreate("walk.bsa", &state);  // the packed walk
  Animation_c* run = AnimationCreate("run.bca");            // the raw run
  AnimationBlender_c blender;
  blender.Add(run, 1.0f);
  // Set after creation, so the reference has to carry the instance's present flags rather than its
  // start values.
  run->SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION);
  Animation_c* none = nullptr;
  Animation_c* read[4] = {};
  // Written as 0xABCD behind the four references. It only reads back correctly if each reference,
  // including the two that yield null, consumes exactly the bytes written for it.
  uint32_t marker = 0;
  RoundTrip(
      [&](Serializeable_c& out) {
        AnimationSerializeRef(out, walk);
        AnimationSerializeRef(out, run);
        // The reference function takes the pointer itself by reference, because the same call
        // fills it in when reading; hence a variable for the blender's address.
        Animation_c* mixed = &blender;
        AnimationSerializeRef(out, mixed);  // no name can make a blender again
        AnimationSerializeRef(out, none);
        uint32_t end = 0xABCD;
        out.TransferValue(end);
      },
      [&](Serializeable_c& in) {
        for (Animation_c*& animation : read) AnimationSerializeRef(in, animation);
        in.TransferValue(marker);
        EXPECT_FALSE(in.HasError());
      });
  EXPECT_EQ(marker, 0xABCDu);
  ASSERT_NE(read[0], nullptr);
  EXPECT_TRUE(IsPacked(read[0]));
  // The animation was asked for as "walk.bsa" but goes by the name of the file that was loaded.
  EXPECT_STREQ(read[0]->GetName(), "walk.bca");
  EXPECT_EQ(read[0]->GetFrame(), 5.5f);
  EXPECT_EQ(read[0]->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_LOOP_RANGE));
  EXPECT_EQ(read[0]->GetFPS(), 20.0f);
  EXPECT_EQ(read[0]->GetLoopStart(), 2);
  EXPECT_EQ(read[0]->GetLoopEnd(), 30);
  EXPECT_EQ(read[0]->GetMotionFlags(), static_cast<uint32_t>(ANIM_MOTION_NO_ROOT_Z));
  ASSERT_NE(read[1], nullptr);
  EXPECT_STREQ(read[1]->GetName(), "run.bsa");
  EXPECT_EQ(read[1]->GetMotionFlags(), static_cast<uint32_t>(ANIM_MOTION_NO_ROOT_TRANSLATION));
  EXPECT_EQ(read[2], nullptr);
  EXPECT_EQ(read[3], nullptr);
  for (Animation_c* animation : {read[0], read[1], walk, run}) animation->Destroy();
}

TEST_F(AnimationCreateTest, AReferenceThatNoLongerLoadsStillReadsItsValues) {
  animtest::Warnings warnings;
  Animation_c* read[2] = {};
  RoundTrip(
      [&](Serializeable_c& out) {
        // The reference is built by hand in the stream's layout: a name, then six values of four
        // bytes each.
        char name[256] = "gone.bca";
        out.TransferString(name, sizeof(name));
        // The second value is the playback mode. The bits of 0.0f are all zero, so it reads as
        // mode 0 and this reference fails only on its name.
        float values[6] = {1, 0, 30, 0, 0, 0};
        out.Transfer(values, sizeof(values));
        char other[256] = "walk.bca";
        out.TransferString(other, sizeof(other));
        uint32_t badMode[6] = {0, 9, 0, 0, 0, 0};
        out.Transfer(badMode, sizeof(badMode));
      },
      [&](Serializeable_c& in) {
        AnimationSerializeRef(in, read[0]);
        EXPECT_FALSE(in.HasError());
        // What remains is the second reference: 4 bytes of length, "walk.bca" with its terminator
        // as 9, and 24 for its values, 37 in all. Stopping after the missing name would leave 61.
        EXPECT_EQ(in.BytesLeft(), 4u + 9 + 24) << "the six values of the missing one were read";
        AnimationSerializeRef(in, read[1]);
        EXPECT_TRUE(in.HasError()) << "a playback mode outside 0-3 is the stream's error";
      });
  EXPECT_EQ(read[0], nullptr);
  EXPECT_EQ(read[1], nullptr);
  // The stream asked for "gone.bca", but the warning names the raw form, which is tried last. The
  // bad mode adds no warning.
  EXPECT_EQ(warnings.Texts(), std::vector<std::string>{"Unable to load animation 'gone.bsa'."});
}

// A stored name of no animation kind is the stream's error, not the program's end (a name the
// program gives AnimationCreate is).
TEST_F(AnimationCreateTest, AStoredReferenceOfAnotherExtensionIsTheStreamsError) {
  for (const char* name : {"walk.txt", "walk", "bca"}) {
    // Names the case in failures raised inside the functions given to RoundTrip too.
    SCOPED_TRACE(name);
    Animation_c* read = nullptr;
    RoundTrip(
        [&](Serializeable_c& out) {
          char stored[256] = {};
          std::snprintf(stored, sizeof(stored), "%s", name);
          out.TransferString(stored, sizeof(stored));
          float values[6] = {1, 0, 30, 0, 0, 0};
          // With all six values present, the error can only come from the name and not from a
          // stream that ends early.
          out.Transfer(values, sizeof(values));
        },
        [&](Serializeable_c& in) {
          AnimationSerializeRef(in, read);
          EXPECT_TRUE(in.HasError());
        });
    EXPECT_EQ(read, nullptr);
  }
}

TEST_F(AnimationCreateTest, TheRawAnimationFactoryMakesTheAnimationByName) {
  Animation_c* run = AnimationCreate("run.bsa");
  Animation_c* read = nullptr;
  RoundTrip(
      [&](Serializeable_c& out) {
        // The table is shared by writing and reading, so it is cleared before each and neither
        // starts with entries of an earlier pass.
        SerializerTableClear();
        void* object = run;
        // The cast holds because "run" exists only in raw form.
        static_cast<RawAnimation_c*>(run)->GetSerializer()->WriteObject(out, object);
      },
      [&](Serializeable_c& in) {
        SerializerTableClear();
        SerializerReadObject(in, read);
        EXPECT_FALSE(in.HasError());
      });
  ASSERT_NE(read, nullptr);
  EXPECT_STREQ(read->GetName(), "run.bsa");
  // "run" is still alive here, so making it again by name has to share its data instead of loading
  // a second copy.
  EXPECT_EQ(read->GetData(), run->GetData());
  read->Destroy();
  run->Destroy();
}

}  // namespace
