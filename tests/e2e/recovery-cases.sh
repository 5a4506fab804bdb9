# End-to-end cases of the crash-recovery journal and the board's keys, sourced
# by e2e.sh (its harness: $karvo, $work, record, main_window, fail).

export XDG_STATE_HOME=$work/state
journals=$XDG_STATE_HOME/Karvo

# Starts the program with the arguments; $pid and $wid are its process and window.
# The wait ends with the window's first frame painted (KARVO_FIRST_PAINT_FD
# gets a byte as start-up ends and the loop is about to run). With another
# Karvo running, a window of the same title may be that one's: this program's
# is the one of its process (--all: xdotool joins conditions by "or" unless told).
start_karvo() {
    local painted
    painted=$(mktemp -p "$work" painted.XXXXXX)
    KARVO_FIRST_PAINT_FD=9 "$karvo" "$@" >>"$work/karvo.log" 2>&1 9>"$painted" & pid=$!
    pids+=("$pid")
    wid=
    for _ in $(seq 600); do
        if [[ -s $painted ]]; then
            wid=$(xdotool search --all --onlyvisible --pid "$pid" --name 'Karvo1.1' 2>/dev/null | head -n 1 || true)
            [[ -n $wid ]] && break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $wid ]] || { no_window_report "$pid"; fail "no window for $*"; }
    wait_maximised "$wid" || fail "the window is not maximised"
}

# The window of a box captioned Karvo, once one shows; none within the wait fails.
# (Every wait here is generous: the sanitizer build on a busy machine is slow to show.)
# A tenth of a second per try, $1 tries (a minute unless told). A check that no
# box comes first waits for a sign that the moment it would have come has
# passed (the board took a key or a click, a journal was written), then gives
# it a second: a box shown by then is up.
box_window() {
    local box
    for _ in $(seq "${1:-600}"); do
        box=$(xdotool search --onlyvisible --name '^Karvo$' 2>/dev/null | head -n 1 || true)
        [[ -n $box ]] && echo "$box" && return 0
        sleep 0.1
    done
    return 1
}
answer() {   # answer KEY: pressed in the box now showing
    local box
    box=$(box_window) || fail "no box to answer"
    xdotool windowactivate --sync "$box" key "$1"
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name '^Karvo$' 2>/dev/null | grep -qx "$box" || return 0
        sleep 0.1
    done
    fail "the box stayed"
}

# Board point ROW COL under the mouse, clicked (the board's first line at 100, 90).
click_point() {
    xdotool mousemove --window "$wid" $((100 + 30 * ($2 - 1))) $((90 + 30 * ($1 - 1))) click 1
}
keys() {
    xdotool windowactivate --sync "$wid" key "$@"
}

