#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test xostr.
# Safe to run again: packages already present are left alone. Run as root it
# calls apt-get itself, otherwise through sudo; without sudo it names the
# packages to install and fails.
set -euo pipefail
# libicu-dev: the character data the table compiler and its tests read;
# libx11-data: the X11 Compose files the compose table is made from;
# doxygen: the API reference; pkg-config: the check of the installed tree;
# libcli11-dev: the options of the xostr command;
# clang and libclang-rt-14-dev: the compiler and libFuzzer runtime of fuzz/;
# wngerman: the German words the collation benchmark sorts.
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev binutils
  libicu-dev libx11-data doxygen pkg-config libcli11-dev clang libclang-rt-14-dev wngerman)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: not root and no sudo; as root, install:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
