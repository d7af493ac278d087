// The fixed-step game clock and the input mapping.
#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/dienste.h"
#include "internal/llvm/bridge/grafik/messages.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace brumo::llvm::bridge::grafik {

using base::Format;

// The start is captured by value, so each clock counts nanoseconds from its own creation, and
// changes to the system time do not affect it.
Uhr StandardUhr() {
  auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start)
        .count();
  };
}

// A duration as the clock's message shows it, e.g. "-1.5ms".
static std::string dauerText(int64_t ns) { return Format("%vms", static_cast<double>(ns) / 1e6); }

// Turns the time since the last call into whole steps in offen and carries the rest over in akku.
// With a step of 10 ms, 4 ms left over and a delta of 23 ms below the cap, akku reaches 27 ms,
// offen becomes 2 and 7 ms remain.
void Takt::NeuesBild() {
  // Steps not worked off since the last frame are reported and dropped; their time does not go
  // back into akku.
  if (offen > 0) {
    MerkeFehler(fehler, Fehler(Format(msg::NochOffen, offen)));
    offen = 0;
  }
  bilder++;
  int64_t jetztNs = jetzt();
  // The first call has no earlier reading to compare with, so it only sets the base and no step
  // falls due.
  if (!begonnen) {
    begonnen = true;
    letzte = jetztNs;
    rohesDelta = 0;
    return;
  }
  int64_t delta = jetztNs - letzte;
  letzte = jetztNs;
  // letzte already holds the smaller reading, so this frame counts as zero and the next is
  // measured from there.
  if (delta < 0) {
    MerkeFehler(fehler, Fehler(Format(msg::UhrRueckwaerts, dauerText(delta))));
    delta = 0;
  }
  rohesDelta = delta;
  // The cap limits how many steps a long pause can cause. With a cap of 250 ms, a delta of 400 ms
  // adds 150 ms to verschluckt, while rohesDelta keeps the full 400.
  if (delta > deckel) {
    verschluckt += delta - deckel;
    delta = deckel;
  }
  akku += delta;
  offen = akku / schritt;
  akku -= offen * schritt;
}

// Replaces the action's earlier keys rather than adding to them. Mouse buttons live in a map of
// their own, so an action can have both.
std::optional<Fehler> Belegung::Belege(const std::string& aktion, const std::vector<Taste>& liste) {
  if (aktion.empty()) return Fehler(std::string(msg::AktionOhneName));
  if (liste.empty()) return Fehler(Format(msg::AktionOhneTaste, aktion));
  tasten[aktion] = liste;
  return std::nullopt;
}

std::optional<Fehler> Belegung::BelegeMaustaste(const std::string& aktion,
                                                const std::vector<Maustaste>& knöpfe) {
  if (aktion.empty()) return Fehler(std::string(msg::AktionOhneName));
  if (knöpfe.empty()) return Fehler(Format(msg::AktionOhneMaustaste, aktion));
  maustasten[aktion] = knöpfe;
  return std::nullopt;
}

// Takes the snapshot that the queries below read. They compare it with the one before and never
// ask the source themselves, so their answers hold still until the next call.
void Belegung::NeuerSchritt() {
  std::swap(vorher, jetzt);
  jetzt.clear();
  for (const auto& [name, liste] : tasten) {
    for (Taste k : liste) {
      // A key shared by several actions is asked for once, so they all see the same state in this
      // step.
      if (!jetzt.contains(k)) jetzt.emplace(k, quelle->TasteGedrueckt(k));
    }
  }
  std::swap(mausVorher, mausJetzt);
  mausJetzt.clear();
  for (const auto& [name, liste] : maustasten) {
    for (Maustaste k : liste) {
      if (!mausJetzt.contains(k)) mausJetzt.emplace(k, quelle->MaustasteGedrueckt(k));
    }
  }
  // The first snapshot serves as its own predecessor, so a key already held at the start does not
  // count as just pressed.
  if (!begonnen) {
    begonnen = true;
    vorher = jetzt;
    mausVorher = mausJetzt;
  }
  std::tie(zeigerX, zeigerY) = quelle->Mausposition();
  rad = quelle->HoleRad();
}

// Points t at the action's lists, of which one may stay null. On false the error is recorded and
// the queries answer as if the action were off.
bool Belegung::nachschlagen(const std::string& aktion, Treffer& t) {
  if (auto k = tasten.find(aktion); k != tasten.end()) t.tasten = &k->second;
  if (auto k = maustasten.find(aktion); k != maustasten.end()) t.knöpfe = &k->second;
  if (t.tasten == nullptr && t.knöpfe == nullptr) {
    // The set merges the names of both maps, sorted and without duplicates, so the message does
    // not depend on map order.
    std::set<std::string_view> names;
    for (const auto& [name, l] : tasten) names.insert(name);
    for (const auto& [name, l] : maustasten) names.insert(name);
    std::string list;
    for (std::string_view n : names) {
      if (!list.empty()) list += ", ";
      list += n;
    }
    if (names.empty()) list = msg::Keine;
    MerkeFehler(fehler, Fehler(Format(msg::AktionNichtBelegt, aktion, list)));
    return false;
  }
  if (!begonnen) {
    MerkeFehler(fehler, Fehler(std::string(msg::OhneMomentaufnahme)));
    return false;
  }
  return true;
}

// A key absent from the snapshot counts as up, for instance one bound since the last NeuerSchritt.
template <class M>
static bool an(const M& m, int32_t k) {
  auto it = m.find(k);
  return it != m.end() && it->second;
}

bool Belegung::IstAn(const std::string& aktion) {
  Treffer t;
  if (!nachschlagen(aktion, t)) return false;
  if (t.tasten != nullptr) {
    for (Taste k : *t.tasten) {
      if (an(jetzt, k)) return true;
    }
  }
  if (t.knöpfe != nullptr) {
    for (Maustaste k : *t.knöpfe) {
      if (an(mausJetzt, k)) return true;
    }
  }
  return false;
}

// Each key is judged alone: if an action has two keys and one is held, pressing the other still
// counts as a press.
bool Belegung::WurdeGedrückt(const std::string& aktion) {
  Treffer t;
  if (!nachschlagen(aktion, t)) return false;
  if (t.tasten != nullptr) {
    for (Taste k : *t.tasten) {
      if (an(jetzt, k) && !an(vorher, k)) return true;
    }
  }
  if (t.knöpfe != nullptr) {
    for (Maustaste k : *t.knöpfe) {
      if (an(mausJetzt, k) && !an(mausVorher, k)) return true;
    }
  }
  return false;
}

// The mirror of WurdeGedrückt: letting go of one key counts even while another keeps IstAn true.
bool Belegung::WurdeLosgelassen(const std::string& aktion) {
  Treffer t;
  if (!nachschlagen(aktion, t)) return false;
  if (t.tasten != nullptr) {
    for (Taste k : *t.tasten) {
      if (an(vorher, k) && !an(jetzt, k)) return true;
    }
  }
  if (t.knöpfe != nullptr) {
    for (Maustaste k : *t.knöpfe) {
      if (an(mausVorher, k) && !an(mausJetzt, k)) return true;
    }
  }
  return false;
}

// Both directions held cancel out to 0, as does neither. Both names are looked up first, so an
// unbound one is recorded on either side.
float Belegung::Achse(const std::string& negativ, const std::string& positiv) {
  bool n = IstAn(negativ), p = IstAn(positiv);
  if (n == p) return 0;
  return n ? -1.0f : 1.0f;
}

}  // namespace brumo::llvm::bridge::grafik
