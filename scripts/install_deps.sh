#!/usr/bin/env bash
# Installs the Debian packages the build, the examples and the tests need,
# when missing:
#   cmake ninja-build g++ gfortran    the build, and gfortran as the format oracle
#   libgtest-dev libgmock-dev         the tests
#   libbenchmark-dev liblapack-dev    the benchmarks
#   python3                           the examples' mesh scripts
#   g++-multilib                      the 32-bit builds, where the architecture has it
#   qemu-user                         runs the 32-bit programs where the kernel cannot
set -euo pipefail

# Each query's whole answer is taken before it is looked at: "grep -q" in a
# pipeline stops reading at its match, the query then dies of the closed
# pipe, and under pipefail the pipeline fails although the text matched.
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  [[ $status == *"install ok installed"* ]]
}
available() {
  local policy candidate='Candidate: [^(]'
  policy=$(apt-cache policy "$1" 2>/dev/null) || return 1
  [[ $policy =~ $candidate ]]
}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
updated=0
apt_install() {
  [ $# -gt 0 ] || return 0
  if [ $updated -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$@"
}

missing=()
for package in cmake ninja-build g++ gfortran libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev python3; do
  installed "$package" || missing+=("$package")
done
apt_install "${missing[@]}"

# The 32-bit builds, where the architecture offers them (scripts/programs.sh):
# a compiler that builds and links a 32-bit program, and a way to run one.
source "$(dirname "$0")/programs.sh"
offer=$(m32_offer "$(machine_architecture)")
[ -n "$offer" ] || exit 0
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
builds_m32() { echo 'int main() { return 0; }' | g++ $M32_FLAGS -x c++ - -o "$probe_dir/probe" 2>/dev/null; }

if [ "$offer" = g++-multilib ] && ! builds_m32 && ! installed g++-multilib; then
  if [ $updated -eq 0 ]; then $SUDO apt-get update -qq; updated=1; fi
  if available g++-multilib; then
    apt_install g++-multilib
  else
    echo "install_deps: g++-multilib is not offered by apt here; the 32-bit programs cannot be built" >&2
  fi
fi
if builds_m32 && ! "$probe_dir/probe" 2>/dev/null && ! command -v qemu-i386 >/dev/null; then
  if [ $updated -eq 0 ]; then $SUDO apt-get update -qq; updated=1; fi
  if available qemu-user; then
    apt_install qemu-user
  else
    echo "install_deps: this kernel cannot run 32-bit programs and qemu-user is not offered by apt here" >&2
  fi
fi
exit 0
