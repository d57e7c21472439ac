#!/bin/sh
# The README is read in one sitting and leads to every page of docs/: at most 300 lines, the
# two set-up commands in its first 40 (the test command the one CI runs), every page it links
# present and every page linked; a link between pages names a page that stands; and every
# walk of the demo has its line on the walks' page. What the pages state that the program can be
# asked cheaply is checked against it: each brief note a page quotes stands so in a walk's
# transcript, and the demo's limits on a request are those its server keeps.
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
# A brief note quoted as a walk prints it (`HINT "TEXT" image=NAME`) is printed so by a walk.
printed="${TMPDIR:-/tmp}/docs-printed.$$"
quoted="${TMPDIR:-/tmp}/docs-quoted.$$"
grep -h '^HINT ' apps/doctor-app/tests/*.out | sort -u > "$printed"
grep -ohE '`HINT "[^`]*`' README.md docs/*.md | sed -e 's/^`//' -e 's/`$//' | grep -vxF 'HINT "TEXT"' | sort -u > "$quoted"
while IFS= read -r hint; do
  grep -qxF "$hint" "$printed" || fail "docs: no walk prints $hint"
done < "$quoted"
rm -f "$printed" "$quoted"

# The demo's longest request line and form body, as its server keeps them, in the pages' words.
bytes() {
  expression=$(sed -n "s/.*$2 = \([0-9 *]*\);.*/\1/p" "$1")
  [ -z "$expression" ] || echo $(( $expression ))
}
spoken() {
  if [ $(($1 % 1048576)) -eq 0 ]; then echo "$(($1 / 1048576)) MiB"; else echo "$(($1 / 1024)) KiB"; fi
}
line=$(bytes Platform/net/LoopbackServer.h kLongestRequestLine)
form=$(bytes Platform/net/DemoServer.h kLongestForm)
if [ -z "$line" ] || [ -z "$form" ]; then
  fail "Platform/net: no kLongestRequestLine in LoopbackServer.h or no kLongestForm in DemoServer.h"
else
  line=$(spoken "$line")
  form=$(spoken "$form")
  grep -qF "request line over $line, with 414" docs/demo.md || fail "docs/demo.md: the longest request line is not $line"
  grep -qF "form body over $form, with 413" docs/demo.md || fail "docs/demo.md: the longest form body is not $form"
  tr '\n' ' ' < Resources/demo/README.md | grep -qF "request line (with its query) of up to $line is taken" ||
    fail "Resources/demo/README.md: the longest request line is not $line"
  tr '\n' ' ' < Resources/demo/README.md | grep -qF "form body of up to $form is taken" ||
    fail "Resources/demo/README.md: the longest form body is not $form"
fi
exit $status
