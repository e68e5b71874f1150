#pragma once
// The enabled components of one presentation type, in the order they were enabled. The
// renderer and the audio mixer walk these lists every frame instead of searching the scene.
//
// Entries are raw pointers on purpose: a component enters in OnEnable and leaves in OnDisable
// (the engine calls OnDisable before any enabled component goes away, and the destructor leaves
// as a last guard), so an entry never outlives its component. Lists are shared by every engine
// alive; readers filter by engine.

#include <algorithm>
#include <vector>

namespace engine {

class Engine;

template <class T>
class ActiveSet {
 public:
  static void Add(T* component) {
    std::vector<T*>& list = Items();
    if (std::find(list.begin(), list.end(), component) == list.end()) list.push_back(component);
  }
  static void Remove(T* component) { std::erase(Items(), component); }
  static const std::vector<T*>& All() { return Items(); }

  // Members of `engine` only; for the first match in enable order.
  template <class Pred>
  static T* First(const Engine& engine, Pred pred) {
    for (T* c : Items()) {
      if (&c->gameObject().engine() == &engine && pred(*c)) return c;
    }
    return nullptr;
  }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
