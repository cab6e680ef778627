#!/bin/sh
# The check's SARIF, over pages with every kind of finding, against the published 2.1.0 schema.
set -eu
cli=$1 schema=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'GIF89a\040\000\020\000\000\000\000;' > "$dir/a.gif"
printf 'not an image' > "$dir/bad.gif"
printf 'GIF89a\100\000\040\000\000\000\000;' > "$dir/b.gif"
printf 'GIF89a\020\000\020\000\000\000\000;' > "$dir/sq.gif"
printf '<img src="a.gif" srcset="gone.gif 100w, b.gif 60w, sq.gif 2x" width="32" height="16">\n' > "$dir/set.html"
printf '<img src="a.gif">\n<img src="a.gif" width="9" height="9">\n<img src="gone.gif">\n<img src="bad.gif">\n<img src="https://example.org/x.gif">\n' > "$dir/p.html"
printf '<IMG SRC="a.gif" WIDTH="32" HEIGHT="16">\n' > "$dir/name with space.html"
status=0
(cd "$dir" && "$cli" check --format=sarif . > out.sarif) || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, not 1" >&2; exit 1; }
python3 - "$schema" "$dir/out.sarif" <<'PY'
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1]))
log = json.load(open(sys.argv[2]))
jsonschema.Draft4Validator(schema).validate(log)
run = log["runs"][0]
assert len(log["runs"]) == 1
rules = [r["id"] for r in run["tool"]["driver"]["rules"]]
kinds = sorted(r["ruleId"] for r in run["results"])
assert kinds == ["missing-image", "missing-size", "skipped", "srcset-missing", "srcset-ratio", "srcset-width",
                 "stale-size", "unknown-image"], kinds
for result in run["results"]:
    assert rules[result["ruleIndex"]] == result["ruleId"]
    region = result["locations"][0]["physicalLocation"]["region"]
    assert region["startLine"] >= 1 and region["startColumn"] >= 1
levels = {r["ruleId"]: r["level"] for r in run["results"]}
assert levels["skipped"] == "note" and levels["missing-size"] == "error", levels
print("valid SARIF 2.1.0:", len(run["results"]), "results")
PY
