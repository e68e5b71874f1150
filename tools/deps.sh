# Shared by tools/play and tools/test: makes sure the Debian packages a build needs are
# installed. Sourced, not run. As root it installs what is missing with apt-get; otherwise it
# prints the exact command to run and stops.

HH_BUILD_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev \
libglm-dev libbullet-dev librecast-dev libembree-dev nlohmann-json3-dev libsqlite3-dev sqlite3 \
libcurl4-openssl-dev libcpp-httplib-dev libtweeny-dev libstb-dev fonts-dejavu-core libgtest-dev \
libgmock-dev libbenchmark-dev"
HH_TEST_PACKAGES="xvfb xauth libgl1-mesa-dri libegl-mesa0 desktop-file-utils appstream"

hh_missing_packages() {
  local missing="" pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
  done
  echo "$missing"
}

hh_ensure_packages() {
  local missing
  missing=$(hh_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing Debian packages:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing || {
      echo "apt-get could not install:$missing" >&2
      return 1
    }
  else
    echo "These Debian packages are needed. Install them with:" >&2
    echo "  sudo apt-get install --no-install-recommends$missing" >&2
    exit 1
  fi
}

hh_jobs() { nproc 2>/dev/null || echo 2; }
