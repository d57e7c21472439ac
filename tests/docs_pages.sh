#!/bin/sh
# The README is read in one sitting and leads to every page of docs/: at most 300 lines, the
# two set-up commands in its first 40 (the test command the one CI runs), every page it links
# present and every page linked; a link between pages names a page that stands; and every
# walk of the demo has its line on the walks' page.
root="${1:-$(dirname "$0")/..}"
cd "$root" || exit 1
status=0
fail() { echo "$1"; status=1; }

lines=$(wc -l < README.md)
[ "$lines" -le 300 ] || fail "README.md: $lines lines, past 300"
for command in "bash scripts/run.sh" "bash scripts/test.sh"; do
  head -n 40 README.md | grep -qF "$command" || fail "README.md: \"$command\" not in its first 40 lines"
done
grep -qxF "bash scripts/test.sh" .ci/run || fail ".ci/run: does not run the README's test command, bash scripts/test.sh"

for page in docs/*.md; do
  grep -qF "($page)" README.md || fail "README.md: no link to $page"
done
for file in README.md docs/*.md; do
  dir=$(dirname "$file")
  for target in $(grep -oE '\]\([^)#]+\.md(#[^)]*)?\)' "$file" | sed -E 's/^\]\(([^)#]+).*$/\1/'); do
    [ -f "$dir/$target" ] || fail "$file: links $target, which does not stand"
  done
done

for script in apps/doctor-app/tests/*.script; do
  head -n 1 "$script" | grep -q '^# demo: ' || continue
  name=$(basename "$script")
  grep -qF "\`$name\`" docs/walks.md || fail "docs/walks.md: no line for $name"
done
exit $status
