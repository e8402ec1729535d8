# Shared steps of scripts/run and scripts/test. Sourced, not run.

QORV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QORV_BUILD=${QORV_BUILD:-$QORV_ROOT/build}

# Debian packages the suite needs to build, test and run. Every package the
# build finds is named here, not left to another package's dependencies or
# recommendations (apt-get installs with --no-install-recommends). By line:
#  1. compiler, make, CMake and pkg-config, which pkgconf ships;
#  2. Qt: the CMake packages the build asks for and the SQL drivers;
#  3. Qt6OpenGL, which Qt6Charts' CMake package needs and qt6-charts-dev only
#     recommends;
#  4. what Qt6Gui's CMake package finds: OpenGL, GLX, XKB, the Vulkan headers;
#  5. Qt's platform plugins: xcb for the desktop, offscreen for the tests;
#  6. the secret store for remembered passwords; password hashing;
#  7. Qt's own translations, so its file, print and font dialogs speak the
#     user's language;
#  8. Chinese text in windows and print;
#  9. a virtual display for screenshots, which xvfb-run needs xauth for;
#     pdftotext for the print tests;
# 10. the server the database tests run against; pg_dump and pg_restore; the client
#     library's headers (a whole result is read from it directly);
# 11. SQLite's headers: the data layer steps the engine's statements itself
#     (the same library the Qt driver loads).
QORV_PACKAGES=(
  build-essential cmake pkgconf
  qt6-base-dev qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql
  libqt6opengl6-dev
  libgl-dev libopengl-dev libglx-dev libxkbcommon-dev libvulkan-dev
  qt6-qpa-plugins
  qtkeychain-qt6-dev libsodium-dev
  qt6-translations-l10n
  fonts-noto-cjk fonts-wqy-microhei
  xvfb xauth poppler-utils
  postgresql postgresql-client libpq-dev
  libsqlite3-dev
)

# The second compiler of CI: Debian's clang (its C++ front end and driver; the standard
# library, linker and headers are those of build-essential above). Packaged by Debian so
# that it comes from the same source, with the same options, as everything else the build
# takes, and installs like them without recommendations (not LLVM's own tools or Python).
QORV_CLANG_PACKAGES=(clang)

# The code format's tool (scripts/format): Debian's clang-format, the same release as clang.
QORV_FORMAT_PACKAGES=(clang-format)

# Runs a command as root: directly when root already, else through sudo, or
# through su (root's password) on a machine without sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "sudo is not installed; su asks for root's password." >&2
    su root -c "$(printf '%q ' "$@")"
  fi
}

# Installs whatever of the packages named (QORV_PACKAGES when none are) is missing; does
# nothing when all are there.
ensure_packages() {
  [ $# -gt 0 ] || set -- "${QORV_PACKAGES[@]}"
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# Configures the build folder once.
# QORV_WARNINGS_AS_ERRORS=ON (CI sets it) makes a compiler warning fail the build.
configure_suite() {
  if [ ! -f "$QORV_BUILD/CMakeCache.txt" ]; then
    cmake -S "$QORV_ROOT" -B "$QORV_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQORV_WARNINGS_AS_ERRORS="${QORV_WARNINGS_AS_ERRORS:-OFF}"
  fi
}

# Configures (once) and builds everything into $QORV_BUILD/bin.
# build_suite [TARGET]: everything, or one target ("suite": the programs without the tests).
build_suite() {
  configure_suite
  cmake --build "$QORV_BUILD" -j "$(nproc)" ${1:+--target "$1"}
}

# The newest PostgreSQL server binaries installed by Debian.
pg_bindir() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# A free TCP port on loopback, from the given one (else 55432) up.
free_port() {
  local p=${1:-55432}
  while (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; do p=$((p + 1)); done
  echo $p
}

# Starts a throwaway PostgreSQL server on loopback in a temporary folder and
# exports QORV_TEST_PG_* (with _LOG, the server's log file) for the tests: all that the
# PostgreSQL run of scripts/test needs, so that a run by hand after it runs the same.
# stop_test_pg removes it again, and its settings with it.
start_test_pg() {
  local bin
  bin=$(pg_bindir)
  [ -n "$bin" ] || { echo "PostgreSQL server binaries not found" >&2; return 1; }
  QORV_PG_DIR=$(mktemp -d /tmp/qorv-pg.XXXXXX)
  local port password
  port=$(free_port)
  password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$password" > "$QORV_PG_DIR/pw"
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres:postgres "$QORV_PG_DIR"
    run=(runuser -u postgres --)
  fi
  "${run[@]}" "$bin/initdb" -D "$QORV_PG_DIR/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 --pwfile="$QORV_PG_DIR/pw" >"$QORV_PG_DIR/initdb.log" 2>&1 \
    || { cat "$QORV_PG_DIR/initdb.log" >&2; return 1; }
  # A port nobody answers on may still be bound (a program that does not listen, or one that
  # took it a moment ago): then the next free one is tried. The lock table holds what the tests
  # restoring account sets at once lock: a restore locks every table and index it makes in one
  # transaction, and the server's default (64 a connection) ran out with fifteen at once.
  # fsync is off for the tests; QORV_TEST_PG_DURABLE=1 leaves it to the server's settings, where
  # the clerks bench may turn it on and off for its durable runs.
  local fsync="-c fsync=off"
  [ "${QORV_TEST_PG_DURABLE:-}" = 1 ] && fsync=""
  local tries=0
  until "${run[@]}" "$bin/pg_ctl" -D "$QORV_PG_DIR/data" -l "$QORV_PG_DIR/server.log" -w \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $QORV_PG_DIR -c max_connections=300 -c max_locks_per_transaction=256 $fsync" start >/dev/null; do
    tries=$((tries + 1))
    if [ $tries -ge 20 ] || ! grep -q 'could not bind\|already in use' "$QORV_PG_DIR/server.log"; then
      cat "$QORV_PG_DIR/server.log" >&2
      return 1
    fi
    port=$(free_port $((port + 1)))
  done
  export QORV_TEST_ENGINE=postgresql
  export QORV_TEST_PG_HOST=127.0.0.1
  export QORV_TEST_PG_PORT=$port
  export QORV_TEST_PG_USER=postgres
  export QORV_TEST_PG_PASSWORD=$password
  # The server's log: tests check that no password reaches it.
  export QORV_TEST_PG_LOG=$QORV_PG_DIR/server.log
  export QORV_PG_BINDIR=$bin
}

stop_test_pg() {
  [ -n "${QORV_PG_DIR:-}" ] || return 0
  local run=()
  [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
  "${run[@]}" "$(pg_bindir)/pg_ctl" -D "$QORV_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$QORV_PG_DIR"
  QORV_PG_DIR=
  # The settings start_test_pg exported go with the server: the shell's next ctest is SQLite's.
  unset QORV_TEST_ENGINE QORV_TEST_PG_HOST QORV_TEST_PG_PORT QORV_TEST_PG_USER QORV_TEST_PG_PASSWORD \
    QORV_TEST_PG_LOG QORV_PG_BINDIR
}
