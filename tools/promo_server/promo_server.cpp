/*
 * Serves a JSON list of promoted apps and draws their PNG pictures on demand, over HTTP on a
 * background thread. The constructor registers the two routes, Start binds the port and launches
 * the thread, and Stop ends it. Each list entry carries picture URLs with the app's version in the
 * file name, and the second route takes those URLs apart again to draw the picture. Handlers run
 * on the server's threads, so the app list and the request counts share one mutex with the calls
 * made from outside.
 */
#include "promo_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace promo {

namespace {

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

std::vector<PromotedApp> DefaultApps() {
  // Values follow the member order of PromotedApp, so reordering that struct changes their
  // meaning: the three small numbers are id, version and type.
  return {
      {"com.hideandhunt.tinyracers", "Tiny Racers", "Race toy cars across the kitchen table.", 1, 1, 0, 0xE04A3C},
      {"com.hideandhunt.blockdrop", "Block Drop", "Stack the blocks, clear the lines.", 2, 1, 0, 0x3CA0E0},
      {"com.hideandhunt.skyfarm", "Sky Farm", "Grow a farm on floating islands.", 3, 1, 0, 0x58C048},
      {"com.hideandhunt.deepdive", "Deep Dive", "Dive for treasure, mind the sharks.", 4, 1, 2, 0x2848A8},
      {"com.hideandhunt.pixelchef", "Pixel Chef", "Cook for a crowd of hungry monsters.", 5, 1, 0, 0xF0B030},
  };
}

std::string DrawCreative(unsigned color, int version, int width, int height) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
  // At width 256 the band starts at version * 37 modulo 240, so it never runs past the right edge:
  // version 1 gives 37, version 7 gives 259 % 240 = 19. The max keeps the divisor above zero for
  // widths of 16 or less.
  const int band = (version * 37) % std::max(1, width - 16);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float shade = 1.0f - 0.6f * float(y) / float(height);
      const bool inBand = x >= band && x < band + 16;
      uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
      for (int c = 0; c < 3; ++c) {
        // Shifts of 16, 8 and 0 pick red, green and blue. Red 0xE0 (224) halfway down has shade
        // 0.7 and is stored as 156.
        const float channel = float((color >> (16 - 8 * c)) & 0xFF) * shade;
        p[c] = inBand ? 240 : static_cast<uint8_t>(channel);
      }
    }
  }
  std::string png;
  stbi_write_png_to_func(AppendBytes, &png, width, height, 3, pixels.data(), width * 3);
  return png;
}

PromoServer::PromoServer(std::vector<PromotedApp> apps) : server_(std::make_unique<httplib::Server>()), apps_(std::move(apps)) {
  // One request a connection: a stop then never waits out an idle client's keep-alive.
  server_->set_keep_alive_max_count(1);
  server_->Get("/api/cross_promotion", [this](const httplib::Request& request, httplib::Response& response) {
    // Counted before the parameter check, so requests refused with 400 are included.
    Count(request.path);
    if (!request.has_param("PackageName") || !request.has_param("Platform")) {
      response.status = 400;
      response.set_content("PackageName and Platform are needed", "text/plain");
      return;
    }
    response.set_content(ListJson(Url()), "application/json");
  });
  server_->Get(R"(/(creatives|icons)/([A-Za-z0-9._-]+)-v(\d+)\.png)",
               [this](const httplib::Request& request, httplib::Response& response) {
                 Count(request.path);
                 const std::string package = request.matches[2];
                 // Six digits at most keep stoi within int range: "1234567" is read as 123456.
                 const int version = std::stoi(std::string(request.matches[3]).substr(0, 6));
                 // Taken only after Count has released the same non-recursive mutex, and held
                 // while drawing so that the found app stays valid.
                 std::lock_guard lock(mutex_);
                 const auto app = std::find_if(apps_.begin(), apps_.end(),
                                               [&](const PromotedApp& a) { return a.packageName == package; });
                 if (app == apps_.end()) {
                   response.status = 404;
                   return;
                 }
                 // The version comes from the URL, not from the app, so an older URL still gives
                 // its older picture.
                 response.set_content(DrawCreative(app->color, version), "image/png");
               });
}

// Defined here because deleting the server needs the complete httplib::Server type, which the
// header only declares.
PromoServer::~PromoServer() { Stop(); }

int PromoServer::Start(const std::string& host, int port) {
  host_ = host;
  // Both branches end in the bound port or -1. It is stored before the thread starts, so handlers
  // calling Url see the real port even when 0 was asked for.
  port_ = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (port_ < 0) return -1;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the server runs would be missed and leave the thread listening for ever.
  for (int waited = 0; !server_->is_running() && waited < 5000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port_;
}

void PromoServer::Stop() {
  // Makes a repeated Stop, or one without a successful Start, do nothing.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string PromoServer::Url() const { return "http://" + host_ + ":" + std::to_string(port_); }

void PromoServer::SetVersion(const std::string& packageName, int version) {
  std::lock_guard lock(mutex_);
  for (PromotedApp& app : apps_) {
    if (app.packageName == packageName) app.version = version;
  }
}

int PromoServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void PromoServer::Count(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++requests_[path];
}

std::string PromoServer::ListJson(const std::string& base) const {
  std::lock_guard lock(mutex_);
  nlohmann::json apps = nlohmann::json::array();
  for (const PromotedApp& app : apps_) {
    // Must keep the form the picture route's pattern accepts, for example
    // com.hideandhunt.blockdrop-v2.png.
    const std::string version = "-v" + std::to_string(app.version) + ".png";
    apps.push_back({{"Version", app.version},
                    {"Id", app.id},
                    {"PackageName", app.packageName},
                    {"Name", app.name},
                    {"Description", app.description},
                    {"Icon", base + "/icons/" + app.packageName + version},
                    {"Bonus", ""},
                    {"Platform", 0},
                    {"Url", "https://store.example.org/app?id=" + app.packageName},
                    {"Creative", base + "/creatives/" + app.packageName + version},
                    {"Type", app.type}});
  }
  return nlohmann::json{{"PackageName", "com.hideandhunt.game"},
                        {"Name", "Hide & Hunt"},
                        {"Description", "More games from the makers of Hide & Hunt"},
                        {"Icon", ""},
                        {"Bonus", ""},
                        {"Platform", 0},
                        {"Url", ""},
                        {"App", apps}}
      .dump(2);
}

}  // namespace promo
