#pragma once
// The look every screen shares: colours and text sizes, in canvas units of the 1920 x 1080
// reference screen (a 1280 x 720 window draws them at two thirds: 30 units is 20 pixels, the
// smallest size a screen uses for anything a player must read).

#include "engine/ui/color.h"

namespace hh::theme {

using engine::ui::Color;

inline constexpr Color SCRIM = Color::FromRgba32(0x070A12B8);       // behind a popup
inline constexpr Color PANEL = Color::FromRgba32(0x1A2233F4);       // a popup's card
inline constexpr Color PANEL_LIGHT = Color::FromRgba32(0x2B3852FF);  // rows and wells on a card
inline constexpr Color TITLE_BAR = Color::FromRgba32(0x11172AFF);
inline constexpr Color STRIP = Color::FromRgba32(0x10141CB0);       // HUD strips over the game
inline constexpr Color TEXT = Color::FromRgba32(0xFFFFFFFF);
inline constexpr Color TEXT_DIM = Color::FromRgba32(0xB9C3D8FF);
inline constexpr Color TEXT_DARK = Color::FromRgba32(0x2A1A08FF);
inline constexpr Color PRIMARY = Color::FromRgba32(0xF2A93BFF);     // play, collect, confirm
inline constexpr Color SECONDARY = Color::FromRgba32(0x3B7FE0FF);   // other entries
inline constexpr Color VIDEO = Color::FromRgba32(0x3FBF6AFF);       // what a rewarded video pays
inline constexpr Color DANGER = Color::FromRgba32(0xE5484DFF);
inline constexpr Color MUTED = Color::FromRgba32(0x4A5670FF);       // no thanks, close, off
inline constexpr Color GOLD = Color::FromRgba32(0xFFC83DFF);
inline constexpr Color KEY = Color::FromRgba32(0xFFD966FF);
inline constexpr Color KEY_EMPTY = Color::FromRgba32(0x5A6478FF);
inline constexpr Color HUMAN = Color::FromRgba32(0x4FB3FFFF);
inline constexpr Color MONSTER = Color::FromRgba32(0xFF5A4FFF);
inline constexpr Color FOCUS = Color::FromRgba32(0xFFE45CFF);

inline constexpr float TITLE_SIZE = 76;
inline constexpr float HEADING_SIZE = 54;
inline constexpr float BUTTON_SIZE = 46;
inline constexpr float BODY_SIZE = 40;
inline constexpr float SMALL_SIZE = 32;

}  // namespace hh::theme
