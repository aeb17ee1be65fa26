# Sourced by scripts/test, scripts/demo and scripts/bench: makes sure the Debian packages
# the project builds with are present and configures/builds a tree.

VEK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages: the toolchain, the test and benchmark frameworks, the reference
# implementations the tests and benchmarks compare against, Qt 6 for the visual parts and the
# font the platform layer draws its default font with; Qt's Designer interfaces for the
# Designer plugin, and what the package and consumer tests use (dpkg-dev, file, pkgconf); the
# demo's data; the X server, input driver and screenshot tools of the viewer's test on a display.
VEK_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libshp-dev
  libgeographiclib-dev libproj-dev proj-data libsqlite3-dev
  gdal-bin
  qt6-base-dev fonts-dejavu-core
  qt6-tools-dev dpkg-dev file pkgconf
  xplanet-images python-cartopy-data
  xvfb xdotool imagemagick
)

# vek_ensure_packages: installs what is missing (as root) or prints the command and fails.
vek_ensure_packages() {
  local missing=() p
  for p in "${VEK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# vek_build <dir> [cmake options...]: configures (once) and builds a tree.
vek_build() {
  local dir="$1"; shift
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$VEK_ROOT" -B "$dir" "${gen[@]}" "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# vek_fuzz <seconds> [runs]: builds the libFuzzer targets in build-fuzz/ and runs each over its seed
# corpus (fuzz/corpus/<name>/, read only: what a run finds goes to a temporary folder) for at most
# <seconds> seconds and, when given, <runs> inputs. Prints each target's last lines, then a
# summary of inputs per second. An input that crashes is kept as build-fuzz/artifacts/<name>-*.
vek_fuzz() {
  local seconds="$1" runs="${2:-}"
  vek_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVEK_BUILD_FUZZ=ON -DVEK_QT_FREE_ONLY=ON -DVEK_BUILD_BENCH=OFF -DVEK_WERROR=ON
  mkdir -p build-fuzz/artifacts
  local summary=() fuzzer name corpus work log rate
  for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    corpus="fuzz/corpus/${name#fuzz_}"
    echo "-- $name"
    work="$(mktemp -d)"
    log="$work.log"
    local args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048
                -artifact_prefix="build-fuzz/artifacts/${name#fuzz_}-" "$work")
    [ -n "$runs" ] && args=(-runs="$runs" "${args[@]}")
    [ -d "$corpus" ] && args+=("$corpus")
    if ! "$fuzzer" "${args[@]}" >"$log" 2>&1; then
      tail -n 40 "$log"
      rm -rf "$work" "$log"
      return 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE|^Done ' "$log" || tail -n 3 "$log"
    rate="$(grep -o 'exec/s: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
    # libFuzzer reports 0 inputs/s for a run that ended within its first second.
    if grep -qE '^Done [0-9]+ runs in 0 second' "$log"; then
      rate=">$(grep -oE '^Done [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)"
    fi
    summary+=("$(printf '%-24s %8s inputs/s' "$name" "${rate:-?}")")
    rm -rf "$work" "$log"
  done
  printf '%s\n' "${summary[@]}"
}
