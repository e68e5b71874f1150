#pragma once
// The pictures the screens draw, made in code the first time a run asks for them and shared by
// every engine of the process after that. Icons are white on clear, so an image's colour tints
// them; the portraits of the roles and the weapons' pictures carry their own colours and are
// named like the role ("Kira") and like the weapon user's template ("weapon_pistol").

#include <string_view>

namespace engine::ui {
class PictureLibrary;
}

namespace hh::pictures {

inline constexpr std::string_view COIN = "Coin";
inline constexpr std::string_view KEY_FULL = "KeyFull";
inline constexpr std::string_view KEY_EMPTY = "KeyEmpty";
inline constexpr std::string_view GEAR = "Gear";
inline constexpr std::string_view PLAY = "Play";
inline constexpr std::string_view PAUSE = "Pause";
inline constexpr std::string_view HOME = "Home";
inline constexpr std::string_view VIDEO = "Video";
inline constexpr std::string_view CLOSE = "Close";
inline constexpr std::string_view HAND = "Hand";
inline constexpr std::string_view ARROW_LEFT = "ArrowLeft";
inline constexpr std::string_view ARROW_RIGHT = "ArrowRight";
inline constexpr std::string_view HEART = "Heart";
inline constexpr std::string_view BULLET = "Bullet";
inline constexpr std::string_view STAR = "Star";
inline constexpr std::string_view MUSIC = "Music";
inline constexpr std::string_view SOUND = "Sound";
inline constexpr std::string_view VIBRATE = "Vibrate";
inline constexpr std::string_view GIFT = "Gift";
inline constexpr std::string_view WHEEL = "Wheel";
inline constexpr std::string_view SHIRT = "Shirt";
inline constexpr std::string_view CROWN = "Crown";
inline constexpr std::string_view UPGRADE = "Upgrade";
inline constexpr std::string_view GRID = "Grid";
inline constexpr std::string_view TROPHY = "Trophy";
inline constexpr std::string_view SKULL = "Skull";
inline constexpr std::string_view CROSS_MARK = "CrossMark";
inline constexpr std::string_view RADAR_ARROW = "RadarArrow";
inline constexpr std::string_view TRACKER_ARROW = "TrackerArrow";
inline constexpr std::string_view LENS = "Lens";
inline constexpr std::string_view BLOOD = "Blood";
inline constexpr std::string_view SPEED_LINES = "SpeedLines";
inline constexpr std::string_view FOCUS_FRAME = "FocusFrame";
inline constexpr std::string_view KEYBOARD = "Keyboard";
inline constexpr std::string_view GAMEPAD = "Gamepad";

// Adds every screen picture to `library` (again after a replacement is harmless).
void Register(engine::ui::PictureLibrary& library);

}  // namespace hh::pictures
