#!/usr/bin/env bash
# Prints, one a line, what bash's completion offers for the last of WORDS,
# with bash-completion and COMPLETION_FILE loaded as an installed system
# loads them.
# Usage: complete.bash COMPLETION_FILE WORD... (the last word may be empty)
source /usr/share/bash-completion/bash_completion
source "$1"
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
function=$(complete -p "$1" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "no completion for $1" >&2; exit 1; }
COMPREPLY=()
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}"
