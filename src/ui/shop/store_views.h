#pragma once
// The views of the economy's screens, put into the lobby's store frames, and the lobby's own
// pieces of the economy (the daily gift's button and the player's look beside the lobby).

namespace engine {
class Engine;
}

namespace hh {

class StoreFrame;

// Fills `frame`'s content area with the view of its screen; a frame whose screen has no view
// here is left as it is.
void BuildStoreView(StoreFrame& frame);
// Every store frame's view, and the daily gift's button and the player's look, which follow the
// lobby. Once a run, as the store frames are made.
void InstallEconomyViews(engine::Engine& engine);

}  // namespace hh
