#!/usr/bin/env bash
# Tests registered as Pelbrix's are (cmake/PelbrixTestFolders.cmake) leave nothing in the
# temporary folder, however they end: passed, failed, killed by a signal, or ended by ctest when
# their time runs out, which kills the runner with them. Each fills its folder with what a test
# may leave (a folder closed to its owner, a link out of it, a process still running) before it
# ends. A runner still at work keeps its folder through a sweep, and a signal sent to it ends its
# test and removes the folder.
#   ended_tests_leave_nothing.sh PATH_TO_TEST_RUNNER SOURCE_FOLDER
set -euo pipefail
runner=$(realpath "${1:?usage: ended_tests_leave_nothing.sh PATH_TO_TEST_RUNNER SOURCE_FOLDER}")
source_folder=$(realpath "$2")
source "$source_folder/tests/e2e/lib/common.bash"
work=$(mktemp -d)
leave_nothing_behind "$work"
mkdir "$work/project" "$work/tmp" "$work/marks"
chmod 755 "$work/tmp"

cat >"$work/fill.sh" <<'SH'
# fill.sh MARKS HOW: fills $TMPDIR, leaves a process running, marks that it got so far, then ends HOW.
mkdir -p "$TMPDIR/made/closed"
echo left >"$TMPDIR/made/closed/file"
chmod 000 "$TMPDIR/made/closed"
ln -s / "$TMPDIR/made/root"
sleep 600 &
: >"$1/$2"
echo filled
case $2 in
  outlasts_its_time) wait ;;
  killed) kill -KILL $$ ;;
  fails) exit 3 ;;
  passes) exit 0 ;;
esac
SH

cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(ended NONE)
enable_testing()
set(PELBRIX_TEST_RUNNER "$runner")
include("$source_folder/cmake/PelbrixTestFolders.cmake")
foreach(how outlasts_its_time killed fails passes)
  pelbrix_add_test(\${how} sh "$work/fill.sh" "$work/marks" \${how})
endforeach()
# Its time runs out a second after it has filled its folder, however long that took.
set_tests_properties(outlasts_its_time PROPERTIES TIMEOUT_AFTER_MATCH "1;filled")
pelbrix_add_test_sweep()
CMAKE
cmake -S "$work/project" -B "$work/build" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "the project was not made"; }

code=0
TMPDIR="$work/tmp" ctest --test-dir "$work/build" >"$work/ctest.log" 2>&1 || code=$?
[ "$code" -ne 0 ] || fail "ctest passed tests that fail: $(cat "$work/ctest.log")"
for ended in "outlasts_its_time .*Timeout" "killed .*Exception" "fails .*Failed" "passes .*Passed" \
  "sweep_test_folders .*Passed"; do
  grep -q "$ended" "$work/ctest.log" || fail "not as expected ($ended): $(cat "$work/ctest.log")"
done
for how in outlasts_its_time killed fails passes; do
  [ -e "$work/marks/$how" ] || fail "$how did not fill its folder: $(cat "$work/ctest.log")"
done
[ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp")"
echo "ok: tests that passed, failed, were killed or ran out of time left nothing"

# A runner at work: its folder stays through a sweep; SIGTERM sent to it ends its test, which
# removes the folder.
mkfifo "$work/started"
TMPDIR="$work/tmp" "$runner" sh -c 'echo "$TMPDIR" >"$0"; exec sleep 600' "$work/started" &
live=$!
read -r folder <"$work/started"
TMPDIR="$work/tmp" "$runner" --sweep >"$work/sweep.log" || fail "the sweep failed: $(cat "$work/sweep.log")"
[ -d "$folder" ] || fail "the sweep removed the folder of a test at work"
kill -TERM "$live"
code=0
wait "$live" || code=$?
[ "$code" -eq 143 ] || fail "the runner ended with status $code, not as its test did (143)"
[ -z "$(ls -A "$work/tmp")" ] || fail "left in the temporary folder: $(ls -A "$work/tmp")"
echo "ok: a sweep kept the folder of a test at work; a signal ended the test and its folder went"
