# Runs morvik-data's char command and act info's character keywords in a scratch directory:
# cmake -DTOOL=... -DCONVERT=... -DWORK=... -P this file. Checks the built-in table, a default.txt that
# changes one row and stops at an unknown name, a missing file, and the keywords of a sprite built here
# (absent ones 0, a negative resistance 0, the drops with "nothing").
include(${CMAKE_CURRENT_LIST_DIR}/../files/tool_command_frame.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_line text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: no line matching [${pattern}] in\n${text}")
    endif()
endfunction()

run(0 char list)
expect_line("${out}" "\nrick   0  58  58  54  54   4   6   5   5   0   0  30   0   0  30   2  30  25  25  20   0   1   0  rick1b.act rick1t.act\n"
    "rick's built-in row")
expect_line("${out}" "\nsnaik  9  74  74  70  70  60  50  50  30  30 " "snaik's built-in row")

file(WRITE ${WORK}/default.txt "armi 10 20 30 40 1 2 3 4 5 6 7 8 9 60 1 2 3 4 5 6 7 1\n\nnobody 1 1\nrick 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n")
run(0 char list default.txt)
expect_line("${out}" "\narmi   1  10  20  30  40   1   2   3   4   5   6   7   8   9  60   1   2   3   4   5   6   7   1  armi2b.act armi2t.act\n"
    "armi as default.txt gives it, its stage choosing the sprites")
expect_line("${out}" "\nrick   0  58  58  54 " "rick after the unknown name keeps its row")
run(1 char list missing.txt)
run(2 char list a.txt b.txt)
run(2 char)

execute_process(COMMAND ${CONVERT} -size 2x2 xc:red PNG8:${WORK}/f.png RESULT_VARIABLE status)
expect_equal("${status}" "0" "ImageMagick drawing f.png")
file(WRITE ${WORK}/foe.src "sprites foe.spr\nframe f.png 0 0\naction stand 0\naction @hp 40\naction @power 9\naction @eye 30\naction @res-f -20\naction @res-w 60\naction @item 7 0 11\naction @sfx 45 44 41 40\n")
run(0 act build foe.src -o foe.act)
run(0 act info foe.act)
expect_line("${out}" "as a character: hp 40, mp 0, power 9, speed 0, tohit 0, guard 0, eye 30 \\(sees 8 cells\\), addexp 0\n"
    "statistics")
expect_line("${out}" "  resistances: fire 0, ice 0, lightning 0, wind 60, la 0\n" "resistances")
expect_line("${out}" "  drops: 7 nothing 11\n" "drops")
expect_line("${out}" "  spell item: 0\n  sounds: death 45, hurt 44, blows 41 and 40\n" "spell and sounds")
