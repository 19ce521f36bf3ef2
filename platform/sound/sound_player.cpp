// The background sound player: the list of playing sounds and, when output is
// enabled, one SDL audio device that mixes them.
//
// The list is shared with SDL's audio thread. Every change made on the
// caller's side holds the player's mutex (callers may be on any thread) and,
// while a device is open, the device lock, which SDL also holds around the
// mixing callback. The audio thread never adds or removes entries: it only
// moves a sound's position and marks a sound played once as ended; ended
// entries are dropped by the next call from outside.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "mixer.h"
#include "platform/kernel.h"
#include "platform/sound.h"

namespace platform {
namespace {

// One playing sound.
struct Voice {
  PlayingSound info;
  DWORD started = 0;  // platform clock when it started
  // Whether the mixer plays it; otherwise it is a silent record (no output,
  // or MIDI) whose end is told by the platform clock.
  bool audible = false;
  // Samples in the device format; position and end are moved by the audio
  // thread.
  sound::MixTrack track;
};

class Player {
 public:
  static Player& Instance() {
    static Player player;
    return player;
  }

  ~Player() {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }

  SoundHandle Play(const void* data, std::size_t length, bool loop) {
    auto voice = std::make_unique<Voice>();
    voice->info.loop = loop;
    WavSound wav;
    if (LooksLikeMidi(data, length)) {
      voice->info.format = SoundFormat::Midi;
    } else if (ReadWav(data, length, wav)) {
      voice->info.format = SoundFormat::Wav;
      voice->info.channels = wav.channels;
      voice->info.bitsPerSample = wav.bitsPerSample;
      voice->info.sampleRate = wav.sampleRate;
      voice->info.frameCount = wav.frameCount;
      voice->info.durationMs = wav.DurationMs();
    } else {
      return 0;
    }

    std::lock_guard<std::mutex> guard(mutex_);
    if (voice->info.format == SoundFormat::Wav && outputEnabled_) {
      if (output_ == Output::NotTried) OpenOutput();
      if (output_ == Output::Open) {
        // A sound the converter refuses is not reported as playing.
        if (!Convert(wav, voice->track.pcm)) return 0;
        voice->track.loop = loop;
        voice->audible = true;
      }
    }
    voice->started = GetTickCount();
    if (++lastHandle_ == 0) lastHandle_ = 1;
    voice->info.handle = lastHandle_;

    DeviceLock lock(*this);
    DropEnded();
    voices_.push_back(std::move(voice));
    UpdatePause();
    return lastHandle_;
  }

  void Stop(SoundHandle handle) {
    std::unique_ptr<Voice> gone;  // freed after the device lock is released
    std::lock_guard<std::mutex> guard(mutex_);
    DeviceLock lock(*this);
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v->info.handle == handle; });
    if (it != voices_.end()) {
      gone = std::move(*it);
      voices_.erase(it);
    }
    UpdatePause();
  }

  void StopAll() {
    std::vector<std::unique_ptr<Voice>> gone;
    std::lock_guard<std::mutex> guard(mutex_);
    DeviceLock lock(*this);
    gone.swap(voices_);
    UpdatePause();
  }

  std::vector<PlayingSound> Playing() {
    std::lock_guard<std::mutex> guard(mutex_);
    DeviceLock lock(*this);
    DropEnded();
    UpdatePause();
    std::vector<PlayingSound> list;
    for (const auto& v : voices_) list.push_back(v->info);
    return list;
  }

  void EnableOutput() {
    std::lock_guard<std::mutex> guard(mutex_);
    outputEnabled_ = true;
  }

  bool OutputOpen() {
    std::lock_guard<std::mutex> guard(mutex_);
    return output_ == Output::Open;
  }

 private:
  enum class Output { NotTried, Open, Unavailable };

  // Holds SDL's device lock while a device is open.
  class DeviceLock {
   public:
    explicit DeviceLock(Player& p) : device_(p.device_) {
      if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
      if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

   private:
    SDL_AudioDeviceID device_;
  };

