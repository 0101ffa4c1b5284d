// The OpenAL backend on a real device (OpenAL Soft's null output where the tests ask for it);
// skipped where none opens.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ClipFiles.h"

namespace {

using sky::AudioClip;
using sky::VoiceId;
using sky::VoiceSettings;
using sky::test::TempFolder;
using sky::test::Tone;
using sky::test::WriteClip;
using Lines = std::vector<std::string>;

// Looped so that a voice on the half-second hum cannot run out by itself before a test checks it.
VoiceSettings Looping() {
  VoiceSettings s;
  s.loop = true;
  return s;
}

// Takes two voices through start, pause, resume and stop. The 11-second file must come out as a
// streamed clip, while the 0.2-second click is made from samples in memory, so both kinds share
// one device.
TEST(OpenAlDevice, StreamsAndPlaysWhenADeviceOpens) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  auto device = std::move(*opened);
  TempFolder dir;
  WriteClip(dir.File("long.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 11.0, 2);
  auto music = AudioClip::FromFile(dir.File("long.ogg"));
  ASSERT_TRUE(music->IsStreamed());
  auto click = AudioClip::FromSamples(Tone(0.2, 1), 1, 22050);
  const sky::VoiceId a = device->CreateVoice("music");
  const sky::VoiceId b = device->CreateVoice("click");
  // These values go in by position, so reordering the fields of VoiceSettings would silently
  // change what this test sets.
  device->Configure(a, {0.5f, 1, false, true, false, 1, 500});
  device->Start(a, *music);
  device->Start(b, *click);
  device->Update(0.016f);
  EXPECT_TRUE(device->IsPlaying(a));
  // Only a lower bound is checked: the device plays by its own clock, so the exact time after one
  // update is not known.
  EXPECT_GE(device->PlaybackTime(a), 0.0);
  device->Pause(a);
  EXPECT_FALSE(device->IsPlaying(a));
  device->Resume(a);
  EXPECT_TRUE(device->IsPlaying(a));
  device->Stop(a);
  EXPECT_FALSE(device->IsPlaying(a));
  device->DestroyVoice(a);
  device->DestroyVoice(b);
}

// OpenAL keeps a refused call's error for whoever asks next: it must not be the next voice.
TEST(OpenAlDevice, ValuesThatAreNotFiniteNumbersNeverReachOpenAl) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  // A reference into what `opened` owns, so `opened` has to stay alive for the whole test.
  sky::OpenAlDevice& device = **opened;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto hum = AudioClip::FromSamples(Tone(0.5, 1), 1, 22050);
  VoiceSettings spatial = Looping();
  spatial.spatial = true;
  const VoiceId car = device.CreateVoice("Car");
  device.Configure(car, spatial);
  // The capture starts after the valid setup, so the list compared at the end holds only what the
  // bad values caused.
  sky::LogCapture log;
  device.SetPosition(car, {nan, 0, 0});
  // Four fields times three values makes twelve Configure calls. Each starts again from the good
  // settings, so just one field is bad at a time and no earlier value can hide a later one.
  for (float VoiceSettings::*field : {&VoiceSettings::volume, &VoiceSettings::pitch,
                                      &VoiceSettings::minDistance, &VoiceSettings::maxDistance})
    for (float value : {nan, inf, -inf}) {
      VoiceSettings bad = spatial;
      bad.*field = value;
      device.Configure(car, bad);
    }
  device.Start(car, *hum, std::numeric_limits<double>::quiet_NaN());  // from the start
  device.SetListener({0, nan, 0}, {0, 0, 1}, {0, 1, 0});
  EXPECT_TRUE(device.IsPlaying(car));
  // This also fails if the time itself is not a number, since every ordered comparison with NaN is
  // false.
  EXPECT_LT(device.PlaybackTime(car), 0.5);
  EXPECT_NE(device.CreateVoice("Next"), 0u);
  // The whole list is compared: the twelve bad settings and the bad start time must add no warning
  // of their own, which leaves one for the position and one for the listener.
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            (Lines{"Audio: voice 'Car' was given a position that is not a finite number; it is "
                   "ignored",
                   "Audio: the listener was given a placement that is not a finite number; it is "
                   "ignored"}));
}

// Starts a clip that cannot become a buffer twice on one voice, then a good clip on the same
// voice. The refusal must cost neither that voice nor the creation of further ones.
TEST(OpenAlDevice, AClipTheDeviceRefusesIsReportedOnceAndLeavesTheDeviceWorking) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  sky::OpenAlDevice& device = **opened;
  auto refused = AudioClip::FromSamples(Tone(0.2, 1), 1, 0);  // no sample rate: no buffer
  auto click = AudioClip::FromSamples(Tone(0.2, 1), 1, 22050);
  const VoiceId a = device.CreateVoice("A");
  sky::LogCapture log;
  // The second round is what tests the "once": both starts fail to play, yet the error list below
  // has a single line.
  for (int i = 0; i < 2; ++i) {
    device.Start(a, *refused);
    EXPECT_FALSE(device.IsPlaying(a));
  }
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            (Lines{"Audio clip (made in code): the audio device refused it (invalid value); it "
                   "stays silent until the device takes it"}));
  EXPECT_NE(device.CreateVoice("B"), 0u);
  device.Start(a, *click);
  EXPECT_TRUE(device.IsPlaying(a));
}

