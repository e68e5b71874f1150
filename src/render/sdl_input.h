#pragma once
// SDL's events in the input layer's terms (scancodes, buttons and axes pass through as SDL
// numbers them). Events the input layer does not want give nothing.

#include <optional>

#include <SDL.h>

#include "engine/input/input_event.h"

namespace render {

std::optional<engine::InputEvent> TranslateEvent(const SDL_Event& event);

}  // namespace render
