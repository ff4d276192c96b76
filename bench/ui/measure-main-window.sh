#!/bin/sh
# Measures the main window against the floor under Xvfb, the same way in the same run:
#   start-up  exec to first paint (median of 5 runs)
#   memory    peak resident set (VmHWM) 3 s after start-up, timer page shown
#   CPU       share of one core over 20 s (utime + stime from /proc), per state
#   wake-ups  of the main (GUI) thread per second over the same 20 s: its voluntary context switches,
#             one per return from waiting in the event loop
# Usage: bench/ui/measure-main-window.sh BUILD_DIR [habitat|habitat-memory|pages|startup]
# (a Release build is the meaningful one); "habitat-memory" is the memory part of "habitat" alone.
# With "pages": CPU and wake-ups while the pet index, the today review and the data center show their data;
# then, on the ten-year history ending today, the data center and the page of every record (opened from
# the data center's button): CPU, main-thread wake-ups, resident memory (now and peak), the two states in
# turn, ROUNDS (default 2) rounds.
# With "startup": the real program (rororoz-bench-startup: host, services, migrations, windows) from exec
# to its first paint and to the last paint of the start (the timer page showing the day's figures), and
# its peak memory then, on a warm folder, a fresh one, the five-year history and the ten-year history
# (with days off, ending today), each against the floor drawing Chinese text in the app's typeface
# (--typeface); the two run in turn, RUNS (default 12) times each, the order swapped every run (the
# second of a pair finds the caches warmer); medians and the median of the run-by-run ratios. Then the
# ten-year history against the same build on an empty history (the warm folder), interleaved the same
# way, and rororoz-export of the ten-year history (CSV, JSON), wall time, median of 5.
# Every program runs in the histories' zone (TZ=Europe/Berlin), so the day's figures are the history's.
# With "habitat": the habitat page instead, against the habitat floor (a full-window picture blitted at
# 60 fps): CPU with the three starters wandering, side by side with the floor in ROUNDS (default 6)
# rounds, then each alone, with eggs only (nothing moves), minimised, and the way from opening the page
# to the garden and to the pets on screen (cold, median of 5); then memory: the peak with the starters
# wandering for PEAK_SECONDS (default 10) against the floor's, ROUNDS rounds, alternating which of the two
# runs first, and the resident set two seconds after leaving the page (10 s in) against the timer page's
# at the same time. QT_SCALE_FACTOR=2 measures at double density.
set -eu
BIN="${1:?usage: $0 BUILD_DIR}/bin"
SECONDS_CPU="${CPU_SECONDS:-20}"
TICKS=$(getconf CLK_TCK)

if [ -z "${DISPLAY:-}" ]; then
    # -noreset: the server does not start over each time its last client leaves (tens of ms during which
    # the next program could not connect), which no desktop does and which made runs wait on each other.
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
export TZ=Europe/Berlin

now_ns() { date +%s%N; }

# waits (at most 30 s) for the program with pid $3 writing to $2 to print the line $1
wait_for() {
    n=0
    while ! grep -q "$1" "$2"; do
        n=$((n + 1))
        if [ "$n" -gt 3000 ] || ! kill -0 "$3" 2>/dev/null; then
            echo "no $1 from pid $3" >&2
            exit 1
        fi
        sleep 0.01
    done
}

# waits for the program writing to $1 to report its first paint
wait_paint() { wait_for first-paint "$1" "$2"; }

# start-up in ms of one run of a program with arguments
startup_once() {
    out=$(mktemp)
    t0=$(now_ns)
    "$@" >"$out" 2>/dev/null &
    pid=$!
    wait_paint "$out" "$pid"
    t1=$(awk '/first-paint/ {print $2}' "$out")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -f "$out"
    echo $(( (t1 - t0) / 1000000 ))
}

