/*
 * Turns the words of the command line into an Options value, or into one error message for the
 * first thing wrong. ParseOptions walks the words once, filling the options and noting in a set
 * which ones were typed. Only after the last word does CheckCombinations compare them, so the
 * order of options on the line does not affect which combinations are refused. The set is needed
 * beside the values because a typed option may carry its default, which the value alone would not
 * show.
 */
#include "app/options.h"

#include <charconv>
#include <set>

#include "game/level_manager.h"

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // from_chars stops at the first character it cannot use, so success alone is not enough: "12x"
  // reads 12 but leaves ptr short of end and is refused. Empty text, a leading space or plus sign,
  // and a number too large for T fail through ec.
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

constexpr int MAX_JOBS = 256;

// The options a replay takes from its tape; giving them as well would only contradict it.
constexpr const char* FROM_THE_TAPE[] = {"--autoplay", "--matches", "--jobs", "--seed",  "--level",
                                         "--characters", "--offline", "--record", "--stats", "--frames"};

// Returns false so that a check can set its message and give up in a single return statement.
bool Refuse(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// Options that cannot go together, told in the words of the first one found.
bool CheckCombinations(const Options& o, const std::set<std::string>& given, std::string& error) {
  if (o.headless && !o.screenshot.empty()) {
    return Refuse(error, "--screenshot needs a window; it cannot be used with --headless");
  }
  if (!o.replay.empty()) {
    // Looks at what was typed, not at the values, so even "--jobs 1", which equals the default, is
    // refused beside --replay.
    for (const char* option : FROM_THE_TAPE) {
      if (given.count(option)) return Refuse(error, std::string(option) + " cannot be used with --replay: the tape says it");
    }
    // The batch rules below would have nothing left to test: --jobs, --stats and --record have
    // just been refused.
    return true;
  }
  // A typed "--frames 0" counts like no frame limit and still leaves this a batch.
  const bool batch = o.headless && o.autoplay && o.frames <= 0;
  for (const char* option : {"--jobs", "--stats"}) {
    if (given.count(option) && !batch) {
      return Refuse(error, std::string(option) + " needs a batch of matches: --headless --autoplay without --frames");
    }
  }
  // matches is 0 when not given, and that passes like 1; from 2 on there would be more than one
  // match for a single tape.
  if (!o.record.empty() && (!batch || o.matches > 1)) {
    return Refuse(error, "--record keeps one match headless: --headless --autoplay --matches 1, without --frames");
  }
  return true;
}
}  // namespace

const char* UsageText() {
  return "usage: hidehunt [options]\n"
         "  --headless            no window: run the game logic only\n"
         "  --autoplay [STYLE]    the autopilot plays the player's character: play (to win, the\n"
         "                        default), idle (stands where it spawns, presses nothing) or wander\n"
         "                        (walks at random, never attacks)\n"
         "  --matches N           with --headless --autoplay: play N matches, each a fresh game (its own\n"
         "                        data dir, seed and level; match i is a player at level i), print\n"
         "                        one line each and a summary with tables by role, level and quest\n"
         "  --jobs K              share the matches out to K processes (the same output as one)\n"
         "  --stats FILE          write the batch's match records to FILE as CSV\n"
         "  --record FILE         with --headless --autoplay (one match): write the player's controls,\n"
         "                        frame by frame, to FILE as the match runs\n"
         "  --replay FILE         play the recorded match in FILE again (headless) and check its result\n"
         "  --frames N            run N frames, then exit\n"
         "  --seed S              seed of the game's random generator (same seed, same game)\n"
         "  --data-dir DIR        where saves, logs and the local service stand-ins live\n"
         "  --content DIR         where the game's content is (levels, templates, data)\n"
         "  --level N             start at level scene N\n"
         "  --characters N        fill every match to N characters (at most 200): the extra computer\n"
         "                        characters are split between the sides as the level splits its own\n"
         "  --offline             behave as if there were no network\n"
         "  --remote-config URL   fetch the remote tuning values from URL (http or https)\n"
         "  --screenshot FILE     with --frames N: write a PNG of the last frame, then exit (needs a window)\n"
         "  --fullscreen, --windowed\n"
         "  --verbose             keep the engine log on\n"
         "  --help, --version\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value and moves i past it, so the loop does not read it as an
    // option. The reference a still names the option itself, which the messages rely on. It is
    // generic because the targets are both plain and optional strings.
    auto value = [&](auto& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](auto& out) {
      std::string text;
      if (!value(text)) return false;
      // Zero passes here; options that need at least 1 test that themselves. For the unsigned seed
      // the comparison with 0 is never true, but from_chars already refuses a minus sign for
      // unsigned types.
      if (!ParseNumber(text, out) || out < 0) {
        error = a + " needs a whole number, not '" + text + "'";
        return false;
      }
      return true;
    };
    bool ok = true;
    given.insert(a);
    if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") {
      o.autoplay = true;
      // The style may be left out, so the next word is taken only if it does not start with two
      // dashes: "--autoplay idle" uses up both words, while "--autoplay --frames 10" leaves
      // --frames for the next round.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        const std::optional<autopilot::Style> style = autopilot::ParseStyle(args[++i]);
        if (!style) {
          error = "--autoplay plays in the style play, idle or wander, not '" + args[i] + "'";
          ok = false;
        }
        o.style = style.value_or(autopilot::Style::Play);
      }
    }
    else if (a == "--offline") o.offline = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--windowed") o.fullscreen = false;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--matches") ok = number(o.matches);
    else if (a == "--frames") ok = number(o.frames);
    else if (a == "--seed") ok = number(o.seed);
    else if (a == "--data-dir") ok = value(o.dataDir);
    else if (a == "--content") ok = value(o.contentDir);
    else if (a == "--screenshot") ok = value(o.screenshot);
    else if (a == "--remote-config") ok = value(o.remoteConfigUrl);
    else if (a == "--stats") ok = value(o.stats);
    else if (a == "--record") ok = value(o.record);
    else if (a == "--replay") ok = value(o.replay);
    else if (a == "--jobs") {
      ok = number(o.jobs);
      if (ok && (o.jobs < 1 || o.jobs > MAX_JOBS)) {
        error = "--jobs needs a number of processes from 1 to " + std::to_string(MAX_JOBS);
        ok = false;
      }
    }
    else if (a == "--level") {
      // Read into a plain int first, because from_chars cannot fill the optional that o.level is.
      int level = 0;
      ok = number(level);
      if (ok && level < 1) {
        error = "--level needs a level number of 1 or more";
        ok = false;
      }
      o.level = level;
    } else if (a == "--characters") {
      ok = number(o.characters);
      // A typed 0 is refused although 0 is the field's default: leaving the option out is the way
      // to ask for each level's own count. The usage text spells the upper limit out as a number,
      // so it has to be changed together with this constant.
      if (ok && (o.characters < 1 || o.characters > hh::LevelManager::MAX_CHARACTERS)) {
        error = "--characters needs a number from 1 to " + std::to_string(hh::LevelManager::MAX_CHARACTERS);
        ok = false;
      }
    } else {
      error = "unknown option '" + a + "'";
      ok = false;
    }
    // Stops at the first bad word, so the message belongs to that one and no later word overwrites
    // it.
    if (!ok) return std::nullopt;
  }
  if (!CheckCombinations(o, given, error)) return std::nullopt;
  return o;
}

}  // namespace app
