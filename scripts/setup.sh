# Sourced by scripts/test, scripts/demo and scripts/bench: makes sure the Debian packages
# the project builds with are present and configures/builds a tree.

VEK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages: the toolchain, the test and benchmark frameworks, the reference
# implementations the tests and benchmarks compare against, Qt 6 for the visual parts and the
# font the platform layer draws its default font with.
VEK_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libshp-dev
  libgeographiclib-dev libproj-dev proj-data libsqlite3-dev
  qt6-base-dev fonts-dejavu-core
  xplanet-images python-cartopy-data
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
