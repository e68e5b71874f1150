// hidehunt_promo_server: the cross-promotion server for local play. Point the game at it with
// "promotionServerUrl" in platform.json in the data dir.
//
//   hidehunt_promo_server [--host 127.0.0.1] [--port 8631]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "promo_server.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string host = "127.0.0.1";
  int port = 8631;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--host" && i + 1 < argc) {
      host = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--host HOST] [--port PORT]\n", argv[0]);
      return 2;
    }
  }
  promo::PromoServer server;
  if (server.Start(host, port) < 0) {
    std::fprintf(stderr, "hidehunt_promo_server: cannot listen on %s:%d\n", host.c_str(), port);
    return 1;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::printf("Serving the cross-promotion list at %s/api/cross_promotion (Ctrl+C stops)\n", server.Url().c_str());
  std::fflush(stdout);
  while (!stopRequested) pause();
  return 0;
}
