#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OutputHold.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Quoted.h"
#include "engine/core/Ref.h"

namespace sky {
namespace {

constexpr int kStreamBuffers = 4;
constexpr std::int64_t kStreamFrames = 8192;  // about 0.19 s per buffer at 44.1 kHz

ALenum Format(int channels) {
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// OpenAL keeps the first error until someone reads it and says nothing of which call made it:
// a call whose failure matters is read at once, after clearing whatever an earlier one left.
void ClearErrors() {
  alGetError();
}

std::string ErrorName(ALenum error) {
  switch (error) {
    case AL_INVALID_NAME:
      return "invalid name";
    case AL_INVALID_ENUM:
      return "invalid enum";
    case AL_INVALID_VALUE:
      return "invalid value";
    case AL_INVALID_OPERATION:
      return "invalid operation";
    case AL_OUT_OF_MEMORY:
      return "out of memory";
    default:
      return "error " + std::to_string(error);
  }
}

using Math::IsFinite;

bool IsFinite(const VoiceSettings& s) {
  return std::isfinite(s.volume) && std::isfinite(s.pitch) && std::isfinite(s.minDistance) &&
         std::isfinite(s.maxDistance);
}

// The frame `offset` seconds into the clip, wrapped to its length.
std::int64_t StartFrame(const AudioClip& clip, double offset) {
  const double at = std::max(offset, 0.0) * clip.SampleRate();
  return std::isfinite(at) ? static_cast<std::int64_t>(std::fmod(at, double(clip.Frames()))) : 0;
}

std::string ClipName(const AudioClip& clip) {
  if (!clip.Path().empty()) return clip.Path();
  return clip.File().empty() ? "(made in code)" : AssetPaths::Display(clip.File());
}

// A streamed clip being played by one voice.
struct Stream {
  std::unique_ptr<ClipReader> reader;
  std::array<ALuint, kStreamBuffers> buffers{};
  std::array<std::int64_t, kStreamBuffers> framesIn{};  // frames held by each buffer
  std::int64_t framesDone = 0;  // frames of the buffers already played (for the time)
  std::int64_t length = 1;
  int rate = 44100;
  bool loop = false;
  bool ended = false;  // the file is read out and not looping, or the device refused a buffer
};

struct Voice {
  ALuint source = 0;
  std::string label;
  VoiceSettings settings;
  Vec3 position{0, 0, 0};
  std::unique_ptr<Stream> stream;
  // The clip last started and not stopped since: what a new device plays again.
  Ref<const AudioClip> clip;
  // Where `clip` starts from a later Update (see SetHeldQuery and ReadClipsBetweenFrames).
  std::optional<double> waiting;
  bool waitingSinceThisFrame = false;
  bool paused = false;
  bool warnedNonFinite = false;
  VoiceId silent = 0;  // its voice on the silent device, once sound has fallen back to it
};

// What a voice was doing on a device that went away.
struct Carried {
  bool sounding = false;
  bool paused = false;
  double time = 0;
};

}  // namespace

struct OpenAlDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool tellsDisconnect = false;  // ALC_EXT_disconnect
  std::function<bool()> connectedQuery;
  std::function<bool()> heldQuery = OutputHeldQuery();
  bool readsBetweenFrames = BackgroundLaunch() != std::launch::async;
  bool anyWaiting = false;  // a voice has a start held back
  // Where sound goes, for the rest of the run, once the device was lost and none could be
  // opened again.
  std::unique_ptr<NullAudioDevice> silent;
  // Indexed by id - 1 (ids are never reused); empty where a voice was destroyed. The audio step
  // looks voices up for every source every frame.
  std::vector<std::unique_ptr<Voice>> voices;
  std::unordered_map<std::uint64_t, ALuint> clipBuffers;
  std::unordered_set<std::uint64_t> refusedClips;  // each reported once
  std::vector<std::int16_t> scratch;
  struct {
    Vec3 position{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    bool placed = false;
    bool warnedNonFinite = false;
  } listener;

  Voice* Find(VoiceId id) const {
    return id >= 1 && id <= voices.size() ? voices[id - 1].get() : nullptr;
  }

