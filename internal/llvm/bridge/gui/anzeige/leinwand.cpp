// The drawing canvas: its primitives drawn in the order they were added,
// the event catcher that turns pointer input into the canvas's handlers
// (taps, double taps, secondary taps and drags, moves, scrolling), elastic
// resize notices, and the canvas's mouse cursor.
#include "internal/llvm/bridge/gui/anzeige/anzeige_internal.h"
#include "internal/llvm/bridge/gui/anzeige/cursor.h"
#include "internal/llvm/bridge/gui/anzeige/schrift.h"

#include <algorithm>
#include <cmath>

namespace brumo::llvm::bridge::gui::anzeige {

namespace {

// A resize notice waits this long, like a coalesced redraw.
constexpr int64_t ResizeDelayMs = 16;
// Taps of a double tap: at most 400 ms and 4 px apart.
constexpr int64_t DoubleTapMs = 400, DoubleTapDistance = 4;

ImU32 farbeOder(const std::optional<guiColor>& c, ImU32 fallback) {
  return c ? Farbe(*c) : fallback;
}

void zeichnePrimitive(guiWidget& w, ImVec2 o) {
  bool fest = w.festDirty;
  w.festDirty = false;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  auto at = [o](int64_t x, int64_t y) {
    return ImVec2(o.x + static_cast<float>(x), o.y + static_cast<float>(y));
  };
  const ImU32 black = IM_COL32(0, 0, 0, 255);
  for (const canvasPrim& p : w.prims) {
    switch (p.kind) {
      case primRect:
        dl->AddRectFilled(at(p.x, p.y), at(p.x + p.w, p.y + p.h), farbeOder(p.col, black));
        break;
      case primCircle:
        dl->AddCircleFilled(at(p.x, p.y), static_cast<float>(p.w), farbeOder(p.col, black));
        break;
      case primLine:
        dl->AddLine(at(p.x, p.y), at(p.x2, p.y2), farbeOder(p.col, black),
                    p.stroke > 0 ? static_cast<float>(p.stroke) : 1.0f);
        break;
      case primText: {
        float size = p.size > 0 ? static_cast<float>(p.size) : TextSize;
        ImFont* font = Schrift(size > TextSize * 1.5f);
        dl->AddText(font, size, at(p.x, p.y), farbeOder(p.col, black), p.text.c_str());
        break;
      }
      case primImage: {
        Textur t = LadeBild(p.path);
        if (t.id != 0) {
          dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(t.id)), at(p.x, p.y),
                       at(p.x + p.w, p.y + p.h));
        }
        break;
      }
      case primRoundRect: {
        float r = static_cast<float>(std::max<int64_t>(p.radius, 0));
        if (p.col) dl->AddRectFilled(at(p.x, p.y), at(p.x + p.w, p.y + p.h), Farbe(*p.col), r);
        if (p.strokeCol && p.stroke > 0) {
          dl->AddRect(at(p.x, p.y), at(p.x + p.w, p.y + p.h), Farbe(*p.strokeCol), r, 0,
                      static_cast<float>(p.stroke));
        }
        break;
      }
      case primPixels:
      case primFestPixels: {
        // The pixels are read again for every drawing of a pixel primitive,
        // for the fixed picture only when the program said they changed.
        static int festMarker = 0;  // "the fixed picture is made"
        Textur t = LadeBildPixel(p.bildID, p.kind == primPixels || fest);
        if (p.kind == primFestPixels) {
          fest = false;
          w.festBild = &festMarker;
        }
        if (t.id != 0) {
          dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(t.id)), at(p.x, p.y),
                       at(p.x + p.w, p.y + p.h));
        }
        break;
      }
    }
  }
}

bool hatZeiger(const guiWidget& w) {
  return w.mouseHandler != 0 || w.doubleClickHandler != 0 || w.moveHandler != 0 ||
         w.dragHandler != 0 || w.losHandler != 0 || w.radHandler != 0 || w.rechtsHandler != 0;
}

void position(guiWidget& w, int64_t x, int64_t y) {
  w.lastMouseX = x;
  w.lastMouseY = y;
}

