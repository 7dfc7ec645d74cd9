# Builds and checks the content makers' guide's examples (docs/content-guide.md) with the content tool:
# cmake -DTOOL=... -DCONVERT=... -DEXAMPLES=... -DWORK=... -P this file. The pictures are kept as
# ImageMagick pixel enumerations and turned into PNG files here; the map and the sprite must build, and the
# scripts must pass the script check against the example item list and scene file, the item list the
# item check and the scene file the scene check. The scene file itself
# is loaded by the scene loader's test (tests/game).
include(${EXAMPLES}/../../tests/files/tool_command_frame.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB examples ${EXAMPLES}/*.txt ${EXAMPLES}/*.map ${EXAMPLES}/*.src)
file(COPY ${examples} DESTINATION ${WORK})
foreach(picture tiles flower)
    execute_process(COMMAND ${CONVERT} ${picture}.txt PNG32:${picture}.png WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status ERROR_VARIABLE e)
    expect_equal("${status}" "0" "ImageMagick ${picture}: ${e}")
endforeach()

run(0 map build meadow.map -o meadow.tmp)
run(0 map info meadow.tmp)
string(REGEX MATCH "^size: 18 x 12 cells" size "${out}")
expect_equal("${size}" "size: 18 x 12 cells" "the example map's size")
run(0 act build flower.act.src -o flower.act)
run(0 act info flower.act)
string(REGEX MATCH "stand: 0" action "${out}")
expect_equal("${action}" "stand: 0" "the example sprite's action")
run(0 script check script-e.txt --items item00.txt --scenes scene.txt)
expect_equal("${out}" "" "the example scripts' check")
run(0 item check item00.txt)
expect_equal("${out}" "" "the example item list's check")
# The example scene's map is the example map, in an archive of its own; its sprites are only named.
run(0 pak create examples.pak meadow.tmp)
run(1 scene check scene.txt --archives examples.pak)
expect_equal("${out}" "scene.txt:14: talker: character \"farmer.act\" is in no archive
scene.txt:15: user0: character \"slime.act\" is in no archive
scene.txt:18: box0: sprite file \"chest.act\" is in no archive
scene.txt:19: door: sprite file \"door.act\" is in no archive
" "the example scene's check with only its map")
run(0 scene check scene.txt)
expect_equal("${out}" "" "the example scene's check")
