#!/usr/bin/env bash
# The package check against this very build: build.sh's list passes, and the list as it was before the
# Qt OpenGL development files were added (the fault a fresh machine showed) is refused by name.
set -uo pipefail
check=$1 build_dir=$2 build_sh=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$check" "$build_dir" > "$work/real.out" 2>&1 || { cat "$work/real.out"; fail "build.sh's own list was refused"; }

# Bad use is told apart from a missing package.
"$check" "$work/nowhere" > /dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "a folder without a cache gave exit status $rc, not 2"

# A build without the windows (the sanitize build) uses no Qt at all: the old list is right for it.
if ! grep -q '^Qt6OpenGL_DIR:PATH=/' "$build_dir/CMakeCache.txt"; then
    echo "check_packages: passes build.sh's list (this build uses no Qt OpenGL)"
    exit 0
fi

sed -n '/^PACKAGES=(/,/)/p' "$build_sh" | sed 's/#.*//; s/^PACKAGES=(//; s/)//' | tr ' ' '\n' \
    | grep -v '^$' | grep -vx 'libqt6opengl6-dev' > "$work/old.list"
grep -qx 'qt6-charts-dev' "$work/old.list" || fail "could not read build.sh's list"
TALLYRA_PACKAGES_FILE="$work/old.list" "$check" "$build_dir" > "$work/old.out" 2>&1
rc=$?
[ $rc -eq 1 ] || { cat "$work/old.out"; fail "the old list gave exit status $rc, not 1"; }
grep -q '^MISSING: package libqt6opengl6-dev (for .*Qt6OpenGLConfig.cmake)' "$work/old.out" \
    || { cat "$work/old.out"; fail "the refusal does not name libqt6opengl6-dev"; }

echo "check_packages: passes build.sh's list, refuses the old one"