// A page's output is held until the player's first gesture: what starts meanwhile waits for it,
// reading nothing, and then starts where it was asked to, as paused or stopped as it was left.
TEST(OpenAlDevice, StartsWhileTheOutputIsHeldWaitForIt) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  sky::OpenAlDevice& device = **opened;
  bool held = true;
  // The lambda reads `held` by reference, so setting the variable to false later is enough to let
  // the output go.
  device.SetHeldQuery([&] { return held; });
  TempFolder dir;
  WriteClip(dir.File("song.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 11.0);
  auto song = AudioClip::FromFile(dir.File("song.ogg"));
  ASSERT_TRUE(song->IsStreamed());
  auto hum = AudioClip::FromSamples(Tone(0.5, 1), 1, 22050);
  const VoiceId music = device.CreateVoice("Music");
  device.Configure(music, Looping());
  const VoiceId paused = device.CreateVoice("Paused");
  device.Configure(paused, Looping());
  const VoiceId stopped = device.CreateVoice("Stopped");

  device.Start(music, *song, 5.0);
  device.Start(paused, *hum);
  // Pause and Stop come while the start is still waiting, so they have to act on the waiting start
  // and not on a sounding source.
  device.Pause(paused);
  device.Start(stopped, *hum);
  device.Stop(stopped);
  for (int i = 0; i < 3; ++i) device.Update(0.5f);
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_EQ(device.PlaybackTime(music), 5.0);  // no time passes where nothing is heard
  EXPECT_FALSE(device.IsPlaying(paused));
  // A held start opens no file: one made while the file is away plays once it is back.
  std::filesystem::rename(dir.File("song.ogg"), dir.File("moved.ogg"));
  const VoiceId gone = device.CreateVoice("Gone");
  device.Start(gone, *song);

  // The file must be back before the hold ends, because the updates that follow are the ones that
  // open it.
  std::filesystem::rename(dir.File("moved.ogg"), dir.File("song.ogg"));
  held = false;
  // At most four voices can be waiting here, so four updates are enough even at one start each.
  for (int i = 0; i < 4; ++i) device.Update(0.016f);  // one start per update
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_GE(device.PlaybackTime(music), 5.0);
  // The three held updates added up to 1.5 seconds. Had they been counted, the song would be at
  // 6.5 or later and fail here.
  EXPECT_LT(device.PlaybackTime(music), 6.0);
  EXPECT_FALSE(device.IsPlaying(paused));
  device.Resume(paused);
  EXPECT_TRUE(device.IsPlaying(paused));
  EXPECT_FALSE(device.IsPlaying(stopped));
  EXPECT_TRUE(device.IsPlaying(gone));
}

// On the web a clip's file is read at its first use: a first play reads it in a later frame's
// update, and starts in the one after, so the frame that asked is not held up by the decoding.
TEST(OpenAlDevice, AClipNotReadYetIsReadBetweenFrames) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  sky::OpenAlDevice& device = **opened;
  // Set before any Start, since it decides whether a start reads its clip at once or leaves that
  // to a later update.
  device.ReadClipsBetweenFrames(true);
  TempFolder dir;
  // One file long enough to be streamed and one short one, so that both go through the delayed
  // read.
  WriteClip(dir.File("song.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 11.0);
  WriteClip(dir.File("click.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.2);
  auto song = AudioClip::FromFile(dir.File("song.ogg"));
  auto click = AudioClip::FromFile(dir.File("click.ogg"));
  auto hum = AudioClip::FromSamples(Tone(0.5, 1), 1, 22050);
  const VoiceId music = device.CreateVoice("Music");
  const VoiceId shot = device.CreateVoice("Click");
  const VoiceId engine = device.CreateVoice("Engine");
  device.Configure(engine, Looping());

  device.Start(music, *song, 2.0);
  device.Start(shot, *click);
  device.Start(engine, *hum);  // nothing to read: at once
  device.Update(0.016f);
  EXPECT_FALSE(song->IsRead());
  EXPECT_FALSE(click->IsRead());
  // A voice waiting for its clip already counts as playing and reports the time it was asked to
  // start at, so a caller does not take it for finished.
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_EQ(device.PlaybackTime(music), 2.0);
  EXPECT_TRUE(device.IsPlaying(shot));
  EXPECT_TRUE(device.IsPlaying(engine));
  device.Update(0.016f);
  EXPECT_TRUE(song->IsRead());
  EXPECT_FALSE(click->IsRead());  // one step per update
  // Three steps are left at one per update: starting the song, reading the click and starting the
  // click.
  for (int i = 0; i < 3; ++i) device.Update(0.016f);
  EXPECT_TRUE(click->IsRead());
  EXPECT_TRUE(device.IsPlaying(music));
  EXPECT_GE(device.PlaybackTime(music), 2.0);
  EXPECT_LT(device.PlaybackTime(music), 3.0);
  device.Stop(shot);
  device.Start(shot, *click);  // read by now: at once
  device.Stop(music);
  EXPECT_FALSE(device.IsPlaying(music));
  EXPECT_TRUE(device.IsPlaying(shot));
}

// A device that goes away (headphones pulled) stands in through the connected query.
struct LostDevice : testing::Test {
  // A skip or a failed assertion in SetUp keeps the test body from running, so the tests below can
  // use `device` and `song` without checking them.
  void SetUp() override {
    auto opened = sky::OpenAlDevice::Open();
    if (!opened) GTEST_SKIP() << opened.Error().message;
    device = std::move(*opened);
    WriteClip(dir.File("song.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 11.0);
    song = AudioClip::FromFile(dir.File("song.ogg"));
    ASSERT_TRUE(song->IsStreamed());
  }
  // Declared first and so destroyed last: the folder with the song's file outlives the device and
  // the clips.
  TempFolder dir;
  std::unique_ptr<sky::OpenAlDevice> device;
  std::unique_ptr<AudioClip> song;
  std::unique_ptr<AudioClip> hum = AudioClip::FromSamples(Tone(0.5, 1), 1, 22050);
};

TEST_F(LostDevice, TheDefaultDeviceTakesOverAndWhatSoundedCarriesOn) {
  int asked = 0;
  // The first call raises `asked` to 1 and answers false; from the second on the answer is true.
  // The loss is therefore seen once and the replacement counts as connected.
  device->SetConnectedQuery([&] { return ++asked != 1; });  // gone once, then a device again
  const VoiceId music = device->CreateVoice("Music");
  device->Configure(music, Looping());
  device->Start(music, *song, 5.0);
  const VoiceId engine = device->CreateVoice("Engine");
  device->Configure(engine, Looping());
  device->Start(engine, *hum);
  const VoiceId held = device->CreateVoice("Held");
  device->Configure(held, Looping());
  device->Start(held, *hum);
  // Paused before the loss, so the new device has to take over the pause as well as the voice, and
  // Resume must still work on the old id.
  device->Pause(held);
  const VoiceId stopped = device->CreateVoice("Stopped");
  device->Start(stopped, *hum);
  device->Stop(stopped);

  sky::LogCapture log;
  for (int i = 0; i < 3; ++i) device->Update(0.016f);
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            Lines{"Audio: the output device was lost; playing on the default device now"});
  // The other outcome of a loss is the name "null", so this shows that a real output took over.
  EXPECT_STREQ(device->Name(), "OpenAL");
  EXPECT_TRUE(device->IsPlaying(music));
  EXPECT_GE(device->PlaybackTime(music), 5.0);  // on from where its buffers had got to
  EXPECT_LT(device->PlaybackTime(music), 11.0);
  EXPECT_TRUE(device->IsPlaying(engine));
  EXPECT_FALSE(device->IsPlaying(held));
  device->Resume(held);
  EXPECT_TRUE(device->IsPlaying(held));
  // A voice stopped before the loss must not be started again by the takeover.
  EXPECT_FALSE(device->IsPlaying(stopped));
  const VoiceId after = device->CreateVoice("After");
  ASSERT_NE(after, 0u);
  device->Start(after, *hum);
  EXPECT_TRUE(device->IsPlaying(after));
}

TEST_F(LostDevice, WithNoDeviceToTakeOverTheGamePlaysSilentlyAndStreamsStillEnd) {
  // Answers false every time, so no device can take over and the silent one has to.
  device->SetConnectedQuery([] { return false; });
  const VoiceId music = device->CreateVoice("Music");
  device->Start(music, *song, 9.0);  // two seconds left, not looping

  sky::LogCapture log;
  device->Update(0.016f);
  EXPECT_STREQ(device->Name(), "null");
  EXPECT_TRUE(device->IsPlaying(music));
  // Read after the switch and used as the base below, since the song may have moved past 9.0
  // before it.
  const double at = device->PlaybackTime(music);
  EXPECT_GE(at, 9.0);
  device->Update(1.0f);
  // With no output, time moves by the seconds passed to Update, so the step can be checked almost
  // exactly and without real waiting.
  EXPECT_NEAR(device->PlaybackTime(music), at + 1.0, 1e-6);
  // 9.0 + 1.0 + 1.5 is at least 11.5, past the end of the 11-second song, so the voice must have
  // ended by itself.
  device->Update(1.5f);
  EXPECT_FALSE(device->IsPlaying(music));
  const VoiceId click = device->CreateVoice("Click");
  ASSERT_NE(click, 0u);
  device->Start(click, *hum);
  EXPECT_TRUE(device->IsPlaying(click));
  // One second is more than the half-second hum lasts, so a voice created after the loss ends too.
  device->Update(1.0f);
  EXPECT_FALSE(device->IsPlaying(click));
  // Three more updates ran after the loss with the query still answering false, yet the warning
  // appears once.
  EXPECT_EQ(log.Texts(sky::LogLevel::Warning),
            Lines{"Audio: the output device was lost and none could be opened again; the game "
                  "plays silently"});
}

}  // namespace
