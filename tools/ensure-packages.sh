# Installs the Debian packages the project builds, tests and runs with, when
# any is missing. Sourced by run-tests and run-demo; bench/quick/run
# installs VELMOR_BENCH_PACKAGES with it, run-tests as root
# VELMOR_DEBIAN_PACKAGES too.

VELMOR_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-tools-dev
  qt6-declarative-dev        # the QML module and the QML dashboard
  qt6-declarative-dev-tools  # qmllint, which checks the QML files against the installed module
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fontconfig
  fonts-wine                 # Tahoma to its metrics, which the application registers
  locales                    # the UTF-8 character map localedef needs for a test's own locale
  xvfb xauth
  libglx-mesa0 libgl1-mesa-dri  # OpenGL on Xvfb for the QML gauge's OpenGL test
  clang libclang-rt-dev
  doxygen                    # the API reference (the docs target) and its warning test
  # The Python module velmor: SIP bindings against the system's PyQt6, its
  # pytest suite (QML from Python, pyuic6 forms) and its wheel in a venv.
  python3-dev python3-pyqt6 pyqt6-dev sip-tools python3-pyqtbuild python3-pyqt6.qtquick
  pyqt6-dev-tools python3-pytest python3-pip python3-venv python3-setuptools python3-wheel
)

# What the Debian packages' build, lintian check and chroot test need
# (tools/test-debian-packages, which the full run-tests runs as root).
VELMOR_DEBIAN_PACKAGES=(debhelper dpkg-dev lintian debootstrap)

# What bench/quick/run needs beyond the build: a display server, and Mesa's
# OpenGL driver (llvmpipe where there is no GPU) for Qt Quick to draw with.
VELMOR_BENCH_PACKAGES=(xvfb libglx-mesa0 libgl1-mesa-dri)

# ensure_packages [PACKAGE...]: the packages named, by default VELMOR_PACKAGES.
ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${VELMOR_PACKAGES[@]}")
  local missing=()
  local package
  for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
