# End-to-end cases of the desktop's feedback, lists and the keyboard; sourced by e2e.sh.

# waits_for FILE PATTERN: until a line of FILE matches (an extended regex), for at most 30 s.
waits_for() {
    for _ in $(seq 300); do
        grep -Eq "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# A launcher that asked for start-up feedback (StartupNotify=true) hears that
# the program is up once its window shows.
case_startup_notification_completes() {
    local watch=${KARVO_STARTUP_WATCH:?the start-up notification reader}
    "$watch" >"$work/startup.log" 2>&1 & pids+=("$!")
    waits_for "$work/startup.log" '^watching$' || fail "the notification reader did not start"
    local id="karvo-e2e-$$_TIME0"
    DESKTOP_STARTUP_ID=$id "$karvo" >"$work/karvo.log" 2>&1 & local pid=$!
    pids+=("$pid")
    local wid
    wid=$(main_window) || { no_window_report "$pid"; fail "no window"; }
    waits_for "$work/startup.log" "^remove: ID=$id\$" || fail "the start-up was never completed: $(cat "$work/startup.log")"
}

# A game opened from the command line and saved again reaches the desktop's
# list of recent files, as a file chooser or dock reads it.
case_recent_games_reach_the_desktop_list() {
    record "$work/opened game.krv" 4 4 10 10
    "$karvo" "$work/opened game.krv" >"$work/karvo.log" 2>&1 & local pid=$!
    pids+=("$pid")
    main_window >/dev/null || { no_window_report "$pid"; fail "no window"; }
    local list=$XDG_DATA_HOME/recently-used.xbel
    local href="file://${work// /%20}/opened%20game.krv"
    local xpath="//*[local-name()='bookmark'][@href='$href']"
    for _ in $(seq 300); do [[ -s $list ]] && break; sleep 0.1; done
    [[ $(xmllint --xpath "string($xpath//*[local-name()='mime-type']/@type)" "$list") == application/x-karvo ]] \
        || fail "the opened game is not listed with its type: $(cat "$list" 2>/dev/null)"
    [[ $(xmllint --xpath "string($xpath//*[local-name()='application']/@name)" "$list") == org.karvo.Karvo ]] \
        || fail "the list does not name the program's desktop id"
}

# A screen reader's view, read through AT-SPI: the board, the panel, every
# button and menu item named, and a game of stones, a pass and a removal followed.
case_screen_reader_follows_a_game() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [[ -x $launcher ]] || fail "at-spi2-core is not installed"
    "$launcher" --launch-immediately >"$work/atspi.log" 2>&1 & pids+=("$!")
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$karvo" >"$work/karvo.log" 2>&1 & local pid=$!
    pids+=("$pid")
    local wid
    wid=$(main_window) || { no_window_report "$pid"; fail "no window"; }
    /usr/bin/python3 "$(dirname "$0")/atspi-follow.py" "$wid" || fail "the accessibility tree did not follow the game"
}

# A whole game from the keyboard alone: played, through the menus, stepped
# through, saved, a new one and the saved one opened again; followed through
# AT-SPI, the saved record read byte by byte.
case_whole_game_from_the_keyboard() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [[ -x $launcher ]] || fail "at-spi2-core is not installed"
    "$launcher" --launch-immediately >"$work/atspi.log" 2>&1 & pids+=("$!")
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$karvo" >"$work/karvo.log" 2>&1 & local pid=$!
    pids+=("$pid")
    local wid
    wid=$(main_window) || { no_window_report "$pid"; fail "no window"; }
    wait_maximised "$wid" || fail "the window is not maximised"
    /usr/bin/python3 "$(dirname "$0")/keyboard-game.py" "$wid" "$work" || fail "the game from the keyboard went wrong"
}

# A start that prints or exports shows no window: it completes the launcher's
# start-up itself, whether Qt's GUI started for it (a drawing) or not.
case_startup_completes_without_a_window() {
    local watch=${KARVO_STARTUP_WATCH:?the start-up notification reader}
    "$watch" >"$work/startup.log" 2>&1 & pids+=("$!")
    waits_for "$work/startup.log" '^watching$' || fail "the notification reader did not start"
    record "$work/game.krv" 4 4 10 10
    local n=0 args
    for args in "-pt game.krv board.pdf driver port" "--export game.krv board.png" "--export game.krv game.sgf"; do
        n=$((n + 1))
        local id="karvo-e2e-$$-${n}_TIME0"
        (cd "$work" && DESKTOP_STARTUP_ID=$id "$karvo" $args >"$work/karvo.log" 2>&1) \
            || fail "karvo $args ended with $?: $(cat "$work/karvo.log")"
        waits_for "$work/startup.log" "^remove: ID=$id\$" || fail "karvo $args never completed its start-up: $(cat "$work/startup.log")"
    done
    [[ -s $work/board.pdf && -s $work/board.png && -s $work/game.sgf ]] || fail "not everything was written"
    [[ -z $(xdotool search --onlyvisible --name 'Karvo1.1' 2>/dev/null) ]] || fail "a window was shown"
}
