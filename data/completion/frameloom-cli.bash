# bash completion for frameloom-cli                       -*- shell-script -*-
# Commands, their options, the names --effect, --dither, --pattern, ... take
# (the words of `frameloom-cli make --list`), and files by their kind.

_frameloom_cli_fonts()
{
    # The font families, one a line after "--font:" in `make --list`.
    local line families=() inside=
    while IFS= read -r line; do
        if [[ $line == --font:* ]]; then
            inside=1
        elif [[ $inside && $line == "    "* ]]; then
            families+=("${line#    }")
        elif [[ $inside ]]; then
            break
        fi
    done < <("$1" make --list 2>/dev/null)
    local family
    COMPREPLY=()
    for family in "${families[@]}"; do
        [[ $family == "$cur"* ]] && COMPREPLY+=("$(printf %q "$family")")
    done
}

_frameloom_cli()
{
    local cur prev words cword
    _init_completion || return

    local panels='qpa|qpb|qpl|qpm|qpw'
    local stills='jpg|jpeg|png|bmp'
    local sources='jpg|jpeg|png|bmp|avi|mp4|m4v|mov|mkv|webm|gif|apng|webp'
    local animations='gif|apng|webp|mp4'
    local common='-h --help -q --quiet --json'

    # The command: the first word after the program that is no option.
    local command='' first=0 i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            first=$i
            break
        fi
    done
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '-h --help -v --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W 'info export pack make thumbnail' -- "$cur"))
        fi
        return
    fi

    # The value of the option before the cursor.
    case $command:$prev in
        make:--effect)
            COMPREPLY=($(compgen -W 'none brightness contrast sharpen invert median add-noise emboss mosaic
                posterize solarize' -- "$cur"))
            return ;;
        make:--dither)
            COMPREPLY=($(compgen -W 'burkes stevenson-arce none bayer floyd-steinberg stucki sierra
                jarvis-judice-ninke clustered-dot' -- "$cur"))
            return ;;
        make:--reduce)
            COMPREPLY=($(compgen -W 'colour grey' -- "$cur"))
            return ;;
        make:--color | make:--colour)
            COMPREPLY=($(compgen -W 'black white slate brown orange red magenta purple blue sky-blue
                light-cyan green lime yellow' -- "$cur"))
            return ;;
        make:--decoration)
            COMPREPLY=($(compgen -W 'plain outline shadow raised sunken' -- "$cur"))
            return ;;
        make:--scroll)
            COMPREPLY=($(compgen -W 'left right up down' -- "$cur"))
            return ;;
        make:--pattern)
            COMPREPLY=($(compgen -W 'track track-there-and-back dissolve dissolve-there-and-back
                wipe-down wipe-down-there-and-back wipe-right wipe-right-there-and-back
                0 1 2 3 4 5 6 7' -- "$cur"))
            return ;;
        make:--font)
            _frameloom_cli_fonts "${words[0]}"
            return ;;
        make:-o | make:--output)
            _filedir '@(qpa|qpb|qpl|qpm)'
            return ;;
        make:--format)
            COMPREPLY=($(compgen -W 'qpa qpb qpl qpm' -- "$cur"))
            return ;;
        pack:--format)
            COMPREPLY=($(compgen -W 'qpa qpb qpl qpm qpw' -- "$cur"))
            return ;;
        export:--format)
            COMPREPLY=($(compgen -W 'gif apng webp mp4' -- "$cur"))
            return ;;
        make:--start | make:--end | make:--zoom | make:--frames | make:--seed | make:--height | \
        make:--strength | make:--text | make:--size | make:--angle | make:--at | make:--to | \
        export:--scale | export:--rate)
            return ;;   # a number or text of the user's own
    esac

    if [[ $cur == -* ]]; then
        local options=$common
        case $command in
            pack) options+=' --format' ;;
            export) options+=' --scale --dots --rate --small --format' ;;
            make)
                options+=' -o --output --start --end --zoom --frames --pattern --seed --height --format
                    --effect --strength --dither --reduce --no-stable-apply --text --font --size --color
                    --colour --decoration --angle --at --to --scroll --bold --italic --underline --strike-out
                    --list' ;;
        esac
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # The positional arguments: which one the cursor is on, options and
    # their values left out.
    local position=0 takes_value
    for ((i = first + 1; i < cword; i++)); do
        case ${words[i]} in
            -o | --output | --start | --end | --zoom | --frames | --pattern | --seed | --height | \
            --format | --effect | --strength | --dither | --reduce | --text | --font | --size | \
            --color | --colour | --decoration | --angle | --at | --to | --scroll | --scale | --rate)
                ((i++)) ;;
            -*) ;;
            *) ((position++)) ;;
        esac
    done
    case $command:$position in
        info:0 | export:0 | thumbnail:0) _filedir "@($panels)" ;;
        export:1) _filedir "@($animations)" ;;   # or a folder for PNGs
        thumbnail:1) _filedir png ;;
        pack:0) _filedir "@($panels)" ;;
        pack:*) _filedir "@($stills)" ;;
        make:*) _filedir "@($sources)" ;;
    esac
} &&
    complete -F _frameloom_cli frameloom-cli

# ex: filetype=sh
