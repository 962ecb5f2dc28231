#!/usr/bin/env bash
# The batch planner in a built tree, as an editor's build button uses it: a source added, one renamed away from
# its header (whose moc must stay) and one removed, each followed by one `cmake --build` and nothing else. Each
# build has to succeed, the program has to count the sources it was built from, and only the batch files whose
# text the change moved may compile again.
#   batch_tree_test.sh SOURCE_ROOT PLANNER
set -uo pipefail
root=$1 planner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
src=$work/src build=$work/build
mkdir -p "$src"

# Each source adds its number to the total at start-up; the window's class is a QObject whose moc the program
# needs (its vtable), and its header keeps its name when its source is renamed.
cat > "$src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.22)
project(batch_tree CXX)
set(CMAKE_CXX_STANDARD 20)
set(TALLYRA_UNITY_BATCHES ON)
add_executable(tallyra_batch_sources IMPORTED)
set_target_properties(tallyra_batch_sources PROPERTIES IMPORTED_LOCATION $planner)
include($root/tools/batch_sources/batches.cmake)
find_package(Qt6 REQUIRED COMPONENTS Core)
add_executable(tree
  main.cpp one.cpp two.cpp four.cpp window.cpp
)
set_target_properties(tree PROPERTIES AUTOMOC ON)
target_link_libraries(tree PRIVATE Qt6::Core)
tallyra_compile_in_batches(tree 2)
EOF
cat > "$src/total.h" <<'EOF'
#pragma once
int& Total();
EOF
cat > "$src/main.cpp" <<'EOF'
#include <cstdio>
#include "total.h"
#include "window.h"
int& Total() { static int total = 0; return total; }
int main() { std::printf("%d %s\n", Total(), Window().metaObject()->className()); }
EOF
number() {  # file, name, value
    printf '#include "total.h"\nint %sAdded = (Total() += %s, 0);\n' "$2" "$3" > "$src/$1"
}
number one.cpp one 1
number two.cpp two 2
number four.cpp four 4
cat > "$src/window.h" <<'EOF'
#pragma once
#include <QObject>
class Window : public QObject {
    Q_OBJECT
public:
    Window();
signals:
    void shown();
};
EOF
cat > "$src/window.cpp" <<'EOF'
#include "window.h"
Window::Window() = default;
EOF

batches=$build/batches/tree
snapshot() { rm -rf "$work/before"; mkdir -p "$work/before"; cp "$batches"/*.cxx "$work/before/" 2>/dev/null; }
# One build; then the program's output, and the batch files that compiled against those whose text changed.
build_and_check() {
    local what=$1 expected=$2
    cmake --build "$build" > "$work/log" 2>&1 || { cat "$work/log"; fail "$what: the build failed"; }
    local said
    said=$("$build/tree") || fail "$what: the program did not run"
    [ "$said" = "$expected" ] || { cat "$work/log"; fail "$what: the program said '$said', not '$expected'"; }
    local compiled changed="" f name
    compiled=$(grep -o 'batches/tree/batch_[0-9]*\.cxx\.o' "$work/log" | sed 's|.*/||; s|\.o$||' | sort -u | xargs)
    for f in "$batches"/*.cxx; do
        name=${f##*/}
        cmp -s "$f" "$work/before/$name" || changed="$changed $name"
    done
    changed=$(echo "$changed" | xargs -n1 2>/dev/null | sort -u | xargs)
    [ "$compiled" = "$changed" ] || { cat "$work/log"; fail "$what: compiled '$compiled' where the change moved '$changed'"; }
    [ -n "$compiled" ] || fail "$what: nothing compiled again"
    echo "$what: builds, compiles $compiled"
}

# The shared compiler cache, where there is one, keeps the test's own compiles short after its first run.
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=true
fi
cmake -S "$src" -B "$build" -G Ninja "${launcher[@]}" > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
snapshot
build_and_check "the first build" "7 Window"
[ "$(ls "$batches"/*.cxx | wc -l)" -ge 3 ] || fail "too few batches for the test to mean something"

snapshot
number three.cpp three 3
sed -i 's/ two.cpp / two.cpp three.cpp /' "$src/CMakeLists.txt"
build_and_check "a source added" "10 Window"

snapshot
mv "$src/window.cpp" "$src/main_window.cpp"
sed -i 's/ window.cpp/ main_window.cpp/' "$src/CMakeLists.txt"
build_and_check "a source renamed away from its header" "10 Window"

snapshot
rm "$src/two.cpp"
sed -i 's/ two.cpp / /' "$src/CMakeLists.txt"
build_and_check "a source removed" "8 Window"

# The next build has nothing to do.
cmake --build "$build" > "$work/log" 2>&1 || { cat "$work/log"; fail "the build after the changes failed"; }
grep -q 'no work to do' "$work/log" || { cat "$work/log"; fail "the build after the changes did more work"; }
echo "batch_tree: every change built at the first try"