median5() {
    for i in 1 2 3 4 5; do startup_once "$@"; done | sort -n | sed -n 3p
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# peak RSS (MB) after start-up, then CPU % of one core and wake-ups/s over SECONDS_CPU, then the
# resident set (MB, one decimal) at the end of that time
steady() {
    out=$(mktemp)
    "$@" >"$out" 2>/dev/null &
    pid=$!
    wait_paint "$out" "$pid"
    sleep 3
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    c0=$(cpu_ticks "$pid")
    w0=$(wakeups "$pid")
    sleep "$SECONDS_CPU"
    c1=$(cpu_ticks "$pid")
    w1=$(wakeups "$pid")
    rss=$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -f "$out"
    echo "$((hwm / 1024)) $(awk -v d=$((c1 - c0)) -v t="$TICKS" -v s="$SECONDS_CPU" 'BEGIN {printf "%.2f", 100 * d / t / s}') $(awk -v d=$((w1 - w0)) -v s="$SECONDS_CPU" 'BEGIN {printf "%.1f", d / s}') $rss"
}

# CPU % of the habitat page with the three starters wandering and of the habitat floor, both running
# over the same SECONDS_CPU (so a machine that drifts weighs on both alike); ROUNDS rounds, then the
# median of the round-by-round ratios.
habitat_side_by_side() {
    for r in $(seq "${ROUNDS:-6}"); do
        "$BIN/rororoz-bench-floor" --habitat >/dev/null 2>&1 &
        f=$!
        "$BIN/rororoz-bench-main-window" habitat >/dev/null 2>&1 &
        a=$!
        sleep 5
        a0=$(cpu_ticks "$a"); f0=$(cpu_ticks "$f")
        sleep "$SECONDS_CPU"
        a1=$(cpu_ticks "$a"); f1=$(cpu_ticks "$f")
        kill "$a" "$f"; wait "$a" "$f" 2>/dev/null || true
        echo "$((a1 - a0)) $((f1 - f0))"
    done | awk -v t="$TICKS" -v s="$SECONDS_CPU" '
        { n++; r[n] = $2 > 0 ? $1 / $2 : 0; printf "  round %d: app %.2f %%, floor %.2f %%, ratio %.2f\n", n, 100 * $1 / t / s, 100 * $2 / t / s, r[n] }
        END { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (r[j] < r[i]) { x = r[i]; r[i] = r[j]; r[j] = x }
              printf "habitat page with the three starters wandering / habitat floor (60 fps blit), side by side: median ratio %.2f\n", n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2 }'
}

# "<peak MB> <resident MB>" of a program SECONDS after the line MARK ($1, $2) appeared in its output
memory_after() {
    mark=$1; wait_s=$2; shift 2
    out=$(mktemp)
    "$@" >"$out" 2>/dev/null &
    pid=$!
    wait_for "$mark" "$out" "$pid"
    sleep "$wait_s"
    awk '/VmHWM/ {h = $2} /VmRSS/ {r = $2} END {printf "%.1f %.1f\n", h / 1024, r / 1024}' "/proc/$pid/status"
    kill "$pid"; wait "$pid" 2>/dev/null || true
    rm -f "$out"
}

habitat_memory() {
    peak_s="${PEAK_SECONDS:-10}"
    for r in $(seq "${ROUNDS:-6}"); do
        if [ $((r % 2)) = 1 ]; then
            f=$(memory_after first-paint "$peak_s" "$BIN/rororoz-bench-floor" --habitat)
            a=$(memory_after first-paint "$peak_s" "$BIN/rororoz-bench-main-window" habitat)
        else
            a=$(memory_after first-paint "$peak_s" "$BIN/rororoz-bench-main-window" habitat)
            f=$(memory_after first-paint "$peak_s" "$BIN/rororoz-bench-floor" --habitat)
        fi
        l=$(memory_after habitat-left 2 "$BIN/rororoz-bench-main-window" habitat-left)
        t=$(memory_after first-paint 12 "$BIN/rororoz-bench-main-window" idle)
        echo "$a $f $l $t"
    done | awk '
        function median(v, n,   i, j, x) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { x = v[i]; v[i] = v[j]; v[j] = x }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        { n++; a[n] = $1; f[n] = $3; l[n] = $6; t[n] = $8; d[n] = $6 - $8
          printf "  round %d: habitat page peak %.1f MB, floor peak %.1f MB; resident after leaving %.1f MB, timer page %.1f MB\n", n, $1, $3, $6, $8 }
        END { printf "habitat page peak RSS (median) %.1f MB, habitat floor %.1f MB; resident after leaving %.1f MB vs timer page %.1f MB (median difference %+.1f MB)\n", median(a, n), median(f, n), median(l, n), median(t, n), median(d, n) }'
}

if [ "${2:-}" = habitat-memory ]; then
    habitat_memory
    exit 0
fi

if [ "${2:-}" = habitat ]; then
    habitat_side_by_side
    set -- $(steady "$BIN/rororoz-bench-floor" --habitat); echo "habitat floor (60 fps blit): peak RSS ${1} MB, CPU ${2} %"
    for state in habitat habitat-still habitat-minimised; do
        set -- $(steady "$BIN/rororoz-bench-main-window" "$state")
        echo "main window $state: peak RSS ${1} MB, CPU ${2} %"
    done
    for i in 1 2 3 4 5; do
        timeout 30 "$BIN/rororoz-bench-main-window" habitat-open 2>/dev/null | awk '/habitat-open/ {print $3, $5}'
    done | sort -n -k2 | sed -n 3p | awk '{print "open the habitat page (ms, median of 5): garden painted " $1 ", pets painted " $2}'
    habitat_memory
    exit 0
fi

# "<first ms> <last ms> <peak kB>" of one run that ends itself after the last paint of its start (the
# floor's first paint is its last; any other program that reports none stops the measurement). Under
# Xvfb a program now and then cannot connect to the display (a few in a hundred quick starts); such a
# run is started again.
paint_once() {
    for attempt in 1 2 3; do
        t0=$(now_ns)
        line=$("$@" 2>/dev/null | awk '/first-paint/ {f = $2; k = $3} /last-paint/ {l = $2; k = $3}
                                       END { if (f) print f, (l ? l : "none"), k }')
        [ -n "$line" ] && break
    done
    program=$1
    set -- $line
    if [ "$2" = none ]; then
        case "$program" in
        *rororoz-bench-floor) set -- "$1" "$1" "$3" ;;
        *) echo "no last paint from $program" >&2; exit 1 ;;
        esac
    fi
    echo "$(( ($1 - t0) / 1000000 )) $(( ($2 - t0) / 1000000 )) $3"
}

