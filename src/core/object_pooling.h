#pragma once
// A plain last-in-first-out stack of reusable things (pointers or handles). New() hands back
// the most recently stored one, or an empty T when there is none.

#include <vector>

namespace hh {

template <class T>
class ObjectPooling {
 public:
  ObjectPooling() = default;
  explicit ObjectPooling(int initialCapacity) { m_objectStack.reserve(initialCapacity > 0 ? initialCapacity : 0); }

  T New() {
    if (m_objectStack.empty()) return T{};
    T top = std::move(m_objectStack.back());
    m_objectStack.pop_back();
    return top;
  }
  void Store(T item) { m_objectStack.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(m_objectStack.size()); }
  void RemovePool() { m_objectStack.clear(); }
  // Despite its name, true when the stack holds at least one object (callers rely on that).
  bool IsStackPoolNull() const { return !m_objectStack.empty(); }

 private:
  std::vector<T> m_objectStack;
};

}  // namespace hh