  Player() = default;

  // Starts the audio subsystem and opens the default device. Failure (no
  // sound card, no driver) leaves the player silent for good.
  void OpenOutput() {
    output_ = Output::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    want.callback = &Player::Mix;
    want.userdata = this;
    // Only the rate may differ; SDL converts anything else for us.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    mix_.assign(std::max<std::size_t>(std::size_t{spec_.samples} * spec_.channels, 1024), 0);
    device_ = device;
    output_ = Output::Open;
  }

  // Converts a WAV's samples to the device's format, rate and channels.
  bool Convert(const WavSound& wav, std::vector<std::int16_t>& pcm) {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(wav.channels),
                           static_cast<int>(wav.sampleRate), spec_.format, spec_.channels, spec_.freq);
    if (!stream) return false;
    std::size_t left = std::size_t{wav.frameCount} * wav.channels * (wav.bitsPerSample / 8);
    const std::uint8_t* from = wav.samples;
    bool ok = true;
    while (ok && left > 0) {
      std::size_t piece = std::min<std::size_t>(left, 1 << 20);
      ok = SDL_AudioStreamPut(stream, from, static_cast<int>(piece)) == 0;
      from += piece;
      left -= piece;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      int available = SDL_AudioStreamAvailable(stream);
      pcm.resize(static_cast<std::size_t>(std::max(available, 0)) / sizeof(std::int16_t));
      int got = pcm.empty() ? 0 : SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size() * 2));
      ok = got >= 0;
      if (ok) pcm.resize(static_cast<std::size_t>(got) / sizeof(std::int16_t));
    }
    SDL_FreeAudioStream(stream);
    return ok;
  }

  // Drops the sounds that have ended: audible ones when the mixer says so,
  // silent WAVs played once when their length has passed on the clock.
  void DropEnded() {
    DWORD now = GetTickCount();
    std::erase_if(voices_, [now](const std::unique_ptr<Voice>& v) {
      if (v->audible) return v->track.ended;
      return v->info.format == SoundFormat::Wav && !v->info.loop && now - v->started >= v->info.durationMs;
    });
  }

  // The device runs only while something audible is in the list.
  void UpdatePause() {
    if (device_ == 0) return;
    bool any = std::any_of(voices_.begin(), voices_.end(), [](const auto& v) { return v->audible && !v->track.ended; });
    SDL_PauseAudioDevice(device_, any ? 0 : 1);
  }

  // SDL's audio thread, with the device lock held: a plain sum of the playing
  // sounds, clamped to 16 bits.
  static void SDLCALL Mix(void* user, Uint8* stream, int len) {
    auto* self = static_cast<Player*>(user);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::vector<std::int32_t>& acc = self->mix_;
    std::size_t total = static_cast<std::size_t>(std::max(len, 0)) / sizeof(std::int16_t);
    for (std::size_t done = 0; done < total;) {
      std::size_t n = std::min(total - done, acc.size());
      std::fill_n(acc.begin(), n, 0);
      for (const auto& v : self->voices_) {
        if (v->audible) sound::AddTrack(v->track, acc.data(), n);
      }
      sound::ClampSum(acc.data(), out + done, n);
      done += n;
    }
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<std::int32_t> mix_;
  SoundHandle lastHandle_ = 0;
  bool outputEnabled_ = false;
  Output output_ = Output::NotTried;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
};

}  // namespace

SoundHandle PlaySoundBytes(const void* data, std::size_t length, bool loop) {
  return Player::Instance().Play(data, length, loop);
}

void StopSound(SoundHandle handle) {
  if (handle != 0) Player::Instance().Stop(handle);
}

void StopAllSounds() { Player::Instance().StopAll(); }

std::vector<PlayingSound> PlayingSounds() { return Player::Instance().Playing(); }

void EnableSoundOutput() { Player::Instance().EnableOutput(); }

bool SoundOutputOpen() { return Player::Instance().OutputOpen(); }

}  // namespace platform
