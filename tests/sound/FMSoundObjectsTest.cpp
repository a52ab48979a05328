// FMSoundObjectsTest.cpp -- waves, streams and sound arrays: shared samples, lengths, the stream
// command queue, playlists, array ends and retries, acquisitions, scales of 0 and deleted
// samples and streams.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "sound/FMSample.h"
#include "sound/SoundPreload.h"
#include "sound/FMSoundArray.h"
#include "sound/FMSoundStream.h"
#include "sound/FMSoundWave.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

class FMSoundObjectsTest : public test::SoundTest {
 protected:
  void SetUp() override {
    test::SoundTest::SetUp();
    for (const char* name : {"a1.wav", "a2.wav", "a3.wav"}) WriteTone(test::SoundTestTone(name, 0.1f));
    m_Tables["sounds.csv"] +=
        "a1,a1.wav,sound,0,1,voice\n"
        "a2,a2.wav,sound,0,1,voice\n"
        "a3,a3.wav,sound,0,1,voice\n"
        "shuffled,three,array,1,1,ui\n"
        "once,twice,array,0,1,ui\n"
        "holes,holes,array,0,1,ui\n"
        "hollow,empty,array,0,1,ui\n"
        "fast,tone.wav,sound,0,1,voice\n"
        "streamed,music.ogg,stream,0,1,ui\n"
        "streamed3d,music.ogg,stream,0,1,effects,2,20\n";
    m_Tables["soundarrays.csv"] =
        "@head,mode,playlist_length,sound_0,next_time_0,sound_1,next_time_1,sound_2,next_time_2\n"
        "three,shuffle,0,a1,0.05,a2,0.05,a3,0.05\n"
        "twice,round,0,a1,0.1,a2,0.2\n"
        "holes,round,0,nosuchsound,0,a1,0\n"
        "empty,round\n";
  }
  SoundMixer_c* Mixer() { return GetSoundMixer(); }
  // The records of the listed sounds that are playing, in list order.
  std::vector<SoundInfoTable_c*> Playing() {
    std::vector<SoundInfoTable_c*> out;
    for (int i = 0; i < Mixer()->GetListLength(); ++i)
      if (FMSound_c* sound = Mixer()->GetListed(i); sound && sound->IsPlaying())
        out.push_back(sound->GetInfo());
    return out;
  }
};

TEST_F(FMSoundObjectsTest, RecordsOfOneFileShareTheSampleOfTheFirst) {
  Start();
  SoundInfoTable_c* tone = SoundInfoFind("tone");
  SoundInfoTable_c* pair = SoundInfoFind("tone_pair");
  FMSample_c* sample = GetOrCreateSample(tone);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(GetOrCreateSample(pair), sample);
  EXPECT_EQ(sample->GetRefCount(), 1);  // getting adds no reference
  EXPECT_EQ(sample->GetInfo(), tone);
  EXPECT_NEAR(sample->GetLength(), 0.5, 1e-3);
  FMSound_c* wave = Mixer()->CreateSound(pair);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetInfo(), tone);
  delete wave;
  EXPECT_EQ(GetSampleCount(), 1);
}

TEST_F(FMSoundObjectsTest, AWavNamePlaysTheOggOfTheSameNameFirst) {
  WriteTone(test::SoundTestTone("twin.wav", 0.1f));
  WriteTone(test::SoundTestTone("twin.ogg", 0.3f));
  WriteTone(test::SoundTestTone("single.wav", 0.2f));
  m_Tables["sounds.csv"] +=
      "twin,Twin.WAV,sound,0,1,ui\nsingle,single.wav,sound,0,1,ui\nnone,none.wav,sound,0,1,ui\n";
  Start();
  FMSample_c* twin = GetOrCreateSample(SoundInfoFind("twin"));
  FMSample_c* single = GetOrCreateSample(SoundInfoFind("single"));
  ASSERT_TRUE(twin && single);
  EXPECT_NEAR(twin->GetLength(), 0.3, 1e-3);
  EXPECT_NEAR(single->GetLength(), 0.2, 1e-3);
  EXPECT_EQ(GetOrCreateSample(SoundInfoFind("none")), nullptr);
  EXPECT_EQ(GetSampleCount(), 2);
}

