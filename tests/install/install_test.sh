#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a user would:
# the layout and its desktop files pass their validators, the installed
# frameloom-cli packs and reads a panel file, the installed Frameloom answers
# --help and --version without a display, starts offscreen from a read-only
# prefix through its lower-case name and makes the user's settings file from
# the installed default, and,
# on a virtual X server, is moved and closed through its quit question, after
# which the settings are in the user's config folder and the prefix is as it
# was installed.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
set -euo pipefail
build=$1 src=$2 version=$3 id=$4

work=$(mktemp -d)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

# ---- layout ------------------------------------------------------------------
expected=(
  bin/Frameloom bin/frameloom-cli
  share/frameloom/Frameloom.INI share/frameloom/Frameloom.ja.MSG share/frameloom/Frameloom.en.MSG
  share/help/ja/frameloom/index.html share/help/en/frameloom/index.html
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml" "share/thumbnailers/$id.thumbnailer"
  share/man/man1/Frameloom.1.gz share/man/man1/frameloom-cli.1.gz
  share/bash-completion/completions/frameloom-cli share/bash-completion/completions/Frameloom
  share/zsh/vendor-completions/_frameloom-cli share/zsh/vendor-completions/_Frameloom
)
for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] && [ ! -L "$prefix/$f" ] || fail "not installed: $f"; done
# Links, relative so that they hold under any prefix: the lower-case command
# and its manual page, the manuals in the data folder (where the help window
# reads them) and in the package's documentation folder.
links=(
  "bin/frameloom bin/Frameloom"
  "share/man/man1/frameloom.1.gz share/man/man1/Frameloom.1.gz"
  "share/bash-completion/completions/frameloom share/bash-completion/completions/Frameloom"
)
for lang in ja en; do
  links+=("share/frameloom/manual/$lang share/help/$lang/frameloom"
          "share/doc/frameloom/manual/$lang share/help/$lang/frameloom")
