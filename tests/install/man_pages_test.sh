#!/usr/bin/env bash
# The manual pages against the programs: every option that a command's
# --help lists is in its page, both pages have ENVIRONMENT and EXAMPLES, the
# frameloom-cli examples run as written (on pictures and a clip made here),
# and the Frameloom examples use only options the program has.
# Usage: man_pages_test.sh SOURCE_DIR FRAMELOOM FRAMELOOM_CLI
set -euo pipefail
src=$1 app=$2 cli=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A page as plain text for searching: groff's escaped dashes and font changes
# undone.
plain() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\e/\\/g' "$1"; }
# The long options a --help text lists: its lines that start with an option.
help_options() { grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*' | sort -u; }
# The lines of each .EX/.EE block of the EXAMPLES section, groff undone.
examples() {
  plain "$1" | awk '/^\.SH/ {inside = ($2 == "EXAMPLES")} inside && /^\.EE/ {block = 0}
                    inside && block {print} inside && /^\.EX/ {block = 1}'
}
need_option() {  # PAGE_TEXT OPTION WHAT
  grep -qE -- "(^|[^a-z-])$2([^a-z-]|\$)" <<< "$1" || fail "$3: $2 is not in the manual page"
}

for page in Frameloom frameloom-cli; do
  for section in ENVIRONMENT EXAMPLES; do
    grep -q "^\.SH $section\$" "$src/data/man/$page.1" || fail "$page(1) has no $section section"
  done
done

# ---- frameloom-cli(1) ----------------------------------------------------------
cli_page=$(plain "$src/data/man/frameloom-cli.1")
commands=$("$cli" --help | sed -n '/^commands:/,$p' | grep -oE '^  [a-z]+' | tr -d ' ')
[ "$(wc -w <<< "$commands")" -ge 5 ] || fail "frameloom-cli --help lists too few commands: $commands"
checked=0
for command in $commands; do
  grep -qE "^\.BI? \"?$command " "$src/data/man/frameloom-cli.1" || fail "the command $command is not in frameloom-cli(1)"
  for option in $("$cli" "$command" --help | help_options); do
    need_option "$cli_page" "$option" "frameloom-cli $command"
    checked=$((checked + 1))
  done
done
[ "$checked" -ge 25 ] || fail "only $checked options found in the commands' help"

# The examples, each block as one script, in a folder with the files they name.
cd "$work"
ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=10 -frames:v 12 -pix_fmt yuv420p -y clip.mp4
for name in one.png two.png three.jpg photos/a.jpg photos/b.jpg; do
  mkdir -p "$(dirname "$name")"
  ffmpeg -v error -f lavfi -i "testsrc=size=320x240" -frames:v 1 -y "$name"
done
mkdir bin
ln -s "$cli" bin/frameloom-cli
examples "$src/data/man/frameloom-cli.1" > examples.sh
[ "$(grep -c frameloom-cli examples.sh)" -ge 5 ] || { cat examples.sh; fail "too few frameloom-cli examples"; }
PATH="$work/bin:$PATH" bash -euo pipefail examples.sh > examples.log 2>&1 || { cat examples.sh examples.log; fail "an example of frameloom-cli(1) fails"; }
for made in title.qpa clip.qpa hello.qpa banner.qpa title.gif pictures/large-01.png title.png stills/a.qpm stills/b.qpm; do
  [ -s "$made" ] || { cat examples.log; fail "the examples did not make $made"; }
done

# ---- Frameloom(1) --------------------------------------------------------------
app_page=$(plain "$src/data/man/Frameloom.1")
app_help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$app" --help)
for option in $(help_options <<< "$app_help"); do
  need_option "$app_page" "$option" "Frameloom"
done
for option in $(examples "$src/data/man/Frameloom.1" | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<< "$app_help" || fail "the example option $option is not one of Frameloom --help"
done
echo "man pages test passed"
