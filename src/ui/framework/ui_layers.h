#pragma once
// Where each kind of screen draws, back to front. Screens and popups share one band and come to
// the front of it when they open; what must stay above every screen (the message dialog, the
// waiting overlay, the focus frame, the loading overlays) sits above the band at fixed orders,
// and the advert overlay (1000) above everything.

namespace hh::ui_layers {

inline constexpr int LENS = 4;            // the monster's lens and the speed lines
inline constexpr int WORLD_MARKERS = 6;   // markers over characters, the tutorials' hints
inline constexpr int LEVEL_INFO = 8;      // the strip with both sides' counts
inline constexpr int HUD = 10;            // health, magazine, kill feed, minimap
// The control canvas of the match draws at 12, over the HUD.
inline constexpr int HUD_BUTTONS = 14;    // the pause button
inline constexpr int SCREENS_FIRST = 100;  // screens and popups, brought forward as they open
inline constexpr int SCREENS_LAST = 799;
inline constexpr int DIALOG = 850;        // "No Video!", "No Internet!"
inline constexpr int WAITING = 860;       // the waiting overlay over a video request
inline constexpr int FOCUS_FRAME = 870;   // the keyboard's and the pad's focus
inline constexpr int LOADING = 880;       // the level loading overlay
// The start-up's loading screen is at 900 and the advert overlay at 1000.

}  // namespace hh::ui_layers
