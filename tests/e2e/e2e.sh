#!/usr/bin/env bash
# End to end: the real program in its own Xvfb with openbox, driven by xdotool
# and checked by screenshots and the files it writes.
#   tests/e2e/e2e.sh path/to/karvo <case>
set -euo pipefail
karvo=$1
case_name=$2

work=$(mktemp -d)
pids=()
# Ends those of the processes given that are still this script's children. One
# that has ended was reaped at once, and its number may already be another
# program's anywhere on the machine (numbers wrap within minutes on a busy
# one): a kill by a bare number reached other tests' programs.
end_own() {
    local pid stat
    for pid in "$@"; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        stat=${stat##*) }   # past the name, which may hold anything
        stat=${stat#* }     # past the state: the parent
        [[ ${stat%% *} == "$$" ]] && kill "$pid" 2>/dev/null || true
    done
}
cleanup() {
    end_own "${pids[@]}"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# KARVO_E2E_KEEP=DIR keeps a failed case's screenshots and log there.
fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${KARVO_E2E_KEEP:-} ]]; then
        mkdir -p "$KARVO_E2E_KEEP" && cp "$work"/*.png "$work"/*.log "$KARVO_E2E_KEEP"/ 2>/dev/null || true
    fi
    exit 1
}

# Nothing of the user's own is read or written.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1
# Under the sanitizers: the system libraries' own leaks are forgiven by library
# name, which needs whole stacks; the fast unwinder loses them inside libraries
# built without frame pointers (D-Bus's, now and then).
if [[ -n ${LSAN_OPTIONS:-} ]]; then
    export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0"
fi

# Xvfb picks a free display itself and writes its number to fd 3. Servers that
# start and end at the same moment elsewhere on the machine can leave that
# number briefly unusable (a client reaches the ending server, or none): then
# the display is given up and a fresh server started.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_display() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 & xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
    [[ -s $work/display ]] || return 1
    export DISPLAY=:$(head -n 1 "$work/display")
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || return 1
    openbox >/dev/null 2>&1 & openbox=$!
    pids+=("$openbox")
    for _ in $(seq 300); do
        wm_up && return 0
        kill -0 "$openbox" 2>/dev/null || return 1   # it could not open the display
        sleep 0.1
    done
    return 1
}
started=
for _ in 1 2 3; do
    start_display && { started=1; break; }
    end_own "${openbox:-}" "$xvfb"
done
[[ -n $started ]] || fail "no X server with a window manager came up"

# A session bus of its own, as every desktop has. Without one, D-Bus would
# autolaunch a bus by forking the program from inside Qt's accessibility
# set-up; under the sanitizers that child can deadlock on the allocator's lock
# (a thread held it at the fork), and the window never came up.
if command -v dbus-daemon >/dev/null; then
    # A child of this script, not a daemon of its own, so that it is ended as
    # the rest is, by a number that is surely still its.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 & bus_pid=$!
    pids+=("$bus_pid")
    for _ in $(seq 100); do [[ $(wc -l <"$work/bus") -ge 1 ]] && break; sleep 0.1; done
    [[ $(wc -l <"$work/bus") -ge 1 ]] || fail "no session bus came up"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
else
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus   # refused at once: no autolaunch
fi

# record FILE ROW COL ROW COL ...: a game record of those stones.
record() {
    local file=$1; shift
    local n=$(($# / 2))
    {
        printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8)))"
        for v in "$@"; do printf "\\x$(printf %02x "$v")\\x00\\x00\\x00"; done
    } >"$file"
}

# The program's main window, once it is mapped.
main_window() {
    local wid
    for _ in $(seq 300); do
        # A search can fail on a window that vanishes under it: ask again.
        wid=$(xdotool search --onlyvisible --name 'Karvo1.1' 2>/dev/null | head -n 1 || true)
        [[ -n $wid ]] && echo "$wid" && return 0
        sleep 0.1
    done
    return 1
}

# What there is to know when a window that must come never did: the
# program's output, the windows on the screen and where its threads stand.
no_window_report() {
    local pid=$1
    cat "$work/karvo.log" >&2
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program had ended" >&2
        return
    fi
    echo "--- the windows on the screen" >&2
    xwininfo -root -tree 2>&1 | grep -v 'has no name' | head -n 40 >&2 || true
    echo "--- its child processes" >&2
    ps -o pid,stat,wchan:20,args --ppid "$pid" >&2 || true
    if command -v gdb >/dev/null; then
        echo "--- the program's threads" >&2
        timeout 60 gdb -p "$pid" -batch -nx -ex 'thread apply all bt 30' 2>&1 | grep -E '^(#|Thread)' | head -n 150 >&2 || true
    fi
}

# end_karvo [-SIGNAL] PID...: sends the signal (TERM unless told) and waits for
# each program to end, up to KARVO_E2E_END_LIMIT seconds (30 unless told). One
# that hangs on its way out would show only as the test's time-out: it is
# named with the case, its threads' stacks are printed, it is killed, and the
# case fails. The wait ends with the program; the limit runs beside it.
end_karvo() {
    local signal=TERM pid watch hung=
    [[ $1 == -* ]] && { signal=${1#-}; shift; }
    kill -s "$signal" "$@" 2>/dev/null || true
    for pid in "$@"; do
        # Still unreaped while this shell waits for it, so the number is surely its.
        (
            sleep "${KARVO_E2E_END_LIMIT:-30}" </dev/null >/dev/null 2>&1 & limit=$!
            trap 'kill "$limit" 2>/dev/null; exit 0' TERM
            wait "$limit"
            echo "--- case $case_name: karvo ($pid) did not end within ${KARVO_E2E_END_LIMIT:-30} s of SIG$signal" >&2
            if command -v gdb >/dev/null; then
                timeout 60 gdb -p "$pid" -batch -nx -ex 'thread apply all bt 30' 2>&1 \
                    | grep -E '^(#|Thread)' | head -n 150 >&2 || true
            fi
            : >"$work/hung.$pid"
            kill -9 "$pid" 2>/dev/null || true
        ) & watch=$!
        wait "$pid" 2>/dev/null || true
        kill "$watch" 2>/dev/null || true
        wait "$watch" 2>/dev/null || true
        [[ -e $work/hung.$pid ]] && hung+=" $pid"
    done
    [[ -z $hung ]] || fail "karvo did not end:$hung"
}

wait_maximised() {
    local wid=$1
    for _ in $(seq 300); do
        xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' \
            && xprop -id "$wid" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT' && return 0
        sleep 0.1
    done
    return 1
}

# Takes a screenshot of window $2 into $1 (import's options after them) once
# two shots in a row are alike; fails to settle after about 30 s.
settled_shot() {
    local shot=$1 wid=$2; shift 2
    import -window "$wid" "$@" "$shot"
    for _ in $(seq 150); do
        sleep 0.2
        import -window "$wid" "$@" "$work/again.png"
        [[ $(compare -metric AE "$shot" "$work/again.png" null: 2>&1 || true) == 0 ]] && return 0
        mv "$work/again.png" "$shot"
    done
    return 1
}

# Starts the program with the arguments, waits for its maximised window and
# takes a screenshot of it into $1.
shot_of() {
    local shot=$1; shift
    "$karvo" "$@" >"$work/karvo.log" 2>&1 & local pid=$!
    pids+=("$pid")   # ended on the way out, whatever happens
    local wid
    wid=$(main_window) || { no_window_report "$pid"; fail "no window for $*"; }
    wait_maximised "$wid" || fail "the window is not maximised"
    # Painted at its maximised size.
    settled_shot "$shot" "$wid" || fail "the window never settled"
    end_karvo "$pid"
    # Gone from the screen before the next start looks for its window.
    for _ in $(seq 100); do
        [[ -z $(xdotool search --onlyvisible --name 'Karvo1.1' 2>/dev/null) ]] && return 0
        sleep 0.1
    done
    fail "the window stayed after the program ended"
}

case $case_name in
record_shows_its_moves_maximised)
    # Three stones on the diagonal: the board must differ from an empty game's.
    record "$work/three.krv" 4 4 10 10 16 16
    shot_of "$work/empty.png"
    shot_of "$work/three.png" "$work/three.krv"
    changed=$(compare -metric AE "$work/empty.png" "$work/three.png" null: 2>&1 || true)
    echo "pixels changed by the record: $changed"
    [[ ${changed%%.*} -gt 500 ]] || fail "the opened record does not show"
    ;;
print_to_pdf_shows_the_board)
    record "$work/game.krv" 4 4 10 10
    "$karvo" -pt "$work/game.krv" "$work/board.pdf" driver port || fail "printing ended with $?"
    [[ -z $(xdotool search --onlyvisible --name 'Karvo1.1' 2>/dev/null) ]] || fail "a window was shown"
    [[ -s $work/board.pdf ]] || fail "no PDF written"
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r50 -sOutputFile="$work/page.png" "$work/board.pdf"
    mean=$(convert "$work/page.png" -format '%[fx:mean]' info:)
    echo "mean brightness of the page: $mean"
    awk -v m="$mean" 'BEGIN { exit !(m < 0.97) }' || fail "the page is blank"

    # Crisp: the page rendered back at the screen's density (the printer works
    # in screen pixels) shows the board as
    # the program's own picture of it does, pixel for pixel but for the text.
    "$karvo" -pt "$work/game.krv" "$work/view.png" driver port || fail "the picture ended with $?"
    # (Qt's logical density here, 96 dpi: the X server gives no Xft.dpi.)
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r96 -sOutputFile="$work/page_screen.png" "$work/board.pdf"
    # Where the page puts the view: roughly where the boxes around everything
    # not white say, then exactly where a patch of the board matches best.
    box_origin() { convert "$1" -format '%@' info: | sed 's/.*+\([0-9]*\)+\([0-9]*\)$/\1 \2/'; }
    read -r px py < <(box_origin "$work/page_screen.png"; echo)
    read -r vx vy < <(box_origin "$work/view.png"; echo)
    read -r vw vh < <(identify -format '%w %h\n' "$work/view.png")
    convert "$work/view.png" -crop 120x120+250+250 +repage "$work/patch.png"
    best= best_dx=0 best_dy=0
    for dy in $(seq -8 8); do
        for dx in $(seq -8 8); do
            convert "$work/page_screen.png" -crop "120x120+$((px - vx + dx + 250))+$((py - vy + dy + 250))" +repage "$work/try.png"
            n=$(compare -metric AE "$work/try.png" "$work/patch.png" null: 2>&1 || true)
            n=${n%%.*}
            if [[ -z $best || $n -lt $best ]]; then best=$n best_dx=$dx best_dy=$dy; fi
        done
    done
    convert "$work/page_screen.png" -crop "${vw}x${vh}+$((px - vx + best_dx))+$((py - vy + best_dy))" +repage "$work/crop.png"
    differ=$(compare -metric AE "$work/crop.png" "$work/view.png" null: 2>&1 || true)
    echo "pixels of the page that differ from the view: $differ of $((vw * vh))"
    [[ ${differ%%.*} -lt $((vw * vh / 500)) ]] || fail "the printed board is not the view's pixels (blurred?)"
    ;;
qt_switches_change_nothing)
    # Qt's own switches are not the program's: the title stays, nothing is mirrored.
    # (Qt would take the game's name for the title, and mirror the window.)
    record "$work/three.krv" 4 4 10 10 16 16
    shot_of "$work/plain.png" "$work/three.krv"
    shot_of "$work/switched.png" -reverse -qwindowtitle "$work/three.krv"
    changed=$(compare -metric AE "$work/plain.png" "$work/switched.png" null: 2>&1 || true)
    echo "pixels changed by Qt's switches: $changed"
    [[ ${changed%%.*} -eq 0 ]] || fail "a Qt switch changed the window"
    ;;
clicked_stones_repaint_as_a_full_repaint)
    # Stones clicked, one removed by hand and a step back repaint only what
    # they changed; the window then shows what a full repaint (after a
    # minimise and a restore) shows, at both densities.
    settle() { settled_shot "$2" "$1" || fail "the window never settled"; }
    for scale in 1 2; do
        # The first game's recovery copy is not offered to the second.
        export QT_SCALE_FACTOR=$scale XDG_STATE_HOME=$work/state-$scale
        "$karvo" >"$work/karvo.log" 2>&1 & pid=$!
        pids+=("$pid")
        wid=$(main_window) || { no_window_report "$pid"; fail "no window"; }
        wait_maximised "$wid" || fail "the window is not maximised"
        settle "$wid" "$work/start.png"
        # Points two apart in the board's upper left, below the bars: a press
        # a little off its point still takes a point of its own.
        at() { echo $(((100 + ($2 - 1) * 30) * scale)) $(((85 + ($1 - 1) * 30) * scale)); }
        for p in "2 2" "2 4" "4 2" "4 4" "2 6" "6 2" "6 6" "4 6" "6 4" "8 8" "2 8" "8 2"; do
            xdotool mousemove --window "$wid" $(at $p) click 1
        done
        xdotool mousemove --window "$wid" $(at 4 4) click 3
        xdotool mousemove --window "$wid" $(at 8 6) click 1
        xdotool key --window "$wid" ctrl+t
        settle "$wid" "$work/partial.png"
        xdotool windowminimize --sync "$wid"
        xdotool windowactivate --sync "$wid"
        settle "$wid" "$work/full.png"
        changed=$(compare -metric AE "$work/start.png" "$work/full.png" null: 2>&1 || true)
        differ=$(compare -metric AE "$work/partial.png" "$work/full.png" null: 2>&1 || true)
        echo "scale $scale: pixels the game changed $changed, that differ from a full repaint $differ"
        [[ ${changed%%.*} -gt $((2000 * scale * scale)) ]] || fail "the stones do not show at scale $scale"
        [[ $differ == 0 ]] || fail "the window differs from its full repaint at scale $scale"
        end_karvo "$pid"
        for _ in $(seq 100); do
            [[ -z $(xdotool search --onlyvisible --name 'Karvo1.1' 2>/dev/null) ]] && break
            sleep 0.1
        done
    done
    ;;
starts_without_a_display)
    record "$work/game.krv" 4 4 10 10
    headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$karvo" "$@" >"$work/out.txt" 2>&1; }
    # Printing to a file needs no display.
    headless -pt "$work/game.krv" "$work/board.pdf" driver port || fail "headless printing to a PDF ended with $?"
    [[ -s $work/board.pdf ]] || fail "no PDF written without a display"
    headless -pt "$work/game.krv" "$work/board.png" driver port || fail "headless printing to a PNG ended with $?"
    [[ $(identify -format '%w' "$work/board.png") -ge 650 ]] || fail "no board picture written without a display"
    # Anything else says why it cannot start, and ends with a failure, not an abort.
    for args in "" "$work/game.krv"; do
        status=0
        headless $args || status=$?
        [[ $status -eq 1 ]] || fail "a start without a display ended with $status"
        grep -q '找不到图形显示' "$work/out.txt" || fail "no message for a start without a display: $(cat "$work/out.txt")"
    done
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$karvo" >"$work/out.txt" 2>&1 || status=$?
    [[ $status -eq 1 ]] || fail "a start with an unreachable display ended with $status"
    grep -q '找不到图形显示' "$work/out.txt" || fail "no message for an unreachable display"
    # Printing without a game says so.
    for switch in -p -pt; do
        status=0
        headless $switch || status=$?
        [[ $status -eq 1 ]] || fail "$switch without a file ended with $status"
        grep -q '没有指定要打印的棋谱文件' "$work/out.txt" || fail "$switch without a file: $(cat "$work/out.txt")"
    done
    # A message while printing headless goes to the error stream, and nothing waits.
    status=0
    headless -pt "$work/missing.krv" "$work/never.pdf" || status=$?
    [[ $status -eq 1 ]] || fail "printing a missing file ended with $status"
    grep -q '没有找到' "$work/out.txt" || fail "no message for a missing file: $(cat "$work/out.txt")"
    ;;
*)
    # Cases kept in files of their own, one function each: case_<name>.
    for cases in "$(dirname "$0")"/*-cases.sh; do source "$cases"; done
    declare -F "case_$case_name" >/dev/null || fail "unknown case $case_name"
    "case_$case_name"
    ;;
esac
echo "ok: $case_name"
