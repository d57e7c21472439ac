#!/bin/sh
# The server's script paths are spelt once, in Tool/ApiPaths.h: a text naming a script
# (".php") anywhere else in the application is printed and fails the check. Comments may
# name them.
classes="${1:-$(dirname "$0")/../Classes}"
found=$(grep -rnE '"[^"]*\.php' "$classes" --include='*.h' --include='*.cpp' |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' |
  grep -v '/Tool/ApiPaths\.')
if [ -n "$found" ]; then
  echo "$found"
  exit 1
fi
exit 0
