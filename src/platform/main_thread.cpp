/*
 * Hands delayed work to the current engine's tween system, as a delayed call or as a falling
 * number. The closures carry a weak copy of the instance's token and test it just before calling
 * out. With no engine running, a request is logged and dropped.
 */
#include "platform/main_thread.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace platform {

namespace {

bool EngineRunning() {
  if (engine::Engine::HasCurrent()) return true;
  engine::Log::Error("Platform: no engine is running; a service callback is dropped");
  return false;
}

}  // namespace

void MainThreadCalls::After(float seconds, std::function<void()> work) {
  if (!EngineRunning()) return;
  std::weak_ptr<char> alive = alive_;
  engine::Engine::Current()
      .tweens()
      .DelayedCall({}, seconds, [alive, work = std::move(work)] {
        if (alive.lock()) work();
      })
      .SetUpdate(true);
}

void MainThreadCalls::Countdown(float seconds, std::function<void(float)> tick, std::function<void()> done) {
  if (!EngineRunning()) return;
  std::weak_ptr<char> alive = alive_;
  // With linear easing the tweened number is the time left: for 5 seconds, it reads 3 once 2 have
  // passed.
  engine::Engine::Current()
      .tweens()
      .Float({}, seconds, 0, seconds,
             [alive, tick = std::move(tick)](float remaining) {
               if (alive.lock()) tick(remaining);
             })
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .OnComplete([alive, done = std::move(done)] {
        if (alive.lock()) done();
      });
}

}  // namespace platform
