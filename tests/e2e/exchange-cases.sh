# End-to-end cases of games from other programs and the count, sourced by
# e2e.sh (its harness and the helpers of recovery-cases.sh).

# The colour at x y of a picture, as ImageMagick names it.
pixel_of() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# An SGF given on the command line opens; C with the board active shows the
# count (a black mark in black's corner, a white one in white's), C again or a
# stone takes it away.
case_sgf_opens_and_the_count_key() {
    printf '(;GM[1]SZ[19];B[ba];W[rs];B[ab];W[sr];B[dd])' >"$work/corners.sgf"
    start_karvo "$work/corners.sgf"
    board_shot "$work/plain.png"
    keys c
    wait_board_changed "$work/plain.png"
    board_shot "$work/counted.png"
    # Points (1, 1) and (19, 19) in the board pane's picture.
    [[ $(pixel_of "$work/counted.png" 100 50) =~ ^(black|srgb\(0,0,0\))$ ]] ||
        fail "no black mark in black's corner: $(pixel_of "$work/counted.png" 100 50)"
    [[ $(pixel_of "$work/counted.png" 640 590) =~ ^(white|srgb\(255,255,255\))$ ]] ||
        fail "no white mark in white's corner: $(pixel_of "$work/counted.png" 640 590)"
    keys c
    wait_board "$work/plain.png" "the board without the count"
    keys c
    wait_board "$work/counted.png" "the count again"
    click_point 10 10
    wait_board_changed "$work/counted.png"
    board_shot "$work/played.png"
    [[ $(pixel_of "$work/played.png" 100 50) == "$(pixel_of "$work/plain.png" 100 50)" ]] ||
        fail "the count stayed after a stone"
}
