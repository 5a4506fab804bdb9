# End-to-end cases of the main window's boxes, menus and lists, sourced by
# e2e.sh (helpers in recovery-cases.sh).

# The x of the middle of a window, its decorations included (as the window
# manager frames it: the frame is the client's parent below the root).
frame_centre_x() {
    local frame=$1 parent
    while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ { print $4 }') \
        && [[ -n $parent && $parent != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ]]; do
        frame=$parent
    done
    xwininfo -id "$frame" | awk '/Absolute upper-left X:/ { x = $4 } /Width:/ { w = $2 } END { print x + w / 2 }'
}

centred() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 2 && d >= -2) }'; }

# Each short refusal, the first and a later one, sits in the middle of the
# main window, as the save prompt does.
case_boxes_sit_in_the_middle() {
    start_karvo
    local middle
    middle=$(frame_centre_x "$wid")
    board_shot "$work/empty.png"
    click_point 1 1
    wait_board_changed "$work/empty.png"
    # Presses apart by more than a double click's distance, each a press of its own.
    for refusal in 1 2 3; do
        case $refusal in
        3) xdotool mousemove --window "$wid" 370 390 click 3 ;;                # 无效点!: nothing to remove
        *) xdotool mousemove --window "$wid" $((130 - 20 * refusal)) 90 click 1 ;;  # 禁手!: taken
        esac
        local box
        box=$(box_window) || fail "no box for refusal $refusal"
        # Where it ends up once the window manager and Qt are done with it: a
        # box is placed again when its layout settles, which may come after it
        # shows, so the wait is for the middle itself.
        local x=
        for _ in $(seq 600); do
            x=$(frame_centre_x "$box")
            centred "$x" "$middle" && break
            sleep 0.1
        done
        centred "$x" "$middle" || fail "refusal $refusal centred at $x, the window at $middle"
        answer Return
    done
    end_karvo "$pid"
}

# The root window's pixels under the 编辑 menu's popup, once two shots agree.
edit_menu_shot() {
    local shot=$1 x y
    read -r x y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
    local area=180x90+$((x + 60))+$((y + 20))
    import -window root -crop "$area" +repage "$shot"
    for _ in $(seq 300); do
        sleep 0.1
        import -window root -crop "$area" +repage "$work/menu-again.png"
        same "$shot" "$work/menu-again.png" && return 0
        mv "$work/menu-again.png" "$shot"
    done
    fail "the menu never settled"
}

# In 编辑, where every item is disabled, the keys' current item shows.
case_disabled_menu_items_show_as_current() {
    start_karvo
    xdotool mousemove --window "$wid" 85 8 click 1
    edit_menu_shot "$work/menu-open.png"
    xdotool key Down
    edit_menu_shot "$work/menu-first.png"
    same "$work/menu-open.png" "$work/menu-first.png" && fail "the first item does not show as current"
    xdotool key Down
    edit_menu_shot "$work/menu-second.png"
    same "$work/menu-first.png" "$work/menu-second.png" && fail "the second item does not show as current"
    xdotool key Escape
    end_karvo "$pid"
}

# The window of Ctrl+G's question, once it shows. Found by its UTF-8 title: in
# the C locale the legacy title that xdotool matches holds the bytes as Latin-1.
goto_dialog() {
    local w
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
            LC_ALL=C.UTF-8 xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -q '= "转到"$' && echo "$w" && return 0
        done
        sleep 0.1
    done
    return 1
}

# Ctrl+G on a 12-move game: 13 typed stays 13 and goes nowhere (not to move 1);
# 12 is taken as typed.
case_goto_takes_the_number_typed_or_none() {
    record "$work/game.krv" 1 1 1 2 1 3 1 4 1 5 1 6 1 7 1 8 1 9 1 10 1 11 1 12
    start_karvo "$work/game.krv"
    board_shot "$work/end.png"
    keys Home
    wait_board_changed "$work/end.png"
    board_shot "$work/start.png"
    keys ctrl+g
    local dialog
    dialog=$(goto_dialog) || fail "no dialog for Ctrl+G"
    xdotool windowactivate --sync "$dialog" key ctrl+a type 13
    xdotool key Return
    # Refused: the question is still there to take a key (a box that had gone
    # could not be activated), and Escape ends it.
    xdotool windowactivate --sync "$dialog" key Escape || fail "13 on a 12-move game was taken"
    for _ in $(seq 600); do
        xwininfo -id "$dialog" 2>/dev/null | grep -q 'IsViewable' || break
        sleep 0.1
    done
    board_shot "$work/after.png"
    same "$work/after.png" "$work/start.png" || fail "13 on a 12-move game went somewhere"
    keys ctrl+g
    dialog=$(goto_dialog) || fail "no dialog for the second Ctrl+G"
    xdotool windowactivate --sync "$dialog" key ctrl+a type 12
    xdotool key Return
    wait_board "$work/end.png" "move 12 after Ctrl+G"
    end_karvo "$pid"
}

