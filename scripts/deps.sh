#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing; packages named
# as arguments are needed as well.
set -u
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlite3-dev libsqlitecpp-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  liblhasa-dev lhasa libarchive-tools mdbtools-dev
  libxlsxwriter-dev zlib1g-dev
  clang libclang-rt-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd="sudo"; else
    echo "ERROR: packages are missing (${missing[*]}) and this user cannot install them; run as root." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! $sudo_cmd apt-get update -qq; then
  echo "ERROR: 'apt-get update' failed; check the network and the package sources." >&2
  exit 1
fi
if ! $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "ERROR: installing ${missing[*]} failed; see the apt-get output above." >&2
  exit 1
fi
