# Runs morvik-data's audio commands on sounds of the demo's generator, in a scratch directory:
# cmake -DTOOL=... -DGENERATOR=... -DWORK=... -P this file. Checks the WAV files' sizes and headers, that a
# track decoded to WAV encodes back to a track of the same layout, the resampling of a sound effect, and
# the exit statuses of errors and usage errors.
include(${CMAKE_CURRENT_LIST_DIR}/../files/tool_command_frame.cmake)

function(file_size path out)
    file(SIZE ${WORK}/${path} size)
    set(${out} ${size} PARENT_SCOPE)
endfunction()

# The little-endian 32-bit value at a byte offset of a file.
function(read_u32 path offset out)
    file(READ ${WORK}/${path} hex OFFSET ${offset} LIMIT 4 HEX)
    string(SUBSTRING ${hex} 0 2 b0)
    string(SUBSTRING ${hex} 2 2 b1)
    string(SUBSTRING ${hex} 4 2 b2)
    string(SUBSTRING ${hex} 6 2 b3)
    math(EXPR value "0x${b3}${b2}${b1}${b0}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK} RESULT_VARIABLE status)
expect_equal("${status}" "0" "the demo's sound generator")

# A track to WAV: 16-bit at the track's rate and channels, every decoded sample in the data chunk.
run(0 audio towav track01.pcm --track -o track.wav)
read_u32(track01.pcm 4 rate)
read_u32(track01.pcm 8 channels)
read_u32(track01.pcm 12 samples)
read_u32(track.wav 24 wavRate)
read_u32(track.wav 40 dataBytes)
expect_equal("${wavRate}" "${rate}" "the WAV keeps the track's rate")
math(EXPR expected "${samples} * 2 + (${samples} % 2) * 2 * (${channels} - 1)")
expect_equal("${dataBytes}" "${expected}" "the WAV holds every decoded sample")

# ... and back: the same header, the same number of codes.
run(0 audio track track.wav -o again.pcm)
file(READ ${WORK}/track01.pcm original LIMIT 16 HEX)
file(READ ${WORK}/again.pcm encoded LIMIT 16 HEX)
expect_equal("${encoded}" "${original}" "a track encoded from its own WAV has the same header")
file_size(track01.pcm originalSize)
file_size(again.pcm encodedSize)
expect_equal("${encodedSize}" "${originalSize}" "a track encoded from its own WAV has the same size")

# A sound effect to WAV and, halved in rate, back.
run(0 audio towav select.snd --sfx 22050 -o select.wav)
file_size(select.snd effectSize)
read_u32(select.wav 40 dataBytes)
expect_equal("${dataBytes}" "${effectSize}" "an effect's WAV holds one byte per sample")
run(0 audio sfx select.wav -o half.snd --rate 11025)
file_size(half.snd halfSize)
math(EXPR expected "${effectSize} * 11025 / 22050")
expect_equal("${halfSize}" "${expected}" "resampling to half the rate halves the samples")

# Errors and usage errors.
run(2 audio towav select.snd -o x.wav)
run(2 audio towav select.snd --sfx 0 -o x.wav)
run(2 audio sfx select.wav)
run(2 audio mix)
run(1 audio towav nowhere.snd --sfx 8000 -o x.wav)
if(NOT err MATCHES "^morvik-data: nowhere.snd: ")
    message(FATAL_ERROR "a missing input is named: ${err}")
endif()
run(1 audio towav select.snd --sfx 8000 -o no-such-folder/x.wav)
if(NOT err MATCHES "^morvik-data: no-such-folder/x.wav: " OR EXISTS ${WORK}/no-such-folder)
    message(FATAL_ERROR "an output that cannot be written is named and nothing is left: ${err}")
endif()
run(1 audio towav sfx.txt --track -o x.wav)
if(NOT err MATCHES "^morvik-data: music: sfx.txt: ")
    message(FATAL_ERROR "a track with a bad header: ${err}")
endif()
# A WAV faster than the game plays becomes an effect only at a rate chosen for it.
execute_process(COMMAND sox -n -r 384000 -b 16 ${WORK}/fast.wav synth 0.01 sine 440 RESULT_VARIABLE status)
expect_equal("${status}" "0" "sox makes a 384 kHz WAV")
run(1 audio sfx fast.wav -o fast.snd)
expect_equal("${err}" "morvik-data: fast.wav: 384000 Hz is above what the game plays; choose --rate\n"
    "an effect faster than the game plays")
run(0 audio sfx fast.wav -o fast.snd --rate 48000)
run(1 audio track select.snd -o x.pcm)
expect_equal("${err}" "morvik-data: select.snd: not a RIFF WAVE file\n" "a track from a file that is no WAV")
run(0 help audio)
if(NOT out MATCHES "morvik-data audio towav" OR NOT out MATCHES "morvik-data audio sfx" OR
   NOT out MATCHES "morvik-data audio track")
    message(FATAL_ERROR "help audio names every audio command:\n${out}")
endif()