# A display whose socket is there but whose server never answers (stopped,
# hung), and one whose socket nobody listens on any more: each start ends with
# Karvo's own message and status 1, with no word of Qt's about its plugins.
case_display_that_does_not_answer() {
    local n=
    for candidate in $(seq 180 240); do
        [[ -e /tmp/.X11-unix/X$candidate || -e /tmp/.X$candidate-lock ]] && continue
        n=$candidate
        break
    done
    [[ -n $n ]] || fail "no free display number"
    mkdir -p /tmp/.X11-unix
    # listen: the kernel takes the connection, nobody ever reads from it.
    python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
if sys.argv[2] == "listen":
    s.listen(8)
    print("ready", flush=True)
    time.sleep(600)
else:
    print("ready", flush=True)
' "/tmp/.X11-unix/X$n" listen >"$work/silent.ready" & local silent=$!
    pids+=("$silent")
    for _ in $(seq 100); do [[ -s $work/silent.ready ]] && break; sleep 0.1; done
    [[ -s $work/silent.ready ]] || fail "the silent display did not come up"
    local status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$n timeout 60 "$karvo" >"$work/out.txt" 2>&1 || status=$?
    [[ $status -eq 1 ]] || fail "a start on a silent display ended with $status: $(cat "$work/out.txt")"
    grep -q '找不到图形显示，无法打开 Karvo 的窗口。' "$work/out.txt" || fail "no message for a silent display: $(cat "$work/out.txt")"
    # Printing to a file needs no display, and passes the silent one by.
    record "$work/game.krv" 4 4 10 10
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$n timeout 60 "$karvo" -pt "$work/game.krv" "$work/board.png" \
        driver port >"$work/out.txt" 2>&1 || status=$?
    [[ $status -eq 0 && -s $work/board.png ]] || fail "printing beside a silent display ended with $status: $(cat "$work/out.txt")"

    kill "$silent" 2>/dev/null || true
    wait "$silent" 2>/dev/null || true

    # The same socket left behind, nobody listening.
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$n "$karvo" >"$work/out.txt" 2>&1 || status=$?
    rm -f "/tmp/.X11-unix/X$n"
    [[ $status -eq 1 ]] || fail "a start on a dead display ended with $status"
    grep -q '找不到图形显示' "$work/out.txt" || fail "no message for a dead display: $(cat "$work/out.txt")"
    grep -q 'qt\.qpa' "$work/out.txt" && fail "Qt's own words beside ours: $(cat "$work/out.txt")"
    return 0
}

# The recent-file list as the settings file holds it: "File1=... File2=...".
recent_list() {
    local conf="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Karvo.conf"
    [[ -f $conf ]] || return 0
    awk '/^\[/ { on = ($0 == "[Recent%20File%20List]") } on && /^File[0-9]+=/ { print }' "$conf" | sort | tr '\n' ' '
}
wait_recent_list() {
    for _ in $(seq 600); do
        [[ $(recent_list) == "$1" ]] && return 0
        sleep 0.1
    done
    fail "the recent files are $(recent_list), not $1"
}

# Three running Karvos share the settings file: the first, which read the list
# before the others wrote theirs, opens a game from its File menu. The file
# then holds the four most recent games, each once, most recent first.
case_recent_files_of_several_karvos() {
    for game in a0 a1 b1 b2; do record "$work/$game.krv" 4 4; done
    local conf="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Karvo.conf"
    mkdir -p "$(dirname "$conf")"
    printf '[Recent%%20File%%20List]\nFile1=%s\n' "$work/a0.krv" >"$conf"
    start_karvo "$work/a1.krv"
    local first=$wid first_pid=$pid
    wait_recent_list "File1=$work/a1.krv File2=$work/a0.krv "
    start_karvo "$work/b1.krv"
    local second_pid=$pid
    wait_recent_list "File1=$work/b1.krv File2=$work/a1.krv File3=$work/a0.krv "
    start_karvo "$work/b2.krv"
    wait_recent_list "File1=$work/b2.krv File2=$work/b1.krv File3=$work/a1.krv File4=$work/a0.krv "
    # The first one's menu still shows a1 and a0, as slots 1 and 2. The menu, once
    # open, is one more of the program's windows on the screen.
    local windows
    windows=$(xdotool search --onlyvisible --classname karvo 2>/dev/null | wc -l)
    xdotool windowactivate --sync "$first" key alt+f
    for _ in $(seq 600); do
        (($(xdotool search --onlyvisible --classname karvo 2>/dev/null | wc -l) > windows)) && break
        sleep 0.1
    done
    xdotool key 2
    wait_recent_list "File1=$work/a0.krv File2=$work/b2.krv File3=$work/b1.krv File4=$work/a1.krv "
    end_karvo "$first_pid" "$second_pid" "$pid"
}
