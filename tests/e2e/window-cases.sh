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
    kill "$pid" && wait "$pid" 2>/dev/null || true
}
