#!/usr/bin/env zsh
# Prints the matches zsh's completion offers at the end of each LINE, with
# the completion functions of FOLDER first on fpath: for each LINE the line
# "= LINE", then its matches one a line. An interactive zsh runs in a
# pseudo-terminal (zsh/zpty), as when a user types LINE and presses Tab;
# every match the completion functions add is printed. The markers are
# written split ("<""end>") so that the terminal's echo of the commands that
# print them never reads as one.
# Usage: complete.zsh FOLDER LINE...
zmodload zsh/zpty || exit 1
folder=$1
shift
zpty z zsh -f -i
zpty -w z "PROMPT=''; fpath=(${(q)folder} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w z "zstyle ':completion:*' list-grouped false; zstyle ':completion:*' insert-tab false"
zpty -w z 'compadd () {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return $?; fi
  typeset -a __hits
  builtin compadd -A __hits "$@"
  local __ret=$?
  (( $#__hits )) && print -rl -- "<""match>"${^__hits}
  builtin compadd "$@"
  return __ret
}'
# Tab completes as usual and then marks the end of the matches.
zpty -w z 'finish () { print "<""end>" }; capture () { comppostfuncs=(finish); _main_complete "$@" }'
zpty -w z 'zle -C capture complete-word capture; bindkey "^I" capture'
zpty -w z "print '<''ready>'"
zpty -r -m z skipped '*<ready>*' || exit 1
for line in "$@"; do
  print -r -- "= $line"
  zpty -w -n z "$line"$'\t'
  output=
  while zpty -r z chunk; do
    output+=$chunk
    [[ $output == *'<end>'* ]] && break
  done
  for l in "${(@f)output}"; do
    l=${l%$'\r'}
    # The first match follows the echo of the typed line.
    [[ $l == *'<match>'* ]] && print -r -- ${l##*<match>}
  done
  # Tab and kill-whole-line do not add to the next line's start.
  zpty -w -n z $'\C-u'
done
zpty -d z
