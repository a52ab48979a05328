// ActorTestSupport.h -- what the animation-state, setup, actor and cut-scene tests share: the
// sound module over a media folder with a 3D "step" record, raw animations of the walking
// figure, the figure's skeleton, and the classes "sound" and "actor".
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "core/ModuleExtCon.h"
#include "core/Serializer.h"
#include "scene/ModuleScene.h"
#include "scene/PackedAnimationKeys.h"
#include "scene/RawAnimation.h"
#include "scene/SceneAttachment.h"
#include "scene/SceneSound.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselAnimInstance.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/AnimationFiles.h"

namespace actortest {

class ActorTest : public test::SoundTest {
 protected:
  void SetUp() override {
    test::SoundTest::SetUp();
    AnimInitializeUnpacker();
    AnimationFilesMakeFigure(&m_Figure);
    m_Tables["sounds.csv"] =
        "@head,file_name,type,looped,volume,slot,min_dist,max_dist,audible_dist\n"
        "step,tone.wav,sound,0,1,effects,1,20,10\n"
        "clank,tone.wav,sound,0,1,effects,1,20,10\n"
        "flat,tone.wav,sound,0,1,ui\n"
        "template_3d,_TEMPLATE_,sound,0,1,effects\n"
        "cutscene_2d,_TEMPLATE_,sound,0,1,ui\n";
    for (int frames : {10, 40}) WriteWalk("walk" + std::to_string(frames) + ".bsa", frames);
    FillMedia();
    Start();
    SceneAttachPoolCreate();
    ConsoleRegisterCoreCommands();
    SceneMeshClassMaskClear();
    new SceneObjectClass_Sound_c(1, &g_SceneObjectClasses);
    new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
  }
  void TearDown() override {
    g_SceneObjectClasses.Clear();
    SceneAttachPoolFree();
    SerializerReset();
    GetModuleExtCon()->Shutdown();
    test::SoundTest::TearDown();
  }
  // More files of the media folder, before it is added to the file table.
  virtual void FillMedia() {}

  void WriteWalk(const std::string& name, int frames) {
    const AnimSkinSource_t skin = m_Figure.Skin();
    RawAnimationData_c* raw = AnimationFilesMakeRaw(AnimationFilesFigureWalk(frames), &skin);
    ASSERT_TRUE(AnimationFilesWrite(m_Root + "/" + name, kRawAnimationVersion, raw));
    raw->Release();
  }
  // The walk of 10 or 40 frames from its file ("walk10.bsa", "walk40.bsa").
  Animation_c* Walk(int frames) {
    Animation_c* animation = AnimationCreate(("walk" + std::to_string(frames) + ".bsa").c_str());
    EXPECT_NE(animation, nullptr) << frames;
    return animation;
  }
  bool Warned(const std::string& text) const {
    for (const std::string& warning : m_Warnings)
      if (warning.find(text) != std::string::npos) return true;
    return false;
  }

  AnimationFigure_t m_Figure;
};

}  // namespace actortest