# The entry count of a record.
count_of() { od -An -tu2 -N2 "$1" | tr -d ' '; }
# The moves a journal holds: its last block ends with the length of the record's
# entries (8 bytes each), 16 bytes before the end. Run through $2 (a command
# prefix) when given.
journal_count() {
    local size
    size=$(${2:-} stat -c %s "$1") || return 1
    (( size >= 16 )) || return 1
    echo $(( $(${2:-} od -An -tu4 -j $((size - 16)) -N4 "$1" | tr -d ' ') / 8 ))
}
journal_files() { ls "$journals"/*.krvj 2>/dev/null || true; }
# Waits until one journal holds n moves; its path in $journal.
wait_journal() {
    for _ in $(seq 600); do
        journal=$(journal_files | head -n 1)
        [[ -n $journal && $(journal_count "$journal" 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    fail "no journal of $1 moves: $(ls -l "$journals" 2>&1)"
}
wait_no_journal() {
    for _ in $(seq 600); do
        [[ -z $(journal_files) ]] && return 0
        sleep 0.1
    done
    fail "a journal stayed: $(ls "$journals")"
}
wait_count() {   # wait_count FILE N
    for _ in $(seq 600); do
        [[ -f $1 && $(count_of "$1") == "$2" ]] && return 0
        sleep 0.1
    done
    fail "$1 does not hold $2 moves"
}
wait_gone() {   # the process ended by itself (a child not yet waited for is a zombie)
    for _ in $(seq 600); do
        [[ $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null || echo gone) =~ ^(Z|gone)$ ]] && { wait "$1" 2>/dev/null || true; return 0; }
        sleep 0.1
    done
    fail "the program did not end"
}

# The board pane as it shows now, once two shots agree.
board_shot() {
    settled_shot "$1" "$wid" -crop 740x700+0+40 +repage || fail "the board never settled"
}
same() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) == 0 ]]; }
# Waits until the board shows what the picture shows.
wait_board() {
    for _ in $(seq 300); do
        board_shot "$work/now.png"
        same "$work/now.png" "$1" && return 0
        sleep 0.1
    done
    fail "the board does not show $2"
}

case_recovery_after_kill() {
    record "$work/game.krv" 4 4
    start_karvo "$work/game.krv"
    [[ -z $(journal_files) ]] || fail "a journal for a game opened and not changed"
    click_point 10 10
    click_point 16 16
    wait_journal 3
    board_shot "$work/before.png"
    end_karvo -KILL "$pid"

    # A start with a file opens it as always, and keeps the journal.
    start_karvo "$work/game.krv"
    # The offer would come as the window shows, and block the board's keys:
    # one move back shows, so none came. Navigation leaves the journal alone.
    board_shot "$work/opened.png"
    keys Left
    wait_board_changed "$work/opened.png"
    ! box_window 10 >/dev/null 2>&1 || fail "a start with a file offered recovery"
    end_karvo "$pid"
    [[ -n $(journal_files) ]] || fail "the journal went with a start with a file"

    start_karvo
    answer Return   # Yes
    wait_board "$work/before.png" "the game as it was"
    # Unsaved, with its file: Save writes there, and the journal goes.
    keys ctrl+s
    wait_count "$work/game.krv" 3
    wait_no_journal
    end_karvo "$pid"

    # With No, the journal is gone and the start is as today.
    start_karvo
    board_shot "$work/empty.png"
    click_point 4 16
    wait_journal 1
    end_karvo -KILL "$pid"
    start_karvo
    answer alt+n
    wait_no_journal
    wait_board "$work/empty.png" "an empty board"
    end_karvo "$pid"
}

case_two_killed_give_two_offers() {
    start_karvo
    first=$pid first_wid=$wid
    click_point 4 4
    wait_journal 1
    start_karvo   # the first one's journal is its own: not offered
    # Both windows fill the screen at one place, and the window manager may
    # leave a new one it does not focus below the focused one: this one in
    # front, so the click is its own.
    xdotool windowactivate --sync "$wid"
    click_point 16 16
    for _ in $(seq 600); do [[ $(journal_files | wc -l) == 2 ]] && break; sleep 0.1; done
    [[ $(journal_files | wc -l) == 2 ]] || fail "two programs, not two journals"
    # The board took the click, so no offer stood in front of it.
    ! box_window 10 >/dev/null 2>&1 || fail "a running program's journal was offered"
    end_karvo -KILL "$first" "$pid"
    start_karvo
    answer alt+n
    answer alt+n
    wait_no_journal
    # A move played and kept: past the offers, and no third in front of the board.
    click_point 4 4
    wait_journal 1
    ! box_window 10 >/dev/null 2>&1 || fail "a third offer"
    end_karvo "$pid"
}

case_clean_ends_leave_no_journal() {
    # The answer No to the save prompt as the window closes (File, Exit).
    start_karvo
    click_point 4 4
    wait_journal 1
    keys alt+f x
    answer alt+n
    wait_gone "$pid"
    [[ -z $(ls -A "$journals") ]] || fail "left behind: $(ls "$journals")"

    # Saved, then the answer Yes as the window closes.
    record "$work/game.krv" 4 4
    start_karvo "$work/game.krv"
    click_point 10 10
    wait_journal 2
    keys ctrl+s
    wait_count "$work/game.krv" 2
    wait_no_journal
    click_point 16 16
    wait_journal 3
    keys alt+f x
    answer alt+y
    wait_gone "$pid"
    [[ $(count_of "$work/game.krv") == 3 ]] || fail "not saved as the window closed"
    [[ -z $(ls -A "$journals") ]] || fail "left behind: $(ls "$journals")"

    # A plain end by signal keeps an unsaved game for the next start.
    start_karvo
    click_point 4 4
    wait_journal 1
    end_karvo "$pid"
    [[ -n $(journal_files) ]] || fail "a signal's end lost the unsaved game"
}

case_full_disk_leaves_play_alone() {
    mkdir -p "$journals"
    if ! unshare -m true 2>/dev/null; then
        echo "skipped: no private mount namespace here (needs root or user namespaces)"
        return 0
    fi
    # A folder of its own on a full file system, seen by the program alone.
    unshare -m --propagation private sh -c '
        mount -t tmpfs -o size=64k,mode=0700 tmpfs "$1" || exit 97
        dd if=/dev/zero of="$1/fill" bs=4k 2>/dev/null
        shift; exec "$@"' sh "$journals" "$karvo" >>"$work/karvo.log" 2>&1 & pid=$!
    pids+=("$pid")
    wid=$(main_window) || { no_window_report "$pid"; fail "no window on a full disk"; }
    wait_maximised "$wid" || fail "the window is not maximised"
    board_shot "$work/empty.png"
    click_point 4 4
    click_point 10 10
    board_shot "$work/played.png"
    ! same "$work/empty.png" "$work/played.png" || fail "the stones do not show"
    in_ns() { nsenter -t "$pid" -m "$@"; }
    [[ -z $(in_ns sh -c "ls '$journals'/*.krvj 2>/dev/null") ]] || fail "a journal on a full disk"
    # Room again: the next move writes it.
    in_ns rm "$journals/fill"
    click_point 16 16
    for _ in $(seq 600); do
        j=$(in_ns sh -c "ls '$journals'/*.krvj 2>/dev/null" | head -n 1)
        [[ -n $j && $(journal_count "$j" "nsenter -t $pid -m" 2>/dev/null) == 3 ]] && break
        sleep 0.1
    done
    [[ -n $j ]] || fail "no journal once there was room"
    # The writer has been through the failed writes before this one: whatever
    # they had to say would show by now.
    ! box_window 10 >/dev/null 2>&1 || fail "a message on a full disk"
    end_karvo "$pid"
}

case_board_keys_and_wheel() {
    record "$work/game.krv" 1 1 1 2 1 3 1 4 1 5 1 6 1 7 1 8 1 9 1 10 1 11 1 12
    start_karvo "$work/game.krv"
    board_shot "$work/end.png"
    keys Left
    wait_board_changed "$work/end.png"
    board_shot "$work/left.png"
    keys Right
    wait_board "$work/end.png" "the end after Right"
    keys Page_Up
    wait_board_changed "$work/end.png"
    board_shot "$work/two.png"   # move 2
    keys End
    wait_board "$work/end.png" "the end after End"
    # Ctrl+G to move 2: as ten steps back show it.
    keys ctrl+g
    # Found by its UTF-8 title: in the C locale the legacy title that xdotool
    # matches holds the UTF-8 bytes as Latin-1.
    dialog=
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q '= "转到"$' && dialog=$w && break
        done
        [[ -n $dialog ]] && break
        sleep 0.1
    done
    [[ -n $dialog ]] || fail "no dialog for Ctrl+G"
    xdotool windowactivate --sync "$dialog" key ctrl+a type 2
    xdotool key Return
    wait_board "$work/two.png" "move 2 after Ctrl+G"
    keys Page_Down
    wait_board "$work/end.png" "the end after Page Down"
    keys Home
    wait_board_changed "$work/end.png"
    keys End
    wait_board "$work/end.png" "the end again"
    # The wheel over the board: up one move back, down one forward.
    xdotool mousemove --window "$wid" 370 360 click 4
    wait_board "$work/left.png" "one move back after the wheel"
    xdotool click 5
    wait_board "$work/end.png" "the end after the wheel"
    # The info panel active: the keys and the wheel do nothing. Back on the
    # board, one Left shows one move back, not two.
    keys F6 Left Home
    xdotool mousemove --window "$wid" 370 360 click 4
    keys F6 Left
    wait_board "$work/left.png" "one move back after the info panel's keys"
    end_karvo "$pid"
}

wait_board_changed() {
    for _ in $(seq 300); do
        board_shot "$work/now.png"
        same "$work/now.png" "$1" || return 0
        sleep 0.1
    done
    fail "the board did not change"
}

# A state folder others may write to, holding a copy that names a file of
# theirs: nothing is offered, and no copy is kept there. Given to another user
# when run as root; else only opened to everyone.
case_foreign_state_folder_is_not_used() {
    mkdir -p "$journals"
    record "$work/theirs.krv" 4 4
    # A copy as a program of that user would leave it, naming their file.
    start_karvo "$work/theirs.krv"
    click_point 10 10
    wait_journal 2
    end_karvo -KILL "$pid"
    if [[ $(id -u) == 0 ]]; then
        chown -R 65534:65534 "$XDG_STATE_HOME"
    fi
    chmod 0777 "$XDG_STATE_HOME" "$journals"
    local before
    before=$(ls -la "$journals")
    start_karvo
    click_point 16 16   # taken by the board: no offer stands in front of it
    ! box_window 10 >/dev/null 2>&1 || fail "a copy in a folder others may write was offered"
    [[ $(ls -la "$journals") == "$before" ]] || fail "the folder changed: $(ls -la "$journals")"
    grep -q "no recovery copy is kept" "$work/karvo.log" || fail "no line said why"
    end_karvo "$pid"
    [[ $(count_of "$work/theirs.krv") == 1 ]] || fail "their file changed"
}

# The copy's name made a link to another file between two stones: the next
# stone leaves that file as it was and puts a copy of Karvo's own there.
case_link_at_the_copys_name_is_replaced() {
    printf 'precious' >"$work/precious"
    start_karvo
    click_point 4 4
    wait_journal 1
    ln -sf "$work/precious" "$journal"
    click_point 10 10
    for _ in $(seq 600); do [[ ! -L $journal ]] && break; sleep 0.1; done
    [[ -f $journal && ! -L $journal ]] || fail "the link stayed"
    wait_journal 2
    [[ $(cat "$work/precious") == precious ]] || fail "the link's target was written"
    end_karvo -KILL "$pid"
    start_karvo
    answer Return
    click_point 16 16
    wait_journal 3   # the recovered game, two moves and one more
    end_karvo "$pid"
}

# The game's file written by another program after the kill: Yes brings the
# moves back as an untitled game, and Save asks for a name.
case_changed_file_comes_back_untitled() {
    record "$work/game.krv" 4 4 5 5
    start_karvo "$work/game.krv"
    click_point 10 10
    wait_journal 3
    end_karvo -KILL "$pid"
    record "$work/game.krv" 1 1 1 2 1 3 1 4 1 5 1 6 1 7 1 8 1 9 1 10 1 11 1 12
    start_karvo
    answer Return   # Yes
    keys ctrl+s
    local dialog=
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q '= "保存为"$' && dialog=$w && break
        done
        [[ -n $dialog ]] && break
        sleep 0.1
    done
    [[ -n $dialog ]] || fail "Save did not ask for a name"
    xdotool windowactivate --sync "$dialog" key Escape
    [[ $(count_of "$work/game.krv") == 12 ]] || fail "the other program's moves were lost"
    wait_journal 3
    end_karvo "$pid"
}

# A stone on the longest record a file may claim: the copy is offered again
# and the game saved past the bound opens without a message.
case_game_past_the_bound_is_kept_and_opens() {
    perl -e 'print "\xff\xff", pack("V", 1 << 20), pack("V2", 21, 21) x (1 << 20)' >"$work/long.krv"
    start_karvo "$work/long.krv"
    click_point 4 4
    wait_journal $(( (1 << 20) + 1 ))
    end_karvo -KILL "$pid"
    start_karvo
    answer Return
    keys ctrl+s
    for _ in $(seq 600); do
        [[ $(od -An -tu4 -j 2 -N4 "$work/long.krv" | tr -d ' ') == $(( (1 << 20) + 1 )) ]] && break
        sleep 0.1
    done
    [[ $(od -An -tu4 -j 2 -N4 "$work/long.krv" | tr -d ' ') == $(( (1 << 20) + 1 )) ]] || fail "not saved"
    wait_no_journal
    end_karvo "$pid"
    start_karvo "$work/long.krv"
    ! box_window 30 >/dev/null 2>&1 || fail "the saved game did not open"
    end_karvo "$pid"
}