  Result<void> OpenOutput() {
    device = alcOpenDevice(nullptr);
    if (!device) return Error{"no audio output device could be opened"};
    // No effect sends: nothing here uses them, and each voice of the context carries them. An
    // OpenAL that knows no such attribute (the browser's) refuses it: it gets its defaults.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context = alcCreateContext(device, attributes);
    if (!context) {
      alcGetError(device);
      context = alcCreateContext(device, nullptr);
    }
    if (!context || !alcMakeContextCurrent(context)) {
      CloseOutput();
      return Error{"the audio device refused a context"};
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    tellsDisconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    return {};
  }

  // Frees everything the device holds; the voices keep their settings, to be given a new one.
  void CloseOutput() {
    if (context) {
      for (auto& v : voices) {
        if (!v) continue;
        DropStream(*v);
        alDeleteSources(1, &v->source);
        v->source = 0;
      }
      for (auto& [serial, buffer] : clipBuffers) alDeleteBuffers(1, &buffer);
      clipBuffers.clear();
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
      context = nullptr;
    }
    if (device) alcCloseDevice(device);
    device = nullptr;
  }

  bool Held() const { return heldQuery && heldQuery(); }

  bool Connected() const {
    if (connectedQuery) return connectedQuery();
    ALCint connected = ALC_TRUE;
    if (tellsDisconnect) alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
  }

  // Gives the voice its source, or its silent voice; false when the device has none left.
  bool Attach(Voice& v) {
    if (silent) {
      v.silent = silent->CreateVoice(v.label);
      return true;
    }
    ClearErrors();
    alGenSources(1, &v.source);
    if (alGetError() == AL_NO_ERROR) return true;
    v.source = 0;
    return false;
  }

  // Said once per voice: a value gone bad tends to stay bad every frame.
  void RefuseNonFinite(Voice& v, const char* what) {
    if (v.warnedNonFinite) return;
    v.warnedNonFinite = true;
    Log::Warning("Audio: voice " + Quoted(v.label) + " was given a " + what +
                 " that is not a finite number; it is ignored");
  }

  void ReportRefusedClip(const AudioClip& clip, ALenum error) {
    if (!refusedClips.insert(clip.Serial()).second) return;
    Log::Error("Audio clip " + ClipName(clip) + ": the audio device refused it (" +
               ErrorName(error) + "); it stays silent until the device takes it");
  }

  // The clip's buffer, made on its first play; 0 when the device refused it (tried again on the
  // next play).
  ALuint BufferOf(const AudioClip& clip) {
    auto it = clipBuffers.find(clip.Serial());
    if (it != clipBuffers.end()) return it->second;
    ALuint buffer = 0;
    ClearErrors();
    alGenBuffers(1, &buffer);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      ReportRefusedClip(clip, error);
      return 0;
    }
    const auto& samples = clip.Samples();
    alBufferData(buffer, Format(clip.Channels()), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      ReportRefusedClip(clip, error);
      return 0;
    }
    clipBuffers[clip.Serial()] = buffer;
    return buffer;
  }

  // Fills one buffer from the stream; false when there was nothing left to put in it, or the
  // device refused it (the stream then ends).
  bool Fill(Stream& s, int index) {
    const int channels = s.reader->Channels();
    scratch.resize(static_cast<std::size_t>(kStreamFrames * channels));
    std::int64_t got = 0;
    while (got < kStreamFrames) {
      const std::int64_t n = s.reader->Read(scratch.data() + got * channels, kStreamFrames - got);
      if (n > 0) {
        got += n;
        continue;
      }
      if (!s.loop) break;
      s.reader->Rewind();
      if (s.reader->Read(scratch.data() + got * channels, 1) <= 0) break;  // an empty file
      ++got;
    }
    if (got == 0) {
      s.ended = true;
      return false;
    }
    ClearErrors();
    alBufferData(s.buffers[index], Format(channels), scratch.data(),
                 static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), s.rate);
    if (alGetError() != AL_NO_ERROR) {
      s.ended = true;
      return false;
    }
    s.framesIn[index] = got;
    return true;
  }

