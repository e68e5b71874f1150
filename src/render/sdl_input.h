#pragma once
// SDL's events in the input layer's terms (scancodes, buttons and axes pass through as SDL
// numbers them). Events the input layer does not want give nothing.

#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/input_event.h"

namespace engine {
class Engine;
}

namespace render {

std::optional<engine::InputEvent> TranslateEvent(const SDL_Event& event);

// Hands SDL's events to an engine's input, game controllers included: a pad plugged in is opened
// (SDL then reports its sticks and buttons) and announced under its instance id; the pads are
// closed with this object. The window's loop and the input tests share it.
class SdlInputForwarder {
 public:
  SdlInputForwarder() = default;
  ~SdlInputForwarder();
  SdlInputForwarder(const SdlInputForwarder&) = delete;
  SdlInputForwarder& operator=(const SdlInputForwarder&) = delete;

  void Forward(engine::Engine& engine, const SDL_Event& event);

 private:
  std::vector<SDL_GameController*> pads_;
};

}  // namespace render
