#pragma once
// Before a figure sets our time beside a library's, both must answer the same queries alike:
// a benchmark counts, per library, the queries answered otherwise and reports them; a figure
// whose sides disagree is not timed at all.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace bench {

inline bool AnswersAgree(benchmark::State& state, std::initializer_list<std::pair<const char*, int>> differences) {
  bool agree = true;
  for (const auto& [side, count] : differences) {
    state.counters[std::string("answers_differ_") + side] = count;
    agree = agree && count == 0;
  }
  if (!agree) state.SkipWithError("a library answers some queries otherwise than ours; see answers_differ_*");
  return agree;
}

}  // namespace bench
