# bash completion for Frameloom and frameloom, the window  -*- shell-script -*-

_frameloom_window()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        --lang)
            # ja and en, and every language whose message file is installed.
            local file codes='ja en'
            for file in "${XDG_DATA_HOME:-$HOME/.local/share}"/frameloom/Frameloom.*.MSG \
                /usr/share/frameloom/Frameloom.*.MSG /usr/local/share/frameloom/Frameloom.*.MSG; do
                [[ -e $file ]] || continue
                file=${file##*/Frameloom.}
                codes+=" ${file%.MSG}"
            done
            COMPREPLY=($(compgen -W "$codes" -- "$cur"))
            return ;;
        -platform | --platform | -style | --style | -display | --display | -platformtheme | --platformtheme)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-h --help --help-all -v --version --lang' -- "$cur"))
        return
    fi
    # Panel files to open, pictures and clips to import.
    _filedir '@(qpa|qpb|qpl|qpm|qpw|jpg|jpeg|png|bmp|avi|mp4|m4v|mov|mkv|webm|gif|apng|webp)'
} &&
    complete -F _frameloom_window Frameloom frameloom

# ex: filetype=sh
