#!/bin/sh
# One application per home: while a start runs on a home (reading its commands from a pipe
# that stays open), a second start on that home is refused in words with a non-zero status
# before it shows anything; once the first ended, by a quit or killed, a start on the home goes.
# Usage: one-app-per-home.sh PROGRAM FOLDER
program=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder/home"
home=$folder/home
export TZ=Asia/Shanghai DOCTOR_APP_NOW='2025-03-14 09:30' DOCTOR_APP_NETWORK=wifi

fail() {
  echo "FAIL: $*"
  [ -n "${first:-}" ] && kill -9 "$first" 2>/dev/null
  exit 1
}

# Starts the first on the home, its commands from the pipe, and waits for its first screen.
start_first() {
  rm -f "$folder/commands"
  mkfifo "$folder/commands" || fail "no pipe"
  "$program" --home "$home" < "$folder/commands" > "$folder/first.out" 2>&1 &
  first=$!
  exec 3> "$folder/commands"
  until grep -q -e '^---$' "$folder/first.out"; do
    kill -0 "$first" 2>/dev/null || fail "the first start ended: $(cat "$folder/first.out")"
    sleep 0.1
  done
}

# A start on the home that reads no command: its status, its words in $folder/second.out.
start_second() {
  "$program" --home "$home" < /dev/null > "$folder/second.out" 2>&1
}

start_first
start_second
status=$?
[ "$status" -ne 0 ] || fail "a second start on a home in use went on (status 0): $(cat "$folder/second.out")"
grep -q "is in use by another doctor-app; one application runs per home" "$folder/second.out" ||
  fail "the refusal says: $(cat "$folder/second.out")"
! grep -q -e '^---$' "$folder/second.out" || fail "the refused start showed a screen"

echo quit >&3
exec 3>&-
wait "$first" || fail "the first start ended with status $?"
start_second || fail "a start after the first quit: status $?: $(cat "$folder/second.out")"

start_first
kill -9 "$first"
wait "$first"
exec 3>&-
start_second || fail "a start after the first was killed: status $?: $(cat "$folder/second.out")"
echo "one application per home"
