#!/usr/bin/env bash
# The desktop entry points at the installed program and its icon, is valid where the validator is
# installed, and a reinstall replaces only the program's own entry.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix" "$work/data/applications"
echo "the user's own" >"$work/data/applications/other.desktop"
export XDG_DATA_HOME="$work/data"
"$script" "$work/prefix"
"$script" "$work/prefix" # a reinstall
entry="$work/data/applications/zanvoro.desktop"
grep -qx "Exec=\"$work/prefix/zanvoro\"" "$entry"
grep -qx "Icon=$work/prefix/zanvoro.png" "$entry"
grep -qx "Name=Zanvoro名片管理系统 V2.0" "$entry"
[ "$(cat "$work/data/applications/other.desktop")" = "the user's own" ]
[ "$(ls -A "$work/data/applications" | grep -v '^mimeinfo.cache$' | sort | tr '\n' ' ')" = "other.desktop zanvoro.desktop " ]
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
echo "desktop entry ok"
