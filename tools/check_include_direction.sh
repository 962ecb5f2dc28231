#!/usr/bin/env bash
# Fails when a file includes one of ours from a layer above its own. The layers, lowest first:
#   0 platform/   1 core/   2 equations/   3 documents/ and the logic files of cashflow/
#   4 shell/      5 calculators/ and the windows of cashflow/   6 the program's entry point
# cashflow/'s logic files are the ones its CMakeLists.txt gives to tallyra_logic (a header of its own
# without a source, such as the file's element names, is listed there too). tests/, bench/ and
# tools/ sit above everything and are not checked.
#
# Within calculators/, a folder does not include another calculator folder's headers: window helpers
# (page printing, number edits, lists) live in shell/ or platform/widgets/ where every window finds them.
# calculators/single_screen/ is the base the single-screen calculators of several folders are built on,
# and calculators/registry.cpp joins every window to its row; both may be included from anywhere. An
# include of a real shared model or dialog is listed below with its reason.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The entry point fills the calculator registry, so it alone sees both shell/ and calculators/.
entry_points="shell/main_true.cpp"
cashflow_logic=$(awk '/target_sources\(tallyra_logic/ { on = 1; next } on && /\)/ { on = 0 } on { print $1 }' \
                     cashflow/CMakeLists.txt | sed -E 's/\.(cpp|h)$//' | tr '\n' ' ')

# "file included-header reason": the includes across calculator folders that stay.
shared_across_folders='
calculators/series/cashflow_adjust_form.cpp calculators/amortization/copy_amount_form.h the "Amount Copy" dialog is the one of both families
calculators/series/cashflow_adjust_form.cpp calculators/amortization/copy_rate_form.h the "Interest Rate Copy" dialog is the one of both families
calculators/series/series_details_form.cpp calculators/amortization/copy_amount_form.h the "Amount Copy" dialog is the one of both families
calculators/advisers_property/rental_buffer.h calculators/series/series_reports.h the rental report is a series report (its context and header)
'

grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"calculators/' -r --include='*.h' --include='*.cpp' calculators |
awk -v listed="$shared_across_folders" '
BEGIN { n = split(listed, l, "\n"); for (i = 1; i <= n; ++i) { split(l[i], w, " "); if (w[2] != "") allowed[w[1] " " w[2]] = 1 } }
function folder(path,   parts) { split(path, parts, "/"); return parts[3] == "" ? "" : parts[2] }
{
    colon = index($0, ":"); file = substr($0, 1, colon - 1); line = substr($0, colon + 1)
    if (!match(line, /"[^"]+"/)) next
    inc = substr(line, RSTART + 1, RLENGTH - 2)
    from = folder(file); to = folder(inc)
    if (from == "" || to == "" || from == to || to == "single_screen" || (file " " inc) in allowed) next
    printf "%s includes %s: a calculator folder may not take a helper from another\n", file, inc > "/dev/stderr"
    failed = 1
}
END {
    if (failed) {
        print "Move the helper to shell/ or platform/widgets/, or list a shared model in tools/check_include_direction.sh with its reason." > "/dev/stderr"
        exit 1
    }
}'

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