  void DropStream(Voice& v) {
    if (!v.stream) return;
    // The source must be stopped and its queue detached first, because OpenAL refuses to delete
    // buffers a source still uses.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteBuffers(kStreamBuffers, v.stream->buffers.data());
    v.stream.reset();
  }

  // Starts streaming `clip` from `frame`; false when its file or the device fails it.
  bool StartStream(Voice& v, const AudioClip& clip, std::int64_t frame) {
    auto reader = ClipReader::Open(clip.File());
    if (!reader) return false;  // the clip's own load already reported the file
    auto stream = std::make_unique<Stream>();
    stream->reader = std::move(*reader);
    stream->rate = stream->reader->SampleRate();
    stream->length = std::max<std::int64_t>(stream->reader->Frames(), 1);
    stream->loop = v.settings.loop;
    stream->reader->Seek(frame);
    stream->framesDone = frame;
    ClearErrors();
    alGenBuffers(kStreamBuffers, stream->buffers.data());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      ReportRefusedClip(clip, error);
      return false;
    }
    int filled = 0;
    while (filled < kStreamBuffers && Fill(*stream, filled)) ++filled;
    if (filled == 0) {
      alDeleteBuffers(kStreamBuffers, stream->buffers.data());
      return false;
    }
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    alSourceQueueBuffers(v.source, filled, stream->buffers.data());
    v.stream = std::move(stream);
    alSourcePlay(v.source);
    return true;
  }

  void Refill(Voice& v) {
    Stream& s = *v.stream;
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(v.source, 1, &buffer);
      const int index = static_cast<int>(std::find(s.buffers.begin(), s.buffers.end(), buffer) -
                                         s.buffers.begin());
      if (index >= kStreamBuffers) continue;
      // Counted before Fill, which overwrites framesIn for this buffer.
      s.framesDone += s.framesIn[index];
      if (!s.ended && Fill(s, index)) alSourceQueueBuffers(v.source, 1, &buffer);
    }
    // A starved queue stops the source; carry on where the music is.
    ALint state = 0, queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0 && !v.paused) alSourcePlay(v.source);
  }
};

OpenAlDevice::OpenAlDevice() : impl_(std::make_unique<Impl>()) {}

Result<std::unique_ptr<OpenAlDevice>> OpenAlDevice::Open() {
  std::unique_ptr<OpenAlDevice> device(new OpenAlDevice());
  if (Result<void> opened = device->impl_->OpenOutput(); !opened) return opened.Error();
  return device;
}

OpenAlDevice::~OpenAlDevice() {
  impl_->CloseOutput();
}

const char* OpenAlDevice::Name() const {
  return impl_->silent ? impl_->silent->Name() : "OpenAL";
}

void OpenAlDevice::SetConnectedQuery(std::function<bool()> connected) {
  impl_->connectedQuery = std::move(connected);
}

void OpenAlDevice::SetHeldQuery(std::function<bool()> held) {
  impl_->heldQuery = std::move(held);
}

void OpenAlDevice::ReadClipsBetweenFrames(bool between) {
  impl_->readsBetweenFrames = between;
}

VoiceId OpenAlDevice::CreateVoice(const std::string& label) {
  Impl& d = *impl_;
  auto voice = std::make_unique<Voice>();
  voice->label = label;
  if (!d.Attach(*voice)) return 0;
  d.voices.push_back(std::move(voice));
  const VoiceId id = static_cast<VoiceId>(d.voices.size());
  Configure(id, VoiceSettings{});
  return id;
}

void OpenAlDevice::DestroyVoice(VoiceId voice) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  if (d.silent) {
    d.silent->DestroyVoice(v->silent);
  } else {
    d.DropStream(*v);
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
  }
  d.voices[voice - 1].reset();
}