# RUNS pairs of the two commands (each one string), A first in odd runs, B first in even ones; prints
# "<A line> <B line>" per run, as paint_once gives them.
pairs() {
    for i in $(seq "$RUNS"); do
        if [ $((i % 2)) = 1 ]; then
            a=$(paint_once $1); b=$(paint_once $2)
        else
            b=$(paint_once $2); a=$(paint_once $1)
        fi
        echo "$a $b"
    done
}

MEDIAN='function median(v, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'

if [ "${2:-}" = startup ]; then
    RUNS="${RUNS:-12}"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/warm" "$work/fresh" "$work/five" "$work/ten" "$work/export"
    "$BIN/rororoz-bench-startup" --make-history "$work/five" >/dev/null 2>&1
    "$BIN/rororoz-bench-startup" --make-history "$work/ten" --ten-years >/dev/null 2>&1
    # Each folder used once before, as a user's is.
    for case in warm five ten; do "$BIN/rororoz-bench-startup" --config "$work/$case" >/dev/null 2>&1; done
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $RUNS runs a case, order alternated"
    echo "app vs floor (ms to the first paint and to the last paint of the start; the floor's first is its last)"
    printf '%-6s %9s %9s %9s %11s %10s %11s %9s\n' case "app first" "app last" "floor" "first ratio" "last ratio" "app peak MB" "floor MB"
    for case in warm fresh five ten; do
        if [ "$case" = fresh ]; then args="--fresh $work/fresh"; else args="--config $work/$case"; fi
        pairs "$BIN/rororoz-bench-startup $args" "$BIN/rororoz-bench-floor --exit-after-paint --typeface" |
        awk -v name="$case" "$MEDIAN"'
            { n++; af[n] = $1; al[n] = $2; am[n] = $3; b[n] = $5; bm[n] = $6; rf[n] = $1 / $5; rl[n] = $2 / $5 }
            END { printf "%-6s %9.0f %9.0f %9.0f %11.2f %10.2f %11.1f %9.1f\n", name, median(af, n), median(al, n),
                         median(b, n), median(rf, n), median(rl, n), median(am, n) / 1024, median(bm, n) / 1024 }'
    done
    echo "ten-year vs empty history (the warm folder), same build (ms; ratios: median of the run-by-run ratios)"
    printf '%11s %10s %9s %8s %11s %10s\n' "empty first" "empty last" "ten first" "ten last" "first ratio" "last ratio"
    pairs "$BIN/rororoz-bench-startup --config $work/ten" "$BIN/rororoz-bench-startup --config $work/warm" |
    awk "$MEDIAN"'
        { n++; tf[n] = $1; tl[n] = $2; ef[n] = $4; el[n] = $5; rf[n] = $1 / $4; rl[n] = $2 / $5 }
        END { printf "%11.0f %10.0f %9.0f %8.0f %11.2f %10.2f\n", median(ef, n), median(el, n), median(tf, n),
                     median(tl, n), median(rf, n), median(rl, n) }'
    for format in csv json; do
        for i in 1 2 3 4 5 6; do
            t0=$(now_ns)
            "$BIN/rororoz-export" --db "$work/ten/com.zazazuv.app/zazazuv.db" --format "$format" --out "$work/export" >/dev/null
            echo $(( ($(now_ns) - t0) / 1000000 ))
        done | sed 1d | sort -n | sed -n 3p | awk -v f="$format" '{print "rororoz-export of the ten-year history, " f ": " $1 " ms wall (median of 5 after one warm-up)"}'
    done
    echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
    exit 0