done
for pair in "${links[@]}"; do
  read -r link target <<< "$pair"
  [ -L "$prefix/$link" ] || fail "not a link: $link"
  [[ "$(readlink "$prefix/$link")" != /* ]] || fail "an absolute link: $link"
  [ "$(realpath "$prefix/$link")" = "$(realpath "$prefix/$target")" ] || fail "$link does not lead to $target"
done
# The movie decoder is a module loaded when a clip is opened.
module=$(find "$prefix" -path "*/lib*/frameloom/frameloom-movie.so" | head -1)
[ -n "$module" ] || fail "the movie module is not installed"
for size in 16 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" \
    || fail "icon $size is not a $size x $size PNG"
done
[ -x "$prefix/bin/Frameloom" ] && [ -x "$prefix/bin/frameloom-cli" ] || fail "programs not executable"
# Nothing of the old layout (data beside the programs).
[ -z "$(ls "$prefix/bin" | grep -v -x -e Frameloom -e frameloom -e frameloom-cli)" ] || fail "extra files in bin: $(ls "$prefix/bin")"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" \
  || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
grep -q "version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not $version"
xmllint --noout "$prefix/share/mime/packages/$id.xml" || fail "xmllint"
for page in Frameloom frameloom-cli; do
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -q "^\.TH" || fail "man page $page"
  zcat "$prefix/share/man/man1/$page.1.gz" | grep -qE "@[A-Z_]+@" && fail "man page $page has an unfilled @NAME@"
done
grep -q '^DirPanelIn=$' "$prefix/share/frameloom/Frameloom.INI" || fail "the installed default settings name a folder in DirPanelIn"
grep -q '^Exec=frameloom-cli thumbnail %i %o %s$' "$prefix/share/thumbnailers/$id.thumbnailer" || fail "thumbnailer entry"

# ---- the installed frameloom-cli -------------------------------------------------
cli=$prefix/bin/frameloom-cli
"$cli" --version | grep -qx "frameloom-cli $version" || fail "frameloom-cli --version"
"$cli" pack "$work/icon.qpa" "$prefix/share/icons/hicolor/256x256/apps/$id.png" "$prefix/share/icons/hicolor/64x64/apps/$id.png" \
  || fail "frameloom-cli pack"
"$cli" info "$work/icon.qpa" > "$work/info.txt" || fail "frameloom-cli info"
grep -q "^kind: pa" "$work/info.txt" && grep -q "^count: 2" "$work/info.txt" || { cat "$work/info.txt"; fail "info of the packed file"; }
# A clip goes through the installed movie module.
ffmpeg -v error -f lavfi -i testsrc=size=320x240:rate=10 -frames:v 12 -c:v mjpeg -y "$work/clip.avi" || fail "ffmpeg"
"$cli" make -o "$work/clip.qpa" "$work/clip.avi" --frames 4 > "$work/make.log" 2>&1 || { cat "$work/make.log"; fail "frameloom-cli make from a clip"; }
"$cli" info "$work/clip.qpa" | grep -q "^count: 4" || fail "the clip's animation has not 4 frames"

# The thumbnailer entry as a file manager runs it: %i, %o and %s filled in.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/$id.thumbnailer")
thumbnail() {  # IN OUT SIZE
  local line=${exec_line//%i/$1}
  line=${line//%o/$2}
  line=${line//%s/$3}
  # shellcheck disable=SC2086  # the entry's words, as the desktop splits them
  PATH="$prefix/bin:$PATH" $line
}
# A large animation (256 x 64) fitted into 128 pixels.
thumbnail "$work/icon.qpa" "$work/thumb.png" 128 || fail "the thumbnailer on a panel file"
file "$work/thumb.png" | grep -q "PNG image data, 128 x 32," || fail "thumbnail: $(file "$work/thumb.png")"
head -c 700 "$work/icon.qpa" > "$work/cut.qpa"
if thumbnail "$work/cut.qpa" "$work/cut.png" 128 2> /dev/null; then fail "a thumbnail of a damaged file"; fi
[ ! -e "$work/cut.png" ] || fail "a damaged file left a thumbnail"

# ---- the installed Frameloom -----------------------------------------------------
app=$prefix/bin/Frameloom
home=$work/home
mkdir -p "$home"
run_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u LANGUAGE -u LC_ALL -u LC_MESSAGES
         HOME="$home" XDG_CONFIG_HOME="$home/config" LANG=C.UTF-8)
# --help and --version need no display at all.
"${run_env[@]}" QT_QPA_PLATFORM= "$app" --version | grep -qx "Frameloom $version" || fail "Frameloom --version"
"${run_env[@]}" QT_QPA_PLATFORM= "$app" --help > "$work/help.txt" || fail "Frameloom --help"
grep -q -- "--lang" "$work/help.txt" && grep -q "FILE" "$work/help.txt" || fail "Frameloom --help text"
status=0
"${run_env[@]}" QT_QPA_PLATFORM=offscreen "$app" --lang xx 2> "$work/lang.txt" || status=$?
[ "$status" -eq 2 ] && grep -q "en, ja" "$work/lang.txt" || { cat "$work/lang.txt"; fail "--lang xx: exit $status"; }

# The installed tree is read-only from here on.
(cd "$prefix" && find . -type f -exec sha256sum {} + | sort) > "$work/prefix.sums"
chmod -R a-w "$prefix"

# Offscreen, by the lower-case command: the first start makes the user's
# settings (named after the program, not the link) from the installed default.
settings=$home/config/frameloom/Frameloom.INI
"${run_env[@]}" QT_QPA_PLATFORM= "$prefix/bin/frameloom" --version | grep -qx "Frameloom $version" || fail "frameloom --version"
"${run_env[@]}" QT_QPA_PLATFORM=offscreen timeout -s TERM 5 "$prefix/bin/frameloom" > "$work/offscreen.log" 2>&1 || true
[ -f "$settings" ] || { cat "$work/offscreen.log"; fail "no settings file in the config folder after the first start"; }
cmp -s "$settings" "$prefix/share/frameloom/Frameloom.INI" || fail "the first settings file is not the installed default"

# On a virtual X server: move the window by its band, close it with the title
# close button and answer the quit question with Return.
cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
app=$1 out=$2
"$app" > "$out/app.log" 2>&1 & pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Frameloom$' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 300)) $((Y + 12)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((X + 300 + step * 10)) $((Y + 12 + step * 6)); sleep 0.1; done
xdotool mouseup 1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "$X $Y" > "$out/moved"
xdotool mousemove $((X + 779)) $((Y + 15)) click 1
timeout 30 xdotool search --sync --onlyvisible --name '^Exit$' > /dev/null
sleep 1
xdotool key Return
for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running after the quit question" >&2; exit 1; fi
wait $pid
SESSION
"${run_env[@]}" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$app" "$work" \
  || { cat "$work/app.log" 2>/dev/null; fail "the scripted session"; }
read -r moved_x moved_y < "$work/moved"
grep -q "^Left=$moved_x" "$settings" && grep -q "^Top=$moved_y" "$settings" \
  || { cat "$settings"; fail "the moved position ($moved_x, $moved_y) is not in the user's settings"; }
[ "$moved_x" != 100 ] || fail "the window did not move"
grep -q "^AnimeURL=" "$settings" || fail "the seeded keys are gone from the user's settings"
# The dialogs started in the user's own folders (the home, without a
# Documents folder), and no folder of another system came back.
grep -qx "DirImg=$home" "$settings" && grep -qx "DirPicIn=$home" "$settings" \
  || { grep "^Dir" "$settings"; fail "the start folders are not the user's home"; }
grep -qx 'DirPanelIn=' "$settings" || fail "DirPanelIn came back: $(grep DirPanelIn "$settings")"

(cd "$prefix" && find . -type f -exec sha256sum {} + | sort) | cmp -s - "$work/prefix.sums" || fail "the prefix changed"
[ ! -e "$prefix/bin/Frameloom.INI" ] && [ ! -e "$prefix/bin/Color" ] || fail "settings written beside the installed program"
echo "install test passed"
