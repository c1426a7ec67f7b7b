#!/usr/bin/env bash
# Lays out a program folder: the executable with the download module beside it, the template
# charts, CSV/ and a writable WKData/.
# Usage: layout.sh BUILD_DIR PROGRAM_DIR
set -euo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$1"
DEST="$2"
mkdir -p "$DEST/WKData" "$DEST/CSV"
cp -f "$BUILD/src/app/zebQ3P7" "$DEST/zebQ3P7"
cp -f "$BUILD/src/app/libkaikei-download.so" "$DEST/libkaikei-download.so"
if [ -d "$SRC/resources/KM" ]; then
  mkdir -p "$DEST/KM"
  cp -rf "$SRC/resources/KM/." "$DEST/KM/"
fi
