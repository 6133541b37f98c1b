#!/bin/bash
# Sets up a Debian 12 machine for the program, builds it, and then either
# starts it (tools/setup.sh run) or runs the tests (tools/setup.sh test).
# Run as root. Safe to run again: it installs only what is missing.
set -euo pipefail

MODE=${1:-run}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6sql6-ibase
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  libfreexl-dev libcurl4-openssl-dev
  python3-pyftpdlib xvfb xauth x11-utils xdotool openbox fonts-dejavu-core valgrind
  poppler-utils qt6-translations-l10n unrtf
  # the faces printouts are set in (Arial's, Times New Roman's and Courier
  # New's metrics); the program refuses to print without them
  fonts-liberation2
  # the fonts a desktop's printing stack brings (ghostscript's URW fonts,
  # the Droid fallback), which put other faces in Arial's place: the tests
  # run with them, as printouts are made on a desktop
  fonts-urw-base35 fonts-droid-fallback
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The upgrade declares functions of Firebird's ib_udf library; the engine
# refuses them unless external functions are allowed.
CONF=/etc/firebird/3.0/firebird.conf
if [ -f "$CONF" ] && ! grep -Eq '^[[:space:]]*UdfAccess[[:space:]]*=[[:space:]]*Restrict[[:space:]]+UDF' "$CONF"; then
  sed -i -E '/^[[:space:]]*UdfAccess[[:space:]]*=/d' "$CONF"
  echo "UdfAccess = Restrict UDF" >> "$CONF"
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)"

case "$MODE" in
  test)
    cd "$BUILD"
    export QT_QPA_PLATFORM=offscreen
    # Timing tests (label perf) depend on the load of the machine: run them
    # by hand with `ctest -L perf`.
    ctest --output-on-failure -j "$(nproc)" -LE perf
    ;;
  run)
    BIN="$BUILD/bin"
    if [ ! -f "$BIN/settings.ini" ]; then
      DB="$BIN/radezid.fdb"
      [ -f "$DB" ] || "$ROOT/db/createdb.sh" "$DB"
      printf '[Database]\r\nDBPath=%s\r\n[LocalSettings]\r\nPrinterName=0\r\n' "$DB" > "$BIN/settings.ini"
      echo "Created $BIN/settings.ini for $DB"
    fi
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display: starting the program on a virtual screen (xvfb-run)."
      exec xvfb-run -a "$BIN/radezid"
    fi
    exec "$BIN/radezid"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
