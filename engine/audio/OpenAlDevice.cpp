/*
 * Plays each voice through one OpenAL source. Decoded clips get one shared buffer each, filled at
 * first use and kept until the device closes. Streamed clips get their own reader and four
 * buffers, which Start fills and Update refills as they are played; at 44.1 kHz and normal pitch
 * they last about 0.74 s, so Update has to come round sooner than that. Looping and playback time
 * are therefore handled differently when a voice has a stream. Coordinates have z negated on the
 * way out, as OpenAL's space is right-handed.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace sky {
namespace {

constexpr int kStreamBuffers = 4;
constexpr std::int64_t kStreamFrames = 8192;  // about 0.19 s per buffer at 44.1 kHz

ALenum Format(int channels) {
  return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// A streamed clip being played by one voice.
struct Stream {
  std::unique_ptr<ClipReader> reader;
  std::array<ALuint, kStreamBuffers> buffers{};
  std::array<std::int64_t, kStreamBuffers> framesIn{};  // frames held by each buffer
  std::int64_t framesDone = 0;  // frames of the buffers already played (for the time)
  // Kept at 1 or more, as PlaybackTime divides by it in fmod.
  std::int64_t length = 1;
  int rate = 44100;
  bool loop = false;
  bool ended = false;  // the file is read out and not looping
};

struct Voice {
  ALuint source = 0;
  VoiceSettings settings;
  std::unique_ptr<Stream> stream;
  // IsPlaying needs this for streams, which otherwise count as playing until the file is read out.
  bool paused = false;
};

}  // namespace

struct OpenAlDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Indexed by id - 1 (ids are never reused); empty where a voice was destroyed. The audio step
  // looks voices up for every source every frame.
  std::vector<std::unique_ptr<Voice>> voices;
  // Keyed by serial rather than address, so a new clip at a freed clip's address cannot pick up
  // the old sound.
  std::unordered_map<std::uint64_t, ALuint> clipBuffers;
  // Shared by all streams: alBufferData copies the samples, so the space is free again after each
  // call.
  std::vector<std::int16_t> scratch;

  Voice* Find(VoiceId id) const {
    return id >= 1 && id <= voices.size() ? voices[id - 1].get() : nullptr;
  }

  ALuint BufferOf(const AudioClip& clip) {
    auto it = clipBuffers.find(clip.Serial());
    if (it != clipBuffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip.Samples();
    alBufferData(buffer, Format(clip.Channels()), samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    clipBuffers[clip.Serial()] = buffer;
    return buffer;
  }

  // Fills one buffer from the stream; false when there was nothing left to put in it.
  bool Fill(Stream& s, int index) {
    const int channels = s.reader->Channels();
    scratch.resize(static_cast<std::size_t>(kStreamFrames * channels));
    std::int64_t got = 0;
    // Goes on until the buffer is full, so a loop wraps inside a buffer without a gap. With 3000
    // frames left in a long file, it takes those, rewinds, takes 1 frame and then the other 5191.
    while (got < kStreamFrames) {
      const std::int64_t n = s.reader->Read(scratch.data() + got * channels, kStreamFrames - got);
      if (n > 0) {
        got += n;
        continue;
      }
      if (!s.loop) break;
      s.reader->Rewind();
      // Reading one frame proves the rewind gave something; without this check a file yielding
      // nothing would keep the loop going forever.
      if (s.reader->Read(scratch.data() + got * channels, 1) <= 0) break;  // an empty file
      ++got;
    }
    if (got == 0) {
      s.ended = true;
      return false;
    }
    alBufferData(s.buffers[index], Format(channels), scratch.data(),
                 static_cast<ALsizei>(got * channels * sizeof(std::int16_t)), s.rate);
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
  Impl& d = *device->impl_;
  d.device = alcOpenDevice(nullptr);
  if (!d.device) return Error{"no audio output device could be opened"};
  d.context = alcCreateContext(d.device, nullptr);
  // The destructor closes the device.
  if (!d.context || !alcMakeContextCurrent(d.context))
    return Error{"the audio device refused a context"};
  // Volume falls with minDistance over distance: with a minDistance of 1, a source 4 away plays at
  // a quarter. Past maxDistance it falls no further.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return device;
}

OpenAlDevice::~OpenAlDevice() {
  Impl& d = *impl_;
  if (d.context) {
    // Sources go before the clip buffers they may still hold, and both need the context, which is
    // released before the device closes.
    for (auto& v : d.voices) {
      if (!v) continue;
      d.DropStream(*v);
      alDeleteSources(1, &v->source);
    }
    for (auto& [serial, buffer] : d.clipBuffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
  }
  if (d.device) alcCloseDevice(d.device);
}

VoiceId OpenAlDevice::CreateVoice(const std::string&) {
  ALuint source = 0;
  alGenSources(1, &source);
  // Typically the device has run out of sources; the caller gets 0, meaning no voice.
  if (alGetError() != AL_NO_ERROR) return 0;
  // Matches Find, which looks at index id - 1. Destroyed voices leave their slot empty, so later
  // ids do not shift.
  const VoiceId id = static_cast<VoiceId>(impl_->voices.size() + 1);
  impl_->voices.push_back(std::make_unique<Voice>());
  impl_->voices.back()->source = source;
  Configure(id, VoiceSettings{});
  return id;
}

void OpenAlDevice::DestroyVoice(VoiceId voice) {
  Voice* v = impl_->Find(voice);
  if (!v) return;
  impl_->DropStream(*v);
  alSourceStop(v->source);
  alDeleteSources(1, &v->source);
  impl_->voices[voice - 1].reset();
}

void OpenAlDevice::Configure(VoiceId voice, const VoiceSettings& s) {
  Voice* v = impl_->Find(voice);
  if (!v) return;
  v->settings = s;
  const ALuint src = v->source;
  alSourcef(src, AL_GAIN, s.mute ? 0.0f : std::max(s.volume, 0.0f));
  alSourcef(src, AL_PITCH, std::max(s.pitch, 0.01f));
  // A streamed voice loops by rewinding its file, not by looping its queue.
  alSourcei(src, AL_LOOPING, s.loop && !v->stream ? AL_TRUE : AL_FALSE);
  // Takes effect when the next buffer is filled; those already queued play as they are.
  if (v->stream) v->stream->loop = s.loop;
  // A 2D voice is placed relative to the listener at distance zero, so it stays there as the
  // listener moves.
  alSourcei(src, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
  if (!s.spatial) alSource3f(src, AL_POSITION, 0, 0, 0);
  alSourcef(src, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.01f));
  // The maximum is never below the minimum: 10 and 5 become 10 and 10.
  alSourcef(src, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
}

void OpenAlDevice::SetPosition(VoiceId voice, const Vec3& p) {
  Voice* v = impl_->Find(voice);
  // Moving a 2D voice would shift it away from the listener, so its position is ignored.
  if (v && v->settings.spatial) alSource3f(v->source, AL_POSITION, p.x, p.y, -p.z);
}

void OpenAlDevice::Start(VoiceId voice, const AudioClip& clip, double offset) {
  Impl& d = *impl_;
  Voice* v = d.Find(voice);
  if (!v) return;
  d.DropStream(*v);
  alSourceStop(v->source);
  alSourcei(v->source, AL_BUFFER, 0);
  v->paused = false;
  // Checked after the reset, so a silent clip still ends what the voice was playing. It also keeps
  // the modulo below from dividing by zero frames.
  if (clip.IsSilent()) return;
  // Offsets past the end wrap: 12 s into a 10 s clip at 44100 Hz is frame 529200 % 441000 = 88200,
  // or 2 s.
  const std::int64_t frame =
      static_cast<std::int64_t>(std::max(offset, 0.0) * clip.SampleRate()) % clip.Frames();
  if (!clip.IsStreamed()) {
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(d.BufferOf(clip)));
    // Set again because an earlier stream on this voice would have left looping off.
    alSourcei(v->source, AL_LOOPING, v->settings.loop ? AL_TRUE : AL_FALSE);
    alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
    alSourcePlay(v->source);
    return;
  }
  auto reader = ClipReader::Open(clip.File());
  if (!reader) return;  // the clip's own load already reported the file
  auto stream = std::make_unique<Stream>();
  stream->reader = std::move(*reader);
  stream->rate = stream->reader->SampleRate();
  stream->length = std::max<std::int64_t>(stream->reader->Frames(), 1);
  stream->loop = v->settings.loop;
  stream->reader->Seek(frame);
  // The skipped frames count as played, so PlaybackTime reports the place in the file.
  stream->framesDone = frame;
  alGenBuffers(kStreamBuffers, stream->buffers.data());
  int filled = 0;
  while (filled < kStreamBuffers && d.Fill(*stream, filled)) ++filled;
  // A looping source would repeat its queue and never report buffers as processed, so Refill would
  // get none back.
  alSourcei(v->source, AL_LOOPING, AL_FALSE);
  alSourceQueueBuffers(v->source, filled, stream->buffers.data());
  v->stream = std::move(stream);
  alSourcePlay(v->source);
}

void OpenAlDevice::Pause(VoiceId voice) {
  // Without the playing check, a finished voice could be marked paused and Resume would play it
  // again.
  if (Voice* v = impl_->Find(voice); v && IsPlaying(voice)) {
    alSourcePause(v->source);
    v->paused = true;
  }
}

void OpenAlDevice::Resume(VoiceId voice) {
  Voice* v = impl_->Find(voice);
  // alSourcePlay on a source that is already playing restarts it, so only paused voices get
  // through.
  if (!v || !v->paused) return;
  v->paused = false;
  alSourcePlay(v->source);
}

void OpenAlDevice::Stop(VoiceId voice) {
  Voice* v = impl_->Find(voice);
  if (!v) return;
  v->paused = false;
  impl_->DropStream(*v);
  alSourceStop(v->source);
}

// Once a stream's file is read out, the source's own state decides, so the buffers still queued
// count as playing to their end.
bool OpenAlDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = impl_->Find(voice);
  if (!v) return false;
  ALint state = 0;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A stream between a starved queue and its restart still counts as playing.
  if (v->stream && !v->stream->ended && !v->paused) return true;
  return state == AL_PLAYING;
}

double OpenAlDevice::PlaybackTime(VoiceId voice) const {
  const Voice* v = impl_->Find(voice);
  if (!v) return 0;
  ALfloat offset = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &offset);
  if (!v->stream) return offset;
  const Stream& s = *v->stream;
  // The offset covers only the buffers still queued, so frames of those already taken off are
  // added.
  const double frames = double(s.framesDone) + double(offset) * s.rate;
  // A looping stream keeps counting up: 500000 frames of a 441000-frame file is frame 59000, about
  // 1.34 s.
  return std::fmod(frames, double(s.length)) / s.rate;
}

void OpenAlDevice::SetListener(const Vec3& p, const Vec3& forward, const Vec3& up) {
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  // Forward, then up, with the same z flip as positions; otherwise sounds would come from the
  // wrong side.
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlDevice::Update(float) {
  for (auto& v : impl_->voices)
    if (v && v->stream) impl_->Refill(*v);
}

// A failed open is not fatal: the caller gets a working device either way.
std::unique_ptr<AudioDevice> DeviceOrSilence(Result<std::unique_ptr<OpenAlDevice>> opened) {
  if (opened) return std::move(*opened);
  Log::Warning("Audio: " + opened.Error().message + "; the game plays silently");
  return std::make_unique<NullAudioDevice>();
}

}  // namespace sky
