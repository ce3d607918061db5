#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test xostr.
# Safe to run again: packages already present are left alone.
set -euo pipefail
# libicu-dev: the character data the table compiler and its tests read;
# libx11-data: the X11 Compose files the compose table is made from;
# wngerman: the German words the collation benchmark sorts.
packages=(g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev binutils
  libicu-dev libx11-data wngerman)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
