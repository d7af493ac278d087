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

// One decoded file: stereo frames at the file's own rate. Plays resample
// it as they go, so a file of any rate loads and its memory is not doubled.
struct Puffer {
  int rate = 0;
  int64_t frames = 0;
  std::vector<float> stereo;  // frames × 2, file rate
};

// The format comes from the extension of `pfad` as written; `daten` is the
// whole file. The error text is the reason shown in the messages.
base::Result<std::shared_ptr<const Puffer>> Dekodiere(std::string_view pfad,
                                                      const std::string& daten);

// One playback: a buffer read from a start frame, once or looped, at the
// output rate, with its volume, pause flag and stop flag, and the position
// counter of a music stream. The program thread makes it and changes the
// atomics; once handed to the mixer only the audio thread reads it, until
// it sets `freigegeben`. It is destroyed on the program thread.
class Stimme {
 public:
  // Reads `puffer` from the frame `start` (at the file's rate); null when
  // the resampler cannot be made (no memory).
  static std::shared_ptr<Stimme> Neu(std::shared_ptr<const Puffer> puffer, bool schleife,
                                     int64_t start = 0);
  Stimme(const Stimme&) = delete;
  Stimme& operator=(const Stimme&) = delete;
  ~Stimme();

  // Audio thread: writes up to `frames` stereo output frames into `aus`;
  // fewer only where the sound has ended.
  int Lies(float* aus, int frames);

  std::atomic<float> gain{1.0f};
  std::atomic<bool> pause{false};
  std::atomic<bool> gestoppt{false};
  std::atomic<int64_t> pos{0};  // output frames delivered, from the file start
  std::atomic<bool> ende{false};
  std::atomic<bool> freigegeben{false};  // the mixer holds no pointer to it
  Stimme* naechste = nullptr;            // the mixer's list

 private:
  // One resampler stage; a later stage reads the one before it.
  struct Stufe {
    void* src = nullptr;  // SRC_STATE
    double ratio = 1;
    std::vector<float> block;  // this stage's output for the next stage
  };
  Stimme() = default;
  static long eingabe(void* selbst, float** daten);
  static long zwischen(void* stufe, float** daten);

  std::shared_ptr<const Puffer> puffer;
  bool schleife = false;
  int64_t next = 0;           // input frame, file rate
  std::vector<Stufe> stufen;  // empty where the file is at the output rate
};

// Sums the voices. New voices come in through a lock-free list and the mix
// walks a linked list: the audio thread neither allocates nor takes a lock,
// and there is no bound on how many voices play at once.
class Mischer {
 public:
  // Program side: hands a voice to the mixer.
  void Gib(std::shared_ptr<Stimme> s);
  // Audio side: adds `frames` stereo frames of all voices to `aus` (zeroed
  // by the caller) and clamps to −1…1.
  void Mische(float* aus, int frames);

 private:
  // Frames read from one voice at a time.
  static constexpr int Stueck = 512;

  std::atomic<Stimme*> eingang_{nullptr};  // pushed by the program side
  Stimme* aktiv_ = nullptr;                // audio side only
  float stueck_[2 * Stueck] = {};
  std::mutex gebenMu_;  // program side: the voices kept alive for the mixer
  std::vector<std::shared_ptr<Stimme>> lebend_;
};

}  // namespace brumo::llvm::bridge::klang
