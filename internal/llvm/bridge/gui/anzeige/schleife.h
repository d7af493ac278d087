// schleife.h — the on-screen run of the GUI: its windows (GLFW windows,
// each with an ImGui context and an OpenGL 3 renderer), the event loop on
// the program's main thread, and the hand-over of work from other threads.
//
// The loop draws only when something happened: an input event, work
// handed over, a deadline reached or a redraw requested. Otherwise it
// sleeps in glfwWaitEvents, so an idle window costs no processor time.
#pragma once

#include "internal/llvm/bridge/gui/anzeige/cursor_bild.h"

#include <imgui.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

struct GLFWwindow;
struct ImGuiContext;

namespace brumo::llvm::bridge::gui::anzeige {

// A key or mouse button event waiting for its frame; a button's with where
// the pointer was when it happened.
struct Tastendruck {
  bool Maus = false;
  int Code = 0, Scancode = 0, Action = 0, Mods = 0;
  double X = 0, Y = 0;
};

// One window on screen. Lives from its building until it has closed.
struct Fenster {
  int64_t ID = 0;  // the window record's identifier
  GLFWwindow* Glfw = nullptr;
  ImGuiContext* Ctx = nullptr;
  bool Schliessen = false;  // the program closes it (fenster_schließe)
  // Key and button changes reach ImGui one per key or button and frame, so
  // that a click or key stroke quicker than a frame still counts.
  std::deque<Tastendruck> Warteschlange;
  std::array<bool, 5> MausUnten{};
  // The pointer's position as the window's events report it, in their
  // order (the live position may already be further on).
  bool ZeigerBekannt = false;
  double ZeigerX = 0, ZeigerY = 0;
  ImVec2 Gezeigt{-1, -1};  // where the last frame saw the pointer
  // Where the window was, and how large, before full screen.
  int VorherX = 0, VorherY = 0, VorherB = 0, VorherH = 0;
};

// What the windows report to the layer above; every member runs on the
// main thread.
struct Rueckrufe {
  // Draws one frame of a window's content, inside its ImGui frame.
  std::function<void(Fenster&)> Zeichne;
  // Runs after a window's frame is rendered, before it is shown (tests
  // read pixels back here).
  std::function<void(Fenster&)> Gerendert;
  // Runs after every frame: the handlers the frame's events collected.
  std::function<void()> NachBild;
  // A key went down, repeated or up (GLFW key, action and mods).
  std::function<void(Fenster&, int key, int action, int mods)> Taste;
  // A character was typed.
  std::function<void(Fenster&, unsigned int codepoint)> Zeichen;
  // The user asked to close the window; true lets it close.
  std::function<bool(Fenster&)> SchliessenAnfrage;
  // The window has closed and is gone.
  std::function<void(int64_t id)> Geschlossen;
};

// From now on work handed over (AufHauptfaden) is kept for the loop, also
// before the toolkit has started. Main thread, before StarteToolkit.
void NimmArbeitAn();

// Starts the toolkit (GLFW) on the calling thread, which becomes the main
// thread. False when there is no display (Grund then says why).
bool StarteToolkit(Rueckrufe r);

// Opens a window of the given title and size, centred on the screen; a
// fixed one cannot be resized (its minimum and maximum size are its size).
// Null when GLFW refuses it (Grund then says why).
Fenster* OeffneFenster(int64_t id, const std::string& title, int width, int height, bool fixed);

// Makes a shown window fixed at its current size, or resizable again.
void SetzeFest(Fenster& f, bool fixed);

// The icon of every window, those open now and those opened later.
void SetzeFensterIcon(const Pixelbild& icon);

// Closes and forgets a window (no handlers run here).
void ZerstoereFenster(Fenster* f);

// The built window of a record, or null.
Fenster* FensterVon(int64_t id);

// Runs the event loop until the last window has closed, each with its
// Geschlossen call; then tears the toolkit down. Closing the first window
// ends nothing while others are open: a program's data may live in any of
// them, and each closed handler runs before the program goes on.
void Schleife();

// The window system's own description of why the last StarteToolkit or
// OeffneFenster failed ("" when it gave none).
const std::string& Grund();

// Whether the on-screen run is active (between StarteToolkit and the end
// of Schleife): work handed over then reaches the main thread.
bool Laeuft();

// Hands work to the main thread and wakes the loop; callable from any
// thread. Dropped (false) when the loop does not run and NimmArbeitAn has
// not been called for it.
bool AufHauptfaden(std::function<void()> work);

// Runs work on the main thread after the given delay in milliseconds.
// Main thread only.
void Nach(int64_t ms, std::function<void()> work);

// Asks for frames soon (main thread), or wakes the loop for them (any
// thread).
void Neuzeichnen();

// Milliseconds of a steady clock, for double taps and delays.
int64_t JetztMs();

}  // namespace brumo::llvm::bridge::gui::anzeige
