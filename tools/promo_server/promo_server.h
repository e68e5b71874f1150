#pragma once
// A small cross-promotion server for local play and tests: it answers the game's list request
// (GET /api/cross_promotion?PackageName=...&Platform=0) with a list of made-up apps of ours, and
// serves a picture for each (GET /creatives/<package>-v<version>.png), drawn when asked: a
// gradient in the app's colour with a band whose position depends on the version, so a new
// version is a different picture. Runs on its own thread until stopped.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace promo {

struct PromotedApp {
  std::string packageName;
  std::string name;
  std::string description;
  int id = 0;
  int version = 1;
  int type = 0;  // 0 picture, 1 animated picture, 2 video (its icon is its poster)
  unsigned color = 0x3080F0;
};

std::vector<PromotedApp> DefaultApps();

// A PNG of `width` x `height`: `color` fading to dark, with a light band at a place set by
// `version`.
std::string DrawCreative(unsigned color, int version, int width = 256, int height = 144);

class PromoServer {
 public:
  explicit PromoServer(std::vector<PromotedApp> apps = DefaultApps());
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;

  // Listens on `host`:`port` (0: a free port) and serves on a thread of its own. The port, or
  // -1 when it cannot listen.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  void Stop();
  std::string Url() const;

  // A new creative for the app (tests: "the creative's version rises").
  void SetVersion(const std::string& packageName, int version);
  // How many requests a path has had.
  int Requests(const std::string& path) const;

 private:
  std::string ListJson(const std::string& base) const;
  void Count(const std::string& path);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::string host_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::vector<PromotedApp> apps_;
  std::map<std::string, int> requests_;
};

}  // namespace promo
