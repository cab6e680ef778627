#!/bin/sh
# The manual page renders without warnings, and lists exactly the options the commands' --help do.
set -eu
cli=$1 docs=$2
# The Japanese --help, and a locale man can always set, whatever the caller's language.
export LC_ALL=C.UTF-8
unset LANGUAGE
for page in "$docs/sorvane-cli.1" "$docs/sorvane.1"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
done
options() { grep -oE '^ *(-[a-z], )?--[a-z-]*' | sed -E 's/^ *//; s/^-[a-z], //' | sort -u; }
from_help=$(for command in probe output analyze check restore; do
    "$cli" $command --help | sed -n '/^オプション/,/^終了コード/p' | sed 's/ | /\n  /g'
done | options)
from_man=$(MANWIDTH=200 man -l "$docs/sorvane-cli.1" | sed -n '/^OPTIONS/,/^KINDS/p' | options)
if [ "$from_help" != "$from_man" ]; then
    echo "--help: $from_help" >&2
    echo "man:    $from_man" >&2
    exit 1
fi
short_help=$(for command in probe output analyze check restore; do "$cli" $command --help; done | grep -oE '^  -[a-z],' | sort -u)
short_man=$(MANWIDTH=200 man -l "$docs/sorvane-cli.1" | grep -oE '^ *-[a-z],' | sed 's/^ */  /' | sort -u)
[ "$short_help" = "$short_man" ] || { echo "short options differ: $short_help / $short_man" >&2; exit 1; }
echo "man and --help list the same options:" $from_man