// The event catcher: the canvas's pointer input of this frame.
void ereignisse(guiWidget& w, Platz& z, ImVec2 o, ImVec2 size) {
  ImGuiIO& io = ImGui::GetIO();
  float fx = io.MousePos.x - o.x, fy = io.MousePos.y - o.y;
  auto x = static_cast<int64_t>(std::trunc(fx)), y = static_cast<int64_t>(std::trunc(fy));
  bool over = ImGui::IsMouseHoveringRect(o, ImVec2(o.x + size.x, o.y + size.y)) &&
              ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
  int64_t id = w.id;
  if (over) SetzeCanvasCursor(w);
  for (int b = 0; b < 2; ++b) {
    if (!over || !ImGui::IsMouseClicked(b)) continue;
    w.ctrlHeld = io.KeyCtrl;
    w.shiftHeld = io.KeyShift;
    if (b == ImGuiMouseButton_Right) {
      z.rightDown = true;
      z.rightDragged = false;
      z.rightX = fx;
      z.rightY = fy;
      w.lastMouseBtn = 2;
    } else {
      z.leftDragging = false;
      z.leftDown = true;  // the primary press began on this canvas
      w.lastMouseBtn = 1;
    }
  }
  // The frame of a press moves nothing: its movement came before it.
  bool moved = (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) &&
               !ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
               !ImGui::IsMouseClicked(ImGuiMouseButton_Right);
  if (moved && z.rightDown) {
    auto dx = static_cast<int64_t>(std::trunc(fx) - std::trunc(z.rightX));
    auto dy = static_cast<int64_t>(std::trunc(fy) - std::trunc(z.rightY));
    if (dx != 0 || dy != 0) {
      z.rightX = fx;
      z.rightY = fy;
      z.rightDragged = true;
      w.lastMouseBtn = 2;
      if (w.dragHandler != 0) {
        position(w, x, y);
        w.lastDragDX = dx;
        w.lastDragDY = dy;
        Vormerken(w.dragHandler, id);
      }
    }
  } else if (moved && z.leftDown && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
    z.leftDragging = true;
    w.lastMouseBtn = 1;
    if (w.dragHandler != 0) {
      position(w, x, y);
      w.lastDragDX = static_cast<int64_t>(std::trunc(io.MouseDelta.x));
      w.lastDragDY = static_cast<int64_t>(std::trunc(io.MouseDelta.y));
      Vormerken(w.dragHandler, id);
    }
  } else if (moved && over && !ImGui::IsMouseDown(ImGuiMouseButton_Left) && w.moveHandler != 0) {
    position(w, x, y);
    Vormerken(w.moveHandler, id);
  }
  if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) && z.leftDown) {
    z.leftDown = false;
    if (z.leftDragging) {
      z.leftDragging = false;
      Vormerken(w.losHandler, id);
    } else if (over) {
      w.lastMouseBtn = 1;
      if (w.mouseHandler != 0) {
        position(w, x, y);
        Vormerken(w.mouseHandler, id);
      }
      if (w.doubleClickHandler != 0) {
        int64_t now = JetztMs();
        if (z.lastTapMs != 0 && now - z.lastTapMs <= DoubleTapMs &&
            std::llabs(x - z.lastTapX) <= DoubleTapDistance &&
            std::llabs(y - z.lastTapY) <= DoubleTapDistance) {
          z.lastTapMs = 0;
          position(w, x, y);
          Vormerken(w.doubleClickHandler, id);
        } else {
          z.lastTapMs = now;
          z.lastTapX = x;
          z.lastTapY = y;
        }
      }
    }
  }
  if (ImGui::IsMouseReleased(ImGuiMouseButton_Right) && z.rightDown) {
    z.rightDown = false;
    if (z.rightDragged) {
      Vormerken(w.losHandler, id);
    } else if (over) {
      w.lastMouseBtn = 2;
      if (w.rechtsHandler != 0) {
        position(w, x, y);
        Vormerken(w.rechtsHandler, id);
      }
    }
  }
  if (over && (io.MouseWheel != 0 || io.MouseWheelH != 0) && w.radHandler != 0) {
    w.lastRadDX = static_cast<int64_t>(std::trunc(io.MouseWheelH));
    w.lastRadDY = static_cast<int64_t>(std::trunc(io.MouseWheel));
    Vormerken(w.radHandler, id);
  }
}

}  // namespace

// A canvas placed more than once catches the pointer in each place on its
// own: a press and its release belong to the place they happened in.
void ZeichneLeinwand(guiWidget& w, ImVec2 given, Platz& p) {
  ImVec2 size(static_cast<float>(std::max<int64_t>(w.width, 0)),
              static_cast<float>(std::max<int64_t>(w.height, 0)));
  if (w.elastisch) {
    // What the window has left below content taller than it is less than
    // nothing: the canvas's least size is zero.
    ImVec2 avail = ImGui::GetContentRegionAvail();
    size = ImVec2(std::max(given.x > 0 ? given.x : avail.x, 0.0f),
                  std::max(given.y > 0 ? given.y : avail.y, 0.0f));
    auto tw = static_cast<int64_t>(std::trunc(size.x)),
         th = static_cast<int64_t>(std::trunc(size.y));
    if (tw != w.lastCanvasW || th != w.lastCanvasH) {
      w.lastCanvasW = w.width = tw;
      w.lastCanvasH = w.height = th;
      if (w.resizeHandler != 0) {
        // One notice per change, 16 ms later; the handler is read then.
        int64_t id = w.id;
        Nach(ResizeDelayMs, [id] {
          uintptr_t h = 0;
          {
            std::lock_guard lock(guiMu());
            if (guiWidget* c = guiGet(id)) h = c->resizeHandler;
          }
          guiCallHandler(h, id);
        });
      }
    }
  }
  ImVec2 o = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->PushClipRect(o, ImVec2(o.x + size.x, o.y + size.y), true);
  zeichnePrimitive(w, o);
  dl->PopClipRect();
  if (hatZeiger(w)) ereignisse(w, p, o, size);
}

}  // namespace brumo::llvm::bridge::gui::anzeige