// Each family of sound comes from its own group of the module's pool.
TEST_F(FMSoundObjectsTest, SoundsComeFromTheirPoolGroups) {
  m_Tables["sounds.csv"] += "shuffled3d,three,array,1,1,effects\n";
  Start();
  struct Case {
    const char* record;
    int group;
  } cases[] = {{"tone", 0},       {"fx", 0},       {"shuffled", 1},
               {"shuffled3d", 2}, {"streamed", 3}, {"streamed3d", 4}};
  std::vector<FMSound_c*> sounds;
  for (const Case& c : cases) {
    int before = SoundPoolUsed(c.group);
    FMSound_c* sound = Mixer()->CreateSoundByName(c.record);
    ASSERT_NE(sound, nullptr) << c.record;
    EXPECT_EQ(SoundPoolUsed(c.group), before + 1) << c.record;
    sounds.push_back(sound);
  }
  WaitForOpens();
  for (FMSound_c* sound : sounds) delete sound;
  for (int group = 0; group < 5; ++group) EXPECT_EQ(SoundPoolUsed(group), 0) << group;
}

TEST_F(FMSoundObjectsTest, WaveLengthsPositionsAndFrequencies) {
  m_Tables["sounds.csv"] += "double,a1.wav,sound,0,1,pair\n";
  Start();
  FMSound_c* tone = Mixer()->PlaySoundByName("tone", false);
  FMSound_c* loop = Mixer()->PlaySoundByName("loop", false);
  ASSERT_TRUE(tone && loop);
  EXPECT_NEAR(tone->GetLength(), 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(loop->GetLength(), 3.4028234663852886e38);
  EXPECT_TRUE(loop->IsLooped());
  loop->SetLoop(false);
  EXPECT_FALSE(loop->IsLooped());
  EXPECT_NEAR(loop->GetLength(), 0.25, 1e-3);
  Run(0.1);
  EXPECT_NEAR(tone->GetPosition(), 0.1, 0.02);
  auto* wave = static_cast<FMSound_Wave_c*>(tone);
  struct Case {
    float scale;
    int frequency;
  } cases[] = {{2.0f, 88200}, {0.5f, 22050}, {1.00001134f, 44101}, {0.0f, 1}, {-1.0f, 1}};
  for (const Case& c : cases) {
    tone->SetFrequencyScale(c.scale);
    EXPECT_EQ(FSOUND_GetFrequency(wave->GetVoice()), c.frequency) << c.scale;
  }
  // A scale of 0 or less is never divided by.
  EXPECT_DOUBLE_EQ(tone->GetLength(), 3.4028234663852886e38);
  EXPECT_DOUBLE_EQ(tone->GetPosition(), 0.0);
  tone->SetFrequencyScale(2.0f);
  EXPECT_NEAR(tone->GetLength(), 0.25, 1e-3);
  // Volumes are clamped into the voice's range.
  for (float v : {-1.0f, 2.0f, 0.5f}) tone->SetVolume(v);
  EXPECT_EQ(FSOUND_GetVolume(wave->GetVoice()), 127);
}

TEST_F(FMSoundObjectsTest, VariationsDrawWithinTheirBounds) {
  m_Tables["sound_tables.txt"] += "varied.csv\n";
  m_Tables["varied.csv"] =
      "@head,file_name,type,volume,frequency,vol_variation,freq_variation,slot\n"
      "varied,tone.wav,sound,0.9,1,0.5,0.25,ui\n";
  Start();
  GetSoundRandom().SetSeed(7);
  std::set<float> volumes;
  for (int i = 0; i < 20; ++i) {
    FMSound_c* sound = Mixer()->CreateSoundByName("varied");
    ASSERT_NE(sound, nullptr);
    EXPECT_GE(sound->GetOwnVolume(), 0.4f);
    EXPECT_LE(sound->GetOwnVolume(), 1.0f);  // clamped: 0.9 + 0.5 would be above 1
    EXPECT_GE(sound->GetBaseFrequency(), 0.75f);
    EXPECT_LT(sound->GetBaseFrequency(), 1.25f);
    volumes.insert(sound->GetOwnVolume());
    delete sound;
  }
  EXPECT_GT(volumes.size(), 5u);
  // Without variation the draw gives the record's value and leaves the generator alone.
  uint32_t seed = GetSoundRandom().GetSeed();
  FMSound_c* plain = Mixer()->CreateSoundByName("loop");
  EXPECT_FLOAT_EQ(plain->GetOwnVolume(), 1.0f);
  EXPECT_EQ(GetSoundRandom().GetSeed(), seed);
  delete plain;
}

TEST_F(FMSoundObjectsTest, DeletedSamplesStopTheirWaves) {
  Start();
  SoundInfoTable_c* tone = SoundInfoFind("tone");
  ASSERT_TRUE(SoundInfoAcquireSamples(tone));
  ASSERT_TRUE(SoundInfoAcquireSamples(tone));
  FMSound_c* sound = Mixer()->PlaySound(tone, false);
  ASSERT_NE(sound, nullptr);
  int voice = static_cast<FMSound_Wave_c*>(sound)->GetVoice();
  EXPECT_TRUE(SoundInfoReleaseSamples(tone));
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(SoundInfoReleaseSamples(tone));  // the count reaches 0
  EXPECT_FALSE(SoundInfoReleaseSamples(tone));
  EXPECT_FALSE(FSOUND_IsPlaying(voice));
  EXPECT_FALSE(sound->IsPlaying());
  sound->SetPaused(true);
  EXPECT_FALSE(sound->IsPlaying());
  EXPECT_DOUBLE_EQ(sound->GetLength(), 0.0);
  EXPECT_DOUBLE_EQ(sound->GetPosition(), 0.0);
  // A new sample of the file is another sample: the old handle does not find it.
  FMSound_c* again = Mixer()->PlaySound(tone, false);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(sound->IsPlaying());
  FreeAllSamples();
  EXPECT_FALSE(again->IsPlaying());
  Mixer()->Update(0.05);
  Mixer()->ReleaseSound(sound);
  Mixer()->ReleaseSound(again);
}

TEST_F(FMSoundObjectsTest, AcquiringAnArrayLoadsEachSampleOnce) {
  Start();
  SoundInfoTable_c* array = SoundInfoFind("shuffled");
  ASSERT_TRUE(SoundInfoAcquireSamples(array));
  ASSERT_TRUE(SoundInfoAcquireSamples(array));
  EXPECT_EQ(GetSampleCount(), 3);
  EXPECT_EQ(FindSample("a2.wav")->GetRefCount(), 2);
  EXPECT_TRUE(SoundInfoReleaseSamples(array));
  EXPECT_EQ(GetSampleCount(), 3);
  EXPECT_TRUE(SoundInfoReleaseSamples(array));
  EXPECT_EQ(GetSampleCount(), 0);
  // Streams have no sample; arrays without entries or with a missing record cannot be acquired.
  EXPECT_TRUE(SoundInfoAcquireSamples(SoundInfoFind("streamed")));
  EXPECT_FALSE(SoundInfoAcquireSamples(SoundInfoFind("hollow")));
  EXPECT_TRUE(SoundInfoReleaseSamples(SoundInfoFind("hollow")));
  EXPECT_FALSE(SoundInfoAcquireSamples(SoundInfoFind("holes")));
  EXPECT_FALSE(SoundInfoAcquireSamplesByName("no such record"));
  EXPECT_FALSE(SoundInfoAcquireSamples(nullptr));
  EXPECT_FALSE(SoundInfoReleaseSamples(nullptr));
}

TEST_F(FMSoundObjectsTest, ShuffledLoopedArrayPlaysEachEntryOncePerPass) {
  Start();
  GetSoundRandom().SetSeed(1);
  FMSound_c* array = Mixer()->PlaySoundByName("shuffled", false);
  ASSERT_NE(array, nullptr);
  EXPECT_FALSE(array->CountsTowardsLimit());
  EXPECT_DOUBLE_EQ(array->GetLength(), 3.4028234663852886e38);
  // Which member starts when, over two passes of 3 x (0.1 s + 0.05 s).
  std::vector<SoundInfoTable_c*> order;
  SoundInfoTable_c* last = nullptr;
  for (int frame = 0; frame < 200 && order.size() < 6; ++frame) {
    Run(0.01);
    std::vector<SoundInfoTable_c*> playing = Playing();
    SoundInfoTable_c* member = nullptr;
    for (SoundInfoTable_c* info : playing)
      if (info != array->GetInfo()) member = info;
    if (member && member != last) order.push_back(member);
    last = member;
  }
  ASSERT_EQ(order.size(), 6u);
  for (int pass = 0; pass < 2; ++pass) {
    std::set<SoundInfoTable_c*> entries(order.begin() + pass * 3, order.begin() + pass * 3 + 3);
    EXPECT_EQ(entries.size(), 3u) << "pass " << pass;
  }
  EXPECT_TRUE(array->IsPlaying());
}

TEST_F(FMSoundObjectsTest, ANonLoopedArrayEndsAfterItsLastPause) {
  Start();
  FMSound_c* array = Mixer()->PlaySoundByName("once", true);
  ASSERT_NE(array, nullptr);
  auto* sounds = static_cast<FMSound_SoundArray_c*>(array);
  Run(0.05);
  EXPECT_EQ(Playing().size(), 2u);  // the array and its first member
  // a1 (0.1 s) is followed 0.1 s after its end by a2 (0.1 s), whose pause of 0.2 s ends the
  // array: 0.5 s in all.
  Run(0.4);
  EXPECT_EQ(sounds->GetPlaylistPosition(), 1);
  EXPECT_TRUE(array->IsPlaying());
  Run(0.15);
  EXPECT_EQ(Playing().size(), 0u);
  for (int i = 0; i < Mixer()->GetListLength(); ++i) EXPECT_EQ(Mixer()->GetListed(i), nullptr);
}

TEST_F(FMSoundObjectsTest, RefusedEntriesRetryLaterAndEmptyArraysEndAtOnce) {
  Start();
  FMSound_c* holes = Mixer()->PlaySoundByName("holes", false);
  ASSERT_NE(holes, nullptr);
  auto* array = static_cast<FMSound_SoundArray_c*>(holes);
  Run(0.05);
  // The entry without a record is a refused creation: the next one is tried 15 s later.
  EXPECT_EQ(array->GetPlaylistPosition(), 0);
  EXPECT_DOUBLE_EQ(array->GetNextStart(), 15.0);
  holes->SetFrequencyScale(2.0f);
  EXPECT_DOUBLE_EQ(array->GetNextStart(), 7.5);
  holes->SetFrequencyScale(0.0f);  // a scale of 0 leaves the timing
  EXPECT_DOUBLE_EQ(array->GetNextStart(), 7.5);
  holes->SetTimeScale(0.0f);
  EXPECT_DOUBLE_EQ(array->GetNextStart(), 7.5);
  FMSound_c* hollow = Mixer()->PlaySoundByName("hollow", true);
  ASSERT_NE(hollow, nullptr);
  EXPECT_FALSE(hollow->IsPlaying());
  Mixer()->Update(0.05);
  for (int i = 0; i < Mixer()->GetListLength(); ++i) EXPECT_NE(Mixer()->GetListed(i), hollow);
}

TEST_F(FMSoundObjectsTest, ArrayMembersCountTowardsTheirSlots) {
  m_Tables["slots.csv"] += "solo,1\n";
  m_Tables["sounds.csv"] += "solo,a1.wav,sound,0,1,solo\narrayed,single,array,0,1,ui\n";
  m_Tables["soundarrays.csv"] += "single,round,0,solo,0\n";
  Start();
  FMSound_c* array = Mixer()->PlaySoundByName("arrayed", false);
  ASSERT_NE(array, nullptr);
  Run(0.02);
  EXPECT_EQ(Mixer()->CreateSoundByName("solo"), nullptr);
  // The array drives its members' volume; the mixer does not.
  Mixer()->SetMasterVolume(0.5f);
  Run(0.02);
  const auto& place = static_cast<FMSound_SoundArray_c*>(array)->GetPlace(0);
  ASSERT_NE(place.m_pMember, nullptr);
  EXPECT_FALSE(place.m_pMember->IsMixerOwned());
  EXPECT_EQ(FSOUND_GetVolume(static_cast<FMSound_Wave_c*>(place.m_pMember)->GetVoice()), 127);
  Mixer()->DeleteSounds(false);
  EXPECT_EQ(Mixer()->GetListed(0), nullptr);
  EXPECT_EQ(Mixer()->GetListed(1), nullptr);
}

TEST_F(FMSoundObjectsTest, StreamCommandsWaitForTheOpenInOrder) {
  Start();
  FSoundControlHoldOpens(true);
  // Not listed, so the mixer gives it no volume of its own: the queue alone decides.
  FMSound_c* stream = Mixer()->CreateSoundByName("streamed");  // the play: the first command
  ASSERT_NE(stream, nullptr);
  auto* queued = static_cast<FMSound_Stream_c*>(stream);
  EXPECT_TRUE(stream->IsPlaying());  // still opening
  EXPECT_DOUBLE_EQ(stream->GetLength(), 0.0);
  stream->SetVolume(0.2f);
  stream->SetPaused(true);
  stream->Start();
  stream->SetPaused(false);
  for (int i = 0; i < 10; ++i) stream->SetVolume(0.1f * i);
  stream->SetVolume(0.5f);  // the sixteenth
  stream->SetVolume(0.9f);  // lost
  stream->UpdateFade(0.01);
  EXPECT_FALSE(queued->IsReady());
  FSoundControlHoldOpens(false);
  WaitForOpens();
  EXPECT_TRUE(stream->IsPlaying());  // ready, with commands still queued
  stream->UpdateFade(0.01);
  ASSERT_TRUE(queued->IsReady());
  EXPECT_TRUE(FSOUND_IsPlaying(queued->GetVoice()));
  EXPECT_FALSE(FSOUND_GetPaused(queued->GetVoice()));
  EXPECT_EQ(FSOUND_GetVolume(queued->GetVoice()), 127);
  EXPECT_NEAR(stream->GetLength(), 1.0, 0.01);
  // Once ready, commands run at once.
  stream->SetVolume(1.0f);
  EXPECT_EQ(FSOUND_GetVolume(queued->GetVoice()), 255);
  stream->SetLoop(true);
  EXPECT_TRUE(stream->IsLooped());
  EXPECT_DOUBLE_EQ(stream->GetLength(), 3.4028234663852886e38);
  delete stream;
}

TEST_F(FMSoundObjectsTest, AFailedOpenNeverPlaysAndItsOneShotGoes) {
  Write("broken.ogg", "OggS but not really an ogg stream at all");
  m_Tables["sounds.csv"] += "broken,broken.ogg,stream,0,1,ui\nbrokenlist,brokenlist,array,0,1,ui\n";
  m_Tables["soundarrays.csv"] += "brokenlist,round,0,broken,0,a1,0\n";
  Start();
  // An array does not wait for ever for the length of a member that never opens.
  FMSound_c* list = Mixer()->PlaySoundByName("brokenlist", false);
  ASSERT_NE(list, nullptr);
  Run(0.02);
  WaitForOpens();
  Run(0.02);
  auto* array = static_cast<FMSound_SoundArray_c*>(list);
  EXPECT_EQ(array->GetPlace(0).m_pMember, nullptr);
  EXPECT_DOUBLE_EQ(array->GetNextStart(), 15.0);
  Mixer()->ReleaseSound(list);
  FMSound_c* stream = Mixer()->PlaySoundByName("broken", true);
  ASSERT_NE(stream, nullptr);
  WaitForOpens();
  EXPECT_FALSE(stream->IsPlaying());
  Mixer()->Update(0.01);
  for (int i = 0; i < Mixer()->GetListLength(); ++i) EXPECT_EQ(Mixer()->GetListed(i), nullptr);
}

// An array that names itself, directly or through another, loses that entry with a warning
// naming it, so taking its samples and playing it end.
TEST_F(FMSoundObjectsTest, ArraysThatContainThemselvesLoseTheEntry) {
  m_Tables["sounds.csv"] += "selfish,selfish,array,0,1,ui\nping,ping,array,0,1,ui\npong,pong,array,0,1,ui\n";
  m_Tables["soundarrays.csv"] +=
      "selfish,round,0,a1,0.05,selfish,0\nping,round,0,pong,0\npong,round,0,a2,0,ping,0\n";
  Start();
  // The first array of a loop found loses the entry that closes it; the loop is then broken and
  // the other keeps its entries.
  for (const char* name : {"selfish", "ping", "pong"}) {
    SCOPED_TRACE(name);
    bool warned = false;
    for (const std::string& warning : m_Warnings)
      warned = warned || (warning.find(std::string("Sound array [") + name + "]") != std::string::npos);
    EXPECT_EQ(warned, std::string(name) != "pong");
  }
  EXPECT_EQ(FindSoundArray("ping")->GetEntry(0).m_pSound, nullptr);
  EXPECT_EQ(FindSoundArray("pong")->GetEntry(1).m_pSound, SoundInfoFind("ping"));
  const SoundArray_t* selfish = FindSoundArray("selfish");
  ASSERT_NE(selfish, nullptr);
  EXPECT_EQ(selfish->GetEntry(0).m_pSound, SoundInfoFind("a1"));
  EXPECT_EQ(selfish->GetEntry(1).m_pSound, nullptr);
  // The dropped entry names no record, so the acquisition reports a failure; it ends, and the
  // release gives back what it took.
  EXPECT_FALSE(SoundInfoAcquireSamples(SoundInfoFind("selfish")));
  ASSERT_NE(FindSample("a1.wav"), nullptr);
  SoundInfoReleaseSamples(SoundInfoFind("selfish"));
  EXPECT_EQ(FindSample("a1.wav"), nullptr);
  FMSound_c* pong = Mixer()->PlaySoundByName("pong", false);
  ASSERT_NE(pong, nullptr);
  Run(0.5);
  Mixer()->ReleaseSound(pong);
}

// An array played as another array's member reports the time its playlist takes, so the outer
// array schedules it instead of waiting for a length as for a stream that opens.
TEST_F(FMSoundObjectsTest, ANestedArrayReportsItsLengthAndItsParentGoesOn) {
  m_Tables["sounds.csv"] += "outer,outer,array,0,1,ui\n";
  m_Tables["soundarrays.csv"] += "outer,round,0,once,0.05,a3,0\n";
  Start();
  ASSERT_TRUE(SoundInfoAcquireSamples(SoundInfoFind("outer")));
  FMSound_c* outer = Mixer()->PlaySoundByName("outer", false);
  ASSERT_NE(outer, nullptr);
  Run(0.02);
  auto* array = static_cast<FMSound_SoundArray_c*>(outer);
  FMSound_c* nested = array->GetPlace(0).m_pMember;
  ASSERT_NE(nested, nullptr);
  // "twice": a1 (0.1 s) and a 0.1 s pause, then a2 (0.1 s) and a 0.2 s pause, each counted from
  // the member's end.
  EXPECT_NEAR(nested->GetLength(), 0.5, 0.01);
  EXPECT_NEAR(array->GetNextStart(), 0.55, 0.01);
  Run(0.7);
  EXPECT_EQ(array->GetPlaylistPosition(), 1) << "the outer array went on to its second entry";
  Mixer()->ReleaseSound(outer);
  EXPECT_TRUE(SoundInfoReleaseSamples(SoundInfoFind("outer")));
}

TEST_F(FMSoundObjectsTest, StreamsDeletedWhileOpeningCloseWhenTheOpenEnds) {
  Start();
  FSoundControlHoldOpens(true);
  // With the mixer: handed over, closed by the update after the open.
  FMSound_c* deferred = Mixer()->CreateSoundByName("streamed3d");
  ASSERT_NE(deferred, nullptr);
  delete deferred;
  EXPECT_EQ(Mixer()->GetDeferredStreamCount(), 1);
  FSoundControlHoldOpens(false);
  WaitForOpens();
  Mixer()->Update(0.01);
  EXPECT_EQ(Mixer()->GetDeferredStreamCount(), 0);
  // Without a mixer (after it is gone): the destructor waits for the open itself.
  FSoundControlHoldOpens(true);
  FMSound_c* orphan = Mixer()->CreateSoundByName("streamed");
  ASSERT_NE(orphan, nullptr);
  SoundSetStreamCloseHook(nullptr);
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    FSoundControlHoldOpens(false);
  });
  delete orphan;
  release.join();
  EXPECT_EQ(FSoundControlStreamsOpening(), 0);
  // The shutdown waits for deferred streams too.
  FSoundControlHoldOpens(true);
  FMSound_c* last = Mixer()->CreateSoundByName("streamed");
  Mixer()->StartSound(last, false);
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    FSoundControlHoldOpens(false);
  });
  Stop();
  later.join();
  EXPECT_EQ(FSoundControlStreamsOpening(), 0);
}