void OpenAlDevice::Configure(VoiceId voice, const VoiceSettings& s) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  if (!IsFinite(s)) return d.RefuseNonFinite(*v, "setting");
  v->settings = s;
  if (d.silent) return d.silent->Configure(v->silent, s);
  const ALuint src = v->source;
  alSourcef(src, AL_GAIN, s.mute ? 0.0f : std::max(s.volume, 0.0f));
  alSourcef(src, AL_PITCH, std::max(s.pitch, 0.01f));
  // A streamed voice loops by rewinding its file, not by looping its queue.
  alSourcei(src, AL_LOOPING, s.loop && !v->stream ? AL_TRUE : AL_FALSE);
  if (v->stream) v->stream->loop = s.loop;
  alSourcei(src, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
  if (!s.spatial) alSource3f(src, AL_POSITION, 0, 0, 0);
  alSourcef(src, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
  alSourcef(src, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
}

void OpenAlDevice::SetPosition(VoiceId voice, const Vec3& p) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  if (!IsFinite(p)) return d.RefuseNonFinite(*v, "position");
  v->position = p;
  if (d.silent) return d.silent->SetPosition(v->silent, p);
  if (v->settings.spatial) alSource3f(v->source, AL_POSITION, p.x, p.y, -p.z);
}

void OpenAlDevice::Start(VoiceId voice, const AudioClip& clip, double offset) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  if (!std::isfinite(offset)) {
    d.RefuseNonFinite(*v, "start offset");
    offset = 0;
  }
  v->paused = false;
  v->waiting.reset();
  if (!d.silent && (d.Held() || (d.readsBetweenFrames && !clip.IsRead()))) {
    // Nothing would be heard yet, or the clip's file is still to be read: reading it and
    // decoding the music's first buffers wait for later Updates, not to hold up this frame.
    d.DropStream(*v);
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->clip = &clip;
    v->waiting = offset;
    v->waitingSinceThisFrame = true;
    d.anyWaiting = true;
    return;
  }
  v->clip = clip.IsSilent() ? nullptr : &clip;
  if (d.silent) return d.silent->Start(v->silent, clip, offset);
  d.DropStream(*v);
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  if (clip.IsSilent()) return;
  const std::int64_t frame = StartFrame(clip, offset);
  if (clip.IsStreamed()) {
    if (!d.StartStream(*v, clip, frame)) v->clip = nullptr;
    return;
  }
  const ALuint buffer = d.BufferOf(clip);
  if (!buffer) {
    v->clip = nullptr;
    return;
  }
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(v->source, AL_LOOPING, v->settings.loop ? AL_TRUE : AL_FALSE);
  alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
  alSourcePlay(v->source);
}

void OpenAlDevice::Pause(VoiceId voice) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v || !IsPlaying(voice)) return;
  v->paused = true;
  if (d.silent) return d.silent->Pause(v->silent);
  if (!v->waiting) alSourcePause(v->source);
}

void OpenAlDevice::Resume(VoiceId voice) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  if (d.silent) return d.silent->Resume(v->silent);
  if (!v->waiting) alSourcePlay(v->source);
}

void OpenAlDevice::Stop(VoiceId voice) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  v->paused = false;
  v->clip = nullptr;
  v->waiting.reset();
  if (d.silent) return d.silent->Stop(v->silent);
  d.DropStream(*v);
  alSourceStop(v->source);
}

