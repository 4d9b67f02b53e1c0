#!/usr/bin/env bash
# Runs the validators that hosts and plug-in developers trust on the built plug-ins: pluginval at
# strictness level 10 on the VST3 (under a virtual display, so that its editor tests run too),
# Steinberg's VST3 validator with its extensive tests, and lv2lint on the LV2, which may find
# nothing beyond what JUCE's LV2 wrapper gives every plug-in (scripts/lv2lint-baseline.txt).
# The validators are prebuilt in ../shared/validators beside the repository; where that folder is
# absent, this says so and skips them. Full logs go to BUILD_DIR/validation/.
# Usage: scripts/validate.sh [BUILD_DIR]   (default: build, as scripts/test.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
validators=../shared/validators

if [ ! -d "$validators" ]; then
    echo "validate: $validators is absent; the validators are skipped"
    exit 0
fi

[ -d "$build" ] || { echo "validate: no build folder $build; build first (scripts/test.sh)" >&2; exit 1; }
validators=$(cd "$validators" && pwd)
build=$(cd "$build" && pwd)
artefacts=$build/Hushlon_artefacts/Release
vst3=$artefacts/VST3/Hushlon.vst3
lv2=$artefacts/LV2/Hushlon.lv2
uri=$(sed -n 's/^set(HUSHLON_LV2_URI "\(.*\)")$/\1/p' CMakeLists.txt)
baseline=scripts/lv2lint-baseline.txt

for bundle in "$vst3" "$lv2"; do
    [ -d "$bundle" ] || { echo "validate: $bundle is missing; build first (scripts/test.sh)" >&2; exit 1; }
done
[ -n "$uri" ] || { echo "validate: no HUSHLON_LV2_URI in CMakeLists.txt" >&2; exit 1; }

logs=$build/validation
mkdir -p "$logs"

# Each validator gets a HOME of its own: it writes no settings into the user's, and no plug-in
# installed there (~/.lv2, ~/.vst3) can stand in for the one under test.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fresh_home() { mktemp -d "$scratch/home.XXXXXX"; }

failed=0
fail() { echo "validate: FAILED: $*"; failed=1; }

# --- pluginval, level 10. Without a display pluginval's own editor test crashes inside pluginval.
echo "== pluginval 1.0.3, strictness level 10: $vst3"
start=$SECONDS
status=0
HOME=$(fresh_home) timeout 1200 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$validators/pluginval" --strictness-level 10 --validate-in-process \
    --vst3validator "$validators/vst3-validator" "$vst3" > "$logs/pluginval.log" 2>&1 || status=$?
groups=$(grep -c '^Starting tests in: ' "$logs/pluginval.log" || true)
failures=$(grep -c '^!!! Test .* failed' "$logs/pluginval.log" || true)
echo "pluginval: $groups test groups, $failures failed, exit status $status ($((SECONDS - start)) s; log $logs/pluginval.log)"
if [ "$status" -ne 0 ] || [ "$failures" -ne 0 ] || [ "$groups" -eq 0 ]; then
    grep -B2 -A8 -E '^!!! Test|ERROR|\*\*\* FAILED' "$logs/pluginval.log" | head -n 60 || true
    fail "pluginval"
fi

# --- Steinberg's VST3 validator: a fresh instance per test (-l), the extensive tests (-e).
echo "== VST3 validator (SDK 3.7.14), -l -e: $vst3"
start=$SECONDS
status=0
HOME=$(fresh_home) timeout 600 "$validators/vst3-validator" -l -e "$vst3" > "$logs/vst3-validator.log" 2>&1 || status=$?
result=$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$logs/vst3-validator.log" | tail -n 1 || true)
echo "VST3 validator: ${result:-no result line}, exit status $status ($((SECONDS - start)) s; log $logs/vst3-validator.log)"
if [ "$status" -ne 0 ] || ! [[ "$result" =~ ' 0 tests failed'$ ]]; then
    grep -B3 -A1 -E 'ERROR|Failed\]' "$logs/vst3-validator.log" | head -n 60 || true
    fail "VST3 validator"