TEST_F(FMSoundObjectsTest, ThreeDimensionalStreamsKeepTheirPlaceUntilTheyHaveAVoice) {
  Start();
  FSoundControlHoldOpens(true);
  FMSound_c* stream = Mixer()->CreateSoundByName("streamed3d");
  ASSERT_NE(stream, nullptr);
  const float position[3] = {3.0f, 0.0f, 4.0f}, velocity[3] = {0.0f, 0.0f, 0.0f};
  stream->SetPosition3D(position, velocity);
  Mixer()->StartSound(stream, false);
  FSoundControlHoldOpens(false);
  auto* queued = static_cast<FMSound_Stream_c*>(stream);
  for (int i = 0; i < 200 && !queued->IsReady(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Mixer()->Update(0.01);
  }
  ASSERT_TRUE(queued->IsReady());
  EXPECT_TRUE(FSOUND_IsPlaying(queued->GetVoice()));
  EXPECT_TRUE(FSOUND_3D_SetAttributes(queued->GetVoice(), position, velocity));  // a 3D voice
}

}  // namespace

TEST_F(FMSoundObjectsTest, APreloadLoadsEachFileNotLoadedYetOnceAndCountsItsSteps) {
  Start();
  ASSERT_NE(GetOrCreateSample(SoundInfoFind("a1")), nullptr);  // loaded already
  const int before = GetSampleCount();
  static int32_t counted, steps;
  counted = -1, steps = 0;
  const int32_t loaded = SoundPreloadAll([](int32_t count) { counted = count; }, [] { ++steps; });
  EXPECT_GT(loaded, 0);
  EXPECT_EQ(counted, loaded) << "the count comes before the first step";
  EXPECT_EQ(steps, loaded);
  EXPECT_EQ(GetSampleCount(), before + loaded) << "one sample a file, the loaded one not again";
  EXPECT_NE(FindSample("a2.wav"), nullptr);
  EXPECT_NE(FindSample("tone.wav"), nullptr);
  EXPECT_EQ(SoundPreloadAll(nullptr, nullptr), 0) << "nothing left to load";
}