fi

if [ "${2:-}" = pages ]; then
    for state in petdex today-review data-center; do
        set -- $(steady "$BIN/rororoz-bench-main-window" "$state")
        echo "main window $state: peak RSS ${1} MB, CPU ${2} %, ${3} wake-ups/s"
    done
    # The two pages of a long history in turn, the order swapped every round.
    for r in $(seq "${ROUNDS:-2}"); do
        if [ $((r % 2)) = 1 ]; then states="data-center-10y all-records-10y"; else states="all-records-10y data-center-10y"; fi
        for state in $states; do
            set -- $(steady "$BIN/rororoz-bench-main-window" "$state")
            echo "round $r, main window $state: resident ${4} MB (peak ${1} MB), CPU ${2} %, ${3} wake-ups/s"
        done
    done
    exit 0
fi

echo "start-up (ms, median of 5): floor $(median5 "$BIN/rororoz-bench-floor")  main window $(median5 "$BIN/rororoz-bench-main-window" idle)"
set -- $(steady "$BIN/rororoz-bench-floor"); echo "floor idle:            peak RSS ${1} MB, CPU ${2} %, ${3} wake-ups/s"
set -- $(steady "$BIN/rororoz-bench-floor" --animate); echo "floor at 60 fps:       peak RSS ${1} MB, CPU ${2} %, ${3} wake-ups/s"
for state in idle running overdue hidden; do
    set -- $(steady "$BIN/rororoz-bench-main-window" "$state")
    echo "main window $state: peak RSS ${1} MB, CPU ${2} %, ${3} wake-ups/s"
done
