# End-to-end cases of the status bar, sourced by e2e.sh (helpers in recovery-cases.sh).

# The lock-key panes at the status bar's right end, once two shots in a row agree.
lock_panes_shot() {
    local shot=$1
    import -window "$wid" -gravity SouthEast -crop 300x24+0+0 +repage "$shot"
    for _ in $(seq 300); do
        sleep 0.1
        import -window "$wid" -gravity SouthEast -crop 300x24+0+0 +repage "$work/panes-again.png"
        same "$shot" "$work/panes-again.png" && return 0
        mv "$work/panes-again.png" "$shot"
    done
    fail "the lock-key panes never settled"
}
# Waits until the panes show what the picture shows.
wait_lock_panes() {
    for _ in $(seq 300); do
        lock_panes_shot "$work/panes.png"
        same "$work/panes.png" "$1" && return 0
        sleep 0.1
    done
    fail "the lock-key panes do not show $2"
}
wait_lock_panes_changed() {
    for _ in $(seq 300); do
        lock_panes_shot "$work/panes.png"
        same "$work/panes.png" "$1" || return 0
        sleep 0.1
    done
    fail "the lock-key panes did not change after $2"
}

case_lock_keys_light_their_panes() {
    start_karvo
    lock_panes_shot "$work/off.png"
    keys Caps_Lock
    wait_lock_panes_changed "$work/off.png" "Caps Lock"
    lock_panes_shot "$work/caps.png"
    keys Num_Lock
    wait_lock_panes_changed "$work/caps.png" "Num Lock"
    keys Caps_Lock Num_Lock
    wait_lock_panes "$work/off.png" "every key off again"
    end_karvo "$pid"
}
