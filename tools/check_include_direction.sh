#!/usr/bin/env bash
# Fails when a file includes one of ours from a layer above its own. The layers, lowest first:
#   0 platform/   1 core/   2 equations/   3 documents/ and the logic files of cashflow/
#   4 shell/      5 calculators/ and the windows of cashflow/   6 the program's entry point
# cashflow/'s logic files are the ones its CMakeLists.txt gives to tallyra_logic. tests/, bench/ and
# tools/ sit above everything and are not checked.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The entry point fills the calculator registry, so it alone sees both shell/ and calculators/.
entry_points="shell/main_true.cpp"
cashflow_logic=$(awk '/target_sources\(tallyra_logic/ { on = 1; next } on && /\)/ { on = 0 } on { print $1 }' \
                     cashflow/CMakeLists.txt | sed 's/\.cpp$//' | tr '\n' ' ')

grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -r --include='*.h' --include='*.cpp' \
     platform core equations documents shell calculators cashflow |
awk -v entry="$entry_points" -v cashflow="$cashflow_logic" '
BEGIN {
    n = split(entry, e, " "); for (i = 1; i <= n; ++i) isEntry[e[i]] = 1
    n = split(cashflow, c, " "); for (i = 1; i <= n; ++i) isCashflowLogic["cashflow/" c[i]] = 1
    split("platform core equations documents shell calculators entry-point", name, " ")
}
function layer(path,   stem) {
    if (path in isEntry) return 6
    if (path ~ /^platform\//) return 0
    if (path ~ /^core\//) return 1
    if (path ~ /^equations\//) return 2
    if (path ~ /^documents\//) return 3
    if (path ~ /^shell\//) return 4
    if (path ~ /^calculators\//) return 5
    if (path ~ /^cashflow\//) { stem = path; sub(/\.[a-z]+$/, "", stem); return (stem in isCashflowLogic) ? 3 : 5 }
    return -1
}
{
    colon = index($0, ":"); file = substr($0, 1, colon - 1); line = substr($0, colon + 1)
    if (!match(line, /"[^"]+"/)) next
    inc = substr(line, RSTART + 1, RLENGTH - 2)
    from = layer(file); to = layer(inc)
    if (from < 0 || to < 0 || to <= from) next
    printf "%s includes %s: %s may not include %s\n", file, inc, name[from + 1], name[to + 1] > "/dev/stderr"
    failed = 1
}
END {
    if (failed) {
        print "Includes must point down: platform <- core <- equations <- documents <- shell <- calculators <- entry point." > "/dev/stderr"
        exit 1
    }
    print "Includes point one way."
}'
