#!/bin/sh
# Runs one fuzzer for a bounded time: run-fuzzer.sh FUZZER CORPUS SECONDS MAX_LEN [SEED...]
# New inputs go to CORPUS, kept between runs. Each SEED is a file pattern of shipped files, or
# tar:FOLDER:MEMBER,MEMBER... for a small archive made of those members of FOLDER.
set -eu
fuzzer=$1
corpus=$2
seconds=$3
max_len=$4
shift 4
mkdir -p "$corpus"
seeds=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$seeds" "$scratch"' EXIT
# The fuzzers' scratch files go to a folder of this run, however the fuzzer ends.
export TMPDIR="$scratch"
for seed in "$@"; do
    case $seed in
    tar:*)
        spec=${seed#tar:}
        folder=${spec%%:*}
        members=$(printf '%s' "${spec#*:}" | tr ',' ' ')
        # shellcheck disable=SC2086
        tar --format=ustar -cf "$seeds/archive.gpk" -C "$folder" $members 2>/dev/null || true
        ;;
    *)
        for file in $seed; do
            if [ -f "$file" ]; then cp "$file" "$seeds/"; fi
        done
        ;;
    esac
done
# A failing input is kept beside the corpus, as CORPUS-crash-..., to become a regression test.
# The mutations follow a fixed seed, so a run walks the inputs a run before it walked, as far as
# its time allows; FUZZ_SEED=N explores elsewhere (0: a new seed every run).
LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan.supp} \
    "$fuzzer" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$corpus-" -print_final_stats=1 "$corpus" "$seeds"
