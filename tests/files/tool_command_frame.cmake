# The frame shared by the content tool's command tests (included by tests/files/tool_pak_commands.cmake and
# tests/audio/tool_audio_commands.cmake; the including script defines TOOL and WORK).

# Runs morvik-data with the arguments after expected_status in WORK and fails unless it exits with
# expected_status; leaves its standard output in `out` and its standard error in `err`.
function(run expected_status)
    execute_process(COMMAND ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "morvik-data ${ARGN}: status ${status}, expected ${expected_status}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${what}:\n  got      [${actual}]\n  expected [${expected}]")
    endif()
endfunction()
