// The sound core of klang: decoding a file into memory and the mixer that
// sums the playing voices on the audio output's thread. Free of runtime
// values, so that tests drive it without a device.
#pragma once

#include "internal/base/result.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace brumo::llvm::bridge::klang {

inline constexpr int AusgabeRate = 44100;
// 1/30 s of output, rounded down: the delay between a call and the sound.
inline constexpr int AusgabePuffer = 1469;

// One decoded file: stereo frames at the file's own rate for reading, and
// the same sound at the output rate for playing, so that a play never
// resamples on the audio thread.
struct Puffer {
  int rate = 0;
  int64_t frames = 0;
  std::vector<float> stereo;  // frames × 2, file rate
  std::vector<float> aus;     // stereo at AusgabeRate
  int64_t AusFrames() const { return static_cast<int64_t>(aus.size() / 2); }
};

// The format comes from the extension of `pfad` as written; `daten` is the
// whole file. The error text is the reason shown in the messages.
base::Result<std::shared_ptr<const Puffer>> Dekodiere(std::string_view pfad,
                                                      const std::string& daten);

// One playback: a buffer read from a start frame, once or looped, with its
// volume, pause flag and stop flag, and the position counter of a music
// stream. The program thread changes the atomics; the audio thread owns
// `next` and drops the voice when it ends or is stopped.
struct Stimme {
  std::shared_ptr<const Puffer> puffer;
  bool schleife = false;
  int64_t next = 0;  // output frame; audio thread only once handed over
  std::atomic<float> gain{1.0f};
  std::atomic<bool> pause{false};
  std::atomic<bool> gestoppt{false};
  std::atomic<int64_t> pos{0};  // output frames delivered, from the file start
  std::atomic<bool> ende{false};
  std::atomic<bool> freigegeben{false};  // the mixer holds no pointer to it
};

// Sums the voices. Handing over goes through a fixed ring, and the mix runs
// on fixed arrays: the audio thread neither allocates nor takes a lock.
class Mischer {
 public:
  static constexpr int Plaetze = 256;

  // Program side: hands a voice to the mixer (dropped when full).
  void Gib(std::shared_ptr<Stimme> s);
  // Audio side: adds `frames` stereo frames of all voices to `aus` (zeroed
  // by the caller) and clamps to −1…1.
  void Mische(float* aus, int frames);

 private:
  std::atomic<Stimme*> ring_[Plaetze] = {};
  std::atomic<uint32_t> kopf_{0};  // written by the program side
  std::atomic<uint32_t> fuss_{0};  // written by the audio side
  Stimme* aktiv_[Plaetze] = {};
  int anzahl_ = 0;
  std::mutex gebenMu_;  // program side only: one producer at a time
  std::vector<std::shared_ptr<Stimme>> lebend_;
};

}  // namespace brumo::llvm::bridge::klang
