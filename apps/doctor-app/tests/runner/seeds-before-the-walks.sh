#!/bin/sh
# The demo's seeds tell of what happened before the moment the walks start from (DOCTOR_APP_NOW of
# RunConsole.cmake): no reply, list or page under Resources/demo/ holds a day, or a day and time,
# after it, so no walk shows an article, comment, post, job or collection from its future.
# Usage: seeds-before-the-walks.sh SOURCE_DIR
root=${1:-$(dirname "$0")/../../../..}
cd "$root" || exit 1
now=$(sed -n 's/^set(ENV{DOCTOR_APP_NOW} "\([^"]*\)")$/\1/p' apps/doctor-app/tests/RunConsole.cmake)
[ -n "$now" ] || { echo "apps/doctor-app/tests/RunConsole.cmake: no DOCTOR_APP_NOW"; exit 1; }
later=$(find Resources/demo -type f \( -name '*.json' -o -name '*.html' \) -exec grep -HoE \
  '[12][0-9]{3}-[01][0-9]-[0-3][0-9]( [0-2][0-9]:[0-5][0-9])?' {} + | awk -F: -v now="$now" '
  { moment = substr($0, length($1) + 2) } moment > now { print $1 ": " moment }')
[ -z "$later" ] || { echo "seeds dated after the walks' $now:"; echo "$later"; exit 1; }
