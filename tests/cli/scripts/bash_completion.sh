#!/bin/bash
# The bash completion completes commands, a command's options and --set's option names and values.
set -eu
source "$1"
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _sorvane_cli
    echo "${COMPREPLY[*]}"
}
expect() {
    local got=$1 want=$2 what=$3
    [ "$got" = "$want" ] || { echo "$what: got '$got', want '$want'" >&2; exit 1; }
}
expect "$(complete_words sorvane-cli an)" "analyze" "a command"
expect "$(complete_words sorvane-cli check --fa)" "--fail-on=" "an option of check"
expect "$(complete_words sorvane-cli check --ye)" "" "check takes no --yes"
expect "$(complete_words sorvane-cli analyze --dr)" "--dry-run" "an option of analyze"
expect "$(complete_words sorvane-cli check --format=s)" "--format=sarif" "a format"
names=$(complete_words sorvane-cli check --set Chk)
for name in $names; do
    [[ $name == Chk*= ]] || { echo "--set Chk: $name" >&2; exit 1; }
done
[[ " $names " == *" ChkDQwh= "* ]] || { echo "--set Chk: no ChkDQwh in '$names'" >&2; exit 1; }
# With = as a word break, as bash has it by default.
expect "$(complete_words sorvane-cli check --set OptAlt = '')" "0 1 2 3" "a group's values"
expect "$(complete_words sorvane-cli check --set ChkDQwh=)" "ChkDQwh=0 ChkDQwh=1" "a check box's values"
echo "bash completion ok"
