// Cost of the audio step: 32 playing 3D sources (and the listener) following their moving
// objects for one frame, through the audio layer on OpenAL Soft, against the same OpenAL calls
// made by hand for the same objects. Run with ALSOFT_DRIVERS=null (bench.sh does).
#include <AL/al.h>
#include <AL/alc.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/RatioReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr int kSources = 32;
constexpr float kStep = 1.0f / 60;

// One second of mono sound: 22050 samples at 22050 Hz. A step of 0.06 radians per sample makes a
// sine of about 211 Hz, and the peak of 4000 stays well inside the 16-bit range.
std::unique_ptr<sky::AudioClip> Tone() {
  std::vector<std::int16_t> samples(22050);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(4000 * std::sin(double(i) * 0.06));
  return sky::AudioClip::FromSamples(std::move(samples), 1, 22050);
}

// The objects of both sides: 32 cars and a camera, moved a little every frame.
struct Scene {
  sky::Engine engine;
  std::vector<sky::SceneObject*> cars;
  sky::SceneObject* camera = nullptr;
  int frame = 0;

  Scene() {
    camera = &engine.CreateObject("Camera");
    for (int i = 0; i < kSources; ++i) cars.push_back(&engine.CreateObject("Car"));
  }
  // Cars stand 3 units apart in x and advance 0.1 in z per frame, starting over every 600 frames
  // so that coordinates stay bounded however long the benchmark runs. In frame 1, car 2 is at (6,
  // 1, 2.1).
  void Move() {
    ++frame;
    for (int i = 0; i < kSources; ++i)
      cars[i]->SetLocalPosition({float(i) * 3, 1, float(frame % 600) * 0.1f + float(i)});
    camera->SetLocalPosition({0, 5, float(frame % 600) * 0.1f - 14});
  }
};

void BM_AudioLayer(benchmark::State& state) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) {
    state.SkipWithError(opened.Error().message.c_str());
    return;
  }
  auto device = std::move(*opened);
  Scene scene;
  auto clip = Tone();
  auto& audio = sky::AudioSystem::Of(scene.engine);
  // The device goes in before the sources are added and played, so Play already runs against it.
  audio.SetDevice(std::move(device));
  scene.camera->AddComponent<sky::AudioListener>();
  for (sky::SceneObject* car : scene.cars) {
    auto* source = car->AddComponent<sky::AudioSource>();
    source->clip = clip.get();
    source->loop = true;
    source->spatial = true;
    source->Play();
  }
  for (auto _ : state) {
    scene.Move();
    // Calls the audio step alone instead of a whole engine frame, which keeps the other systems
    // out of the ratio. Move is timed too, but the raw side pays for it as well.
    audio.OnAfterAfterTicks(kStep, kStep);
  }
  state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioLayer);

void BM_RawOpenAl(benchmark::State& state) {
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    state.SkipWithError("no OpenAL device");
    if (device) alcCloseDevice(device);
    return;
  }
  Scene scene;
  auto clip = Tone();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // The size is in bytes: 22050 samples of 2 bytes make 44100.
  alBufferData(buffer, AL_FORMAT_MONO16, clip->Samples().data(),
               ALsizei(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
  std::vector<ALuint> sources(kSources);
  alGenSources(kSources, sources.data());
  for (ALuint s : sources) {
    alSourcei(s, AL_BUFFER, ALint(buffer));
    alSourcei(s, AL_LOOPING, AL_TRUE);
    alSourcePlay(s);
  }
  for (auto _ : state) {
    scene.Move();
    const sky::Vec3 ears = scene.camera->Position();
    const sky::Vec3 forward = scene.camera->Forward(), up = scene.camera->Up();
    // OpenAL's axes are right-handed, so z changes sign in the position, in both orientation
    // vectors and in the source positions below; all of them must flip together, or sounds would
    // be placed wrongly around the listener.
    alListener3f(AL_POSITION, ears.x, ears.y, -ears.z);
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    for (int i = 0; i < kSources; ++i) {
      const sky::Vec3 p = scene.cars[i]->Position();
      alSource3f(sources[i], AL_POSITION, p.x, p.y, -p.z);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSources);
  // Sources go first because OpenAL refuses to delete a buffer that is still attached to one; the
  // context is then released as current before it is destroyed, and the device closes last.
  alDeleteSources(kSources, sources.data());
  alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}
BENCHMARK(BM_RawOpenAl);

}  // namespace

int main(int argc, char** argv) {
  sky::Log::SetConsoleEnabled(false);
  // The names must equal the registered ones, as they are matched whole. The target of 1.3 is
  // printed beside the ratio and does not affect the exit code.
  return bench::RunWithRatios(argc, argv, {{"audio_frame", "BM_AudioLayer", "BM_RawOpenAl", 1.3}});
}