bool OpenAlDevice::IsPlaying(VoiceId voice) const {
  const Impl& d = *impl_;
  const Voice* v = d.Find(voice);
  if (!v) return false;
  if (d.silent) return d.silent->IsPlaying(v->silent);
  if (v->waiting) return !v->paused;
  // A stream between a starved queue and its restart still counts as playing.
  if (v->stream && !v->stream->ended && !v->paused) return true;
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

double OpenAlDevice::PlaybackTime(VoiceId voice) const {
  const Impl& d = *impl_;
  const Voice* v = d.Find(voice);
  if (!v) return 0;
  if (d.silent) return d.silent->PlaybackTime(v->silent);
  if (v->waiting) return std::max(*v->waiting, 0.0);
  ALfloat offset = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
  if (!v->stream) return offset;
  const Stream& s = *v->stream;
  const double frames = double(s.framesDone) + double(offset) * s.rate;
  return std::fmod(frames, double(s.length)) / s.rate;
}

void OpenAlDevice::SetListener(const Vec3& p, const Vec3& forward, const Vec3& up) {
  Impl& d = *impl_;
  if (!IsFinite(p) || !IsFinite(forward) || !IsFinite(up)) {
    if (!d.listener.warnedNonFinite)
      Log::Warning(
          "Audio: the listener was given a placement that is not a finite number; it "
          "is ignored");
    d.listener.warnedNonFinite = true;
    return;
  }
  d.listener.position = p, d.listener.forward = forward, d.listener.up = up;
  d.listener.placed = true;
  if (d.silent) return d.silent->SetListener(p, forward, up);
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::Update(float unscaledDelta) {
  Impl& d = *impl_;
  if (!d.silent && !d.Connected()) ReplaceLostOutput();
  if (d.silent) return d.silent->Update(unscaledDelta);
  if (d.anyWaiting && !d.Held()) StartWaiting();
  for (auto& v : d.voices)
    if (v && v->stream) d.Refill(*v);
}

// One step of the waiting starts per Update, none in the frame that asked for it: a clip's read,
// or a voice's start from where it was asked to (its stream's first buffers decoded).
void OpenAlDevice::StartWaiting() {
  Impl& d = *impl_;
  bool stepped = false;
  bool left = false;
  for (std::size_t i = 0; i < d.voices.size(); ++i) {
    Voice* v = d.voices[i].get();
    if (!v || !v->waiting) continue;
    const AudioClip* clip = v->clip.Get();
    if (!clip) {  // the clip is gone with its scene
      v->waiting.reset();
      continue;
    }
    if (v->waitingSinceThisFrame || stepped) {
      v->waitingSinceThisFrame = false;
      left = true;
      continue;
    }
    stepped = true;
    if (!clip->IsRead()) {
      clip->IsSilent();  // reads it
      left = true;
      continue;
    }
    const VoiceId id = static_cast<VoiceId>(i + 1);
    const bool paused = v->paused;
    Start(id, *clip, *v->waiting);
    if (paused) Pause(id);
  }
  d.anyWaiting = left;
}

// Headphones pulled, a USB device gone: the voices move to the default device, or to the silent
// one when there is none, and what was sounding carries on there.
void OpenAlDevice::ReplaceLostOutput() {
  Impl& d = *impl_;
  // What each voice was doing, asked while the lost device still answers. Its own clock may be
  // gone with it; a stream still knows how far its buffers got, and a loop goes on regardless.
  std::vector<Carried> carried(d.voices.size());
  for (std::size_t i = 0; i < d.voices.size(); ++i) {
    const Voice* v = d.voices[i].get();
    if (!v || !v->clip) continue;
    const VoiceId id = static_cast<VoiceId>(i + 1);
    carried[i] = {v->paused || v->settings.loop || IsPlaying(id), v->paused, PlaybackTime(id)};
  }
  d.CloseOutput();
  if (Result<void> reopened = d.OpenOutput(); reopened && d.Connected()) {
    Log::Warning("Audio: the output device was lost; playing on the default device now");
  } else {
    d.CloseOutput();
    d.silent = std::make_unique<NullAudioDevice>();
    Log::Warning(
        "Audio: the output device was lost and none could be opened again; the game "
        "plays silently");
  }
  if (d.listener.placed) SetListener(d.listener.position, d.listener.forward, d.listener.up);
  for (std::size_t i = 0; i < d.voices.size(); ++i) {
    Voice* v = d.voices[i].get();
    if (!v) continue;
    if (!d.Attach(*v)) {
      d.voices[i].reset();
      continue;
    }
    const VoiceId id = static_cast<VoiceId>(i + 1);
    Configure(id, v->settings);
    SetPosition(id, v->position);
    const AudioClip* clip = v->clip.Get();
    v->clip = nullptr;
    v->paused = false;
    v->waiting.reset();
    if (!clip || !carried[i].sounding) continue;
    Start(id, *clip, carried[i].time);
    if (carried[i].paused) Pause(id);
  }
}

// A failed open is not fatal: the caller gets a working device either way.
std::unique_ptr<AudioDevice> DeviceOrSilence(Result<std::unique_ptr<OpenAlDevice>> opened) {
  if (opened) return std::move(*opened);
  Log::Warning("Audio: " + opened.Error().message + "; the game plays silently");
  return std::make_unique<NullAudioDevice>();
}

}  // namespace sky
