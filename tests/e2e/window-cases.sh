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
        # Where it ends up once the window manager and Qt are done with it.
        local x= again
        for _ in $(seq 100); do
            again=$(frame_centre_x "$box")
            [[ $again == "$x" ]] && break
            x=$again
            sleep 0.2
        done
        awk -v a="$x" -v b="$middle" 'BEGIN { d = a - b; exit !(d <= 2 && d >= -2) }' \
            || fail "refusal $refusal centred at $x, the window at $middle"
        answer Return
    done
    kill "$pid" && wait "$pid" 2>/dev/null || true
}
