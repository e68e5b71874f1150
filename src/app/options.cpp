#include "app/options.h"

#include <charconv>

#include "game/level_manager.h"

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

const char* UsageText() {
  return "usage: hidehunt [options]\n"
         "  --headless            no window: run the game logic only\n"
         "  --autoplay            the autopilot plays the player's character\n"
         "  --matches N           with --headless: play N matches, print one line each and a summary\n"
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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
      if (!ParseNumber(text, out) || out < 0) {
        error = a + " needs a whole number, not '" + text + "'";
        return false;
      }
      return true;
    };
    bool ok = true;
    if (a == "--headless") o.headless = true;
    else if (a == "--autoplay") o.autoplay = true;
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
    else if (a == "--level") {
      int level = 0;
      ok = number(level);
      if (ok && level < 1) {
        error = "--level needs a level number of 1 or more";
        ok = false;
      }
      o.level = level;
    } else if (a == "--characters") {
      ok = number(o.characters);
      if (ok && (o.characters < 1 || o.characters > hh::LevelManager::MAX_CHARACTERS)) {
        error = "--characters needs a number from 1 to " + std::to_string(hh::LevelManager::MAX_CHARACTERS);
        ok = false;
      }
    } else {
      error = "unknown option '" + a + "'";
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