fi

# --- lv2lint. Its verdict is ours to judge: every JUCE LV2 fails a few of its tests, so each
# finding is held against the allow-list. The preloaded library makes lv2lint wait for each
# test's own thread; JUCE's wrapper starts a message thread on which it would wait forever.
echo "== lv2lint 0.17.61: $uri in $lv2"
start=$SECONDS
status=0
HOME=$(fresh_home) LD_PRELOAD="$validators/lv2lint.so" timeout 600 \
    "$validators/lv2lint.bin" -Sall -I "$lv2/" "$uri" > "$logs/lv2lint.log" 2>&1 || status=$?

# lv2lint exits with 1 when it reports a FAIL; anything else beyond 0 means it did not finish.
if [ "$status" -gt 1 ] || ! grep -qxF "<$uri>" "$logs/lv2lint.log" \
        || ! grep -qE '^ +\[PASS\] +Plugin Instantiation$' "$logs/lv2lint.log"; then
    tail -n 20 "$logs/lv2lint.log"
    fail "lv2lint did not run its tests (exit status $status)"
else
    lint_status=0
    awk -v baseline="$baseline" '
        function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

        # A finding is complete when the next finding or subject starts, or at the end.
        function judge(   i, allowed) {
            if (verdict == "") return
            if (verdict == "FAIL" || verdict == "WARN") {
                allowed = 0
                for (i = 1; i <= n; ++i)
                    if (verdicts[i] == verdict && tests[i] == test \
                        && subject ~ ("^(" subjects[i] ")$") && details ~ ("^(" messages[i] ")$")) {
                        allowed = 1
                        ++used[i]
                        break
                    }
                if (allowed)
                    ++baselined[verdict]
                else {
                    ++beyond[verdict]
                    printf "  beyond the baseline: %s %s: %s: %s\n", verdict, subject, test, details
                }
            }
            ++count[verdict]
            verdict = ""
        }

        BEGIN {
            while ((getline line < baseline) > 0) {
                if (line ~ /^[ \t]*(#|$)/) continue
                if (split(line, f, / \| /) != 4) { print "bad baseline line: " line; exit 2 }
                ++n
                verdicts[n] = trim(f[1]); subjects[n] = trim(f[2]); tests[n] = trim(f[3]); messages[n] = trim(f[4])
            }
            if (n == 0) { print "empty baseline " baseline; exit 2 }
        }

        /^ *[<{]/ { judge(); subject = trim($0); next }

        /^ +\[(PASS|FAIL|WARN|NOTE)\] / {
            judge()
            verdict = $0; sub(/^ +\[/, "", verdict); sub(/\].*/, "", verdict)
            test = $0; sub(/^ +\[[A-Z]+\] +/, "", test); test = trim(test)
            details = ""
            next
        }

        verdict != "" && /^ +/ {
            line = trim($0)
            if (line ~ /^seeAlso:/) next
            details = details == "" ? line : details " " line
        }

        END {
            judge()
            printf "lv2lint: %d PASS, %d FAIL (%d of them JUCE'\''s baseline), %d WARN (%d baseline), %d NOTE\n",
                   count["PASS"], count["FAIL"], baselined["FAIL"], count["WARN"], baselined["WARN"], count["NOTE"]
            for (i = 1; i <= n; ++i)
                if (! used[i])
                    printf "  (baseline entry not seen this time: %s | %s | %s)\n", verdicts[i], subjects[i], tests[i]
            if (beyond["FAIL"] > 0) exit 1
        }' "$logs/lv2lint.log" || lint_status=$?

    echo "lv2lint: exit status $status ($((SECONDS - start)) s; log $logs/lv2lint.log)"
    [ "$lint_status" -eq 0 ] || fail "lv2lint found FAILs beyond JUCE's baseline"
fi

if [ "$failed" -ne 0 ]; then
    echo "validate: some validators failed (logs in $logs)"
    exit 1
fi

echo "validate: all validators passed"
