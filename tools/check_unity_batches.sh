#!/usr/bin/env bash
# Sources compiled in one batch (a unity build) share one translation unit: a file-local class or
# constant defined again in a neighbour fails to build, but two file-local functions of one name are
# overloads, and a call may quietly reach the neighbour's. This lists every function name defined at the
# start of a line in two files of one batch; a name that is truly harmless goes in the list below with
# its reason.
# Usage: tools/check_unity_batches.sh <build dir>
set -euo pipefail
build=${1:?usage: tools/check_unity_batches.sh <build dir>}
[ -f "$build/build.ninja" ] || { echo "no build.ninja in $build" >&2; exit 2; }
# Names two files of one batch may both define:
#   DatedFlows         bench: one takes a count, the other nothing, so no call can reach the other
allowed=" DatedFlows "
found=0
while IFS= read -r -d '' unity; do
    mapfile -t files < <(grep -o '#include "[^"]*"' "$unity" | sed 's/#include "\(.*\)"/\1/')
    clashes=$(for f in "${files[@]}"; do
        { grep -oE '^(static |inline |constexpr |[A-Za-z_:<>,]+[*&]* )+[*&]?[A-Za-z_][A-Za-z0-9_]*\(' "$f" || true; } |
            { grep -vE '^(namespace|using|class|struct|return|else|case) |^(BENCHMARK|TEST|TEST_F|TEST_P|INSTANTIATE)|^void BM_' || true; } |
            sed -E 's/.*[ *&]([A-Za-z_][A-Za-z0-9_]*)\($/\1/' | sort -u | sed "s#\$# $f#"
    done | sort | awk '{n[$1]++; f[$1]=f[$1] " " $2} END {for (k in n) if (n[k] > 1) print k ":" f[k]}')
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        name=${line%%:*}
        case "$allowed" in *" $name "*) continue ;; esac
        echo "one batch defines $line" >&2
        found=1
    done <<< "$clashes"
done < <(
    # The batches the build compiles now (a batch of an earlier configuration may still lie in the folder).
    grep -oE '[^ ]*/Unity/unity_[0-9]+_cxx\.cxx' "$build/build.ninja" | sed "s#^$(cd "$build" && pwd)/##" | sort -u |
        while IFS= read -r f; do printf '%s\0' "$build/$f"; done)
if [ "$found" -ne 0 ]; then
    echo "Rename one of them, or compile one of the files alone (its folder's list of files compiled alone)." >&2
    exit 1
fi
