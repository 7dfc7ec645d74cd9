# Runs morvik-data's pak and cat commands in a scratch directory: cmake -DTOOL=... -DWORK=... -P this file.
# Checks the listing, the extraction, the lookup of cat across the start-up archives and patches, the
# byte-for-byte repeatability of create, and the exit statuses of errors and usage errors.
include(${CMAKE_CURRENT_LIST_DIR}/tool_command_frame.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src ${WORK}/out)
string(REPEAT "knight 12 walk 3 4\n" 200 repeated)
file(WRITE ${WORK}/src/scene.txt "${repeated}")
file(WRITE ${WORK}/src/tiny.txt "ab")
file(WRITE ${WORK}/src/patched.txt "from the patch")

run(0 pak create visual.pak src/scene.txt src/tiny.txt Dir/Named.txt=src/tiny.txt)
run(0 pak create again.pak src/scene.txt src/tiny.txt Dir/Named.txt=src/tiny.txt)
file(SHA256 ${WORK}/visual.pak first)
file(SHA256 ${WORK}/again.pak second)
expect_equal("${first}" "${second}" "the same inputs give the same archive")

run(0 pak list visual.pak)
if(NOT out MATCHES "^scene\\.txt compressed ([0-9]+) 3800\ntiny\\.txt stored 2 2\nDir/Named\\.txt stored 2 2\n$")
    message(FATAL_ERROR "pak list:\n${out}")
endif()
if(NOT CMAKE_MATCH_1 LESS 600)
    message(FATAL_ERROR "a text of 200 equal lines should compress far below 600 bytes, not ${CMAKE_MATCH_1}")
endif()

run(0 pak create stored.pak --store src/scene.txt)
run(0 pak list stored.pak)
expect_equal("${out}" "scene.txt stored 3800 3800\n" "pak create --store")

run(0 pak extract visual.pak -C out)
file(READ ${WORK}/out/scene.txt extracted)
expect_equal("${extracted}" "${repeated}" "extracted compressed entry")
file(READ "${WORK}/out/Dir\\Named.txt" extracted)
expect_equal("${extracted}" "ab" "a '/' in an entry name becomes '\\' in the file name")
run(1 pak extract visual.pak -C out TINY.TXT missing.txt)
expect_equal("${err}" "morvik-data: missing.txt: not found in visual.pak\n" "extracting a missing entry")

# cat registers the start-up archives in order: hpatch.002 wins over visual.pak.
run(0 pak create hpatch.002 tiny.txt=src/patched.txt)
run(0 cat TINY.txt)
expect_equal("${out}" "from the patch" "cat finds the newest archive's entry")
run(0 cat dir/named.txt -o out/named.copy)
file(READ ${WORK}/out/named.copy copied)
expect_equal("${copied}" "ab" "cat -o")
run(1 cat nowhere.txt)
expect_equal("${err}" "morvik-data: nowhere.txt: not found\n" "cat of a missing name")

run(2 pak)
run(2 pak list)
run(2 cat)
run(1 pak list src/tiny.txt)
run(1 pak create bad.pak src/missing.txt)
run(1 pak create bad.pak src/tiny.txt TINY.TXT=src/scene.txt)
run(0 help pak)
run(0 help cat)
if(NOT out MATCHES "^usage: morvik-data cat NAME")
    message(FATAL_ERROR "help cat:\n${out}")
endif()
