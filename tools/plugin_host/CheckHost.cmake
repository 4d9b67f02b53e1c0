# Runs the plug-in host for one CTest case and checks what it printed and wrote.
#
#   -DHOST=<host executable> -DMODE=generate|info|startup|render|fail|reduction
#   -DARGS=<arguments, '|' separated>
#   generate: -DWORK=<folder> [-DEXTRA_ARGS=... -DMORE_ARGS=...: further runs' arguments]
#   info:     the description: buses, parameters, programs, what the plug-in reported while it
#             was prepared and in its first block, latency
#   startup:  ARGS start the LV2 with --lv2-startup: every parameter reported at its default
#   render:   -DINPUT=<input WAV> -DOUTPUT=<output WAV>
#             [-DCHANGES=<key>=<parameter name>=<value>@<seconds>@<first sample of its block>|...]
#   fail:     -DEXPECT=<regular expression the error output must match>
#             [-DEXPECT_ALSO=<another one, anywhere in the error output>]
#   reduction: -DSIGNAL=<demo signal tool> -DWORK=<folder> [-DSPEECH=<folder of speech clips>]
#             ARGS loads the plug-in; speech over noise is made, Learn is held over the lead-in
#             and the noise reduction, the speech level, the delay and the alignment are checked.
#   Any mode: -DFAKE_HOME=<folder> -DHOME_BUNDLES=others|copy=<.lv2 bundle>: the host runs with
#             that folder, made afresh, as its HOME, and its ~/.lv2 holds other plug-ins' bundles
#             (a valid one and a broken one) or a copy of the given bundle.

if(FAKE_HOME)
    file(REMOVE_RECURSE "${FAKE_HOME}")
    file(MAKE_DIRECTORY "${FAKE_HOME}/.lv2")
    if(HOME_BUNDLES STREQUAL "others")
        file(WRITE "${FAKE_HOME}/.lv2/another.lv2/manifest.ttl"
            "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
            "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
            "<urn:example:another-plugin> a lv2:Plugin ; lv2:binary <another.so> ; rdfs:seeAlso <another.ttl> .\n")
        file(WRITE "${FAKE_HOME}/.lv2/broken.lv2/manifest.ttl" "this is not Turtle <urn:example:broken\n")
    elseif(HOME_BUNDLES MATCHES "^copy=(.+)$")
        file(COPY "${CMAKE_MATCH_1}" DESTINATION "${FAKE_HOME}/.lv2")
    else()
        message(FATAL_ERROR "unknown HOME_BUNDLES '${HOME_BUNDLES}'")
    endif()
    set(host_command "${CMAKE_COMMAND}" -E env "HOME=${FAKE_HOME}" "${HOST}")
else()
    set(host_command "${HOST}")
endif()

function(run_host out_var)
    string(REPLACE "|" ";" _args "${ARGN}")
    execute_process(COMMAND ${host_command} ${_args}
        RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 120)
    message("$ ${HOST} ${_args}\n${_out}${_err}")
    set(${out_var}_result "${_result}" PARENT_SCOPE)
    set(${out_var}_out "${_out}" PARENT_SCOPE)
    set(${out_var}_err "${_err}" PARENT_SCOPE)
endfunction()

function(expect_success name)
    if(NOT "${${name}_result}" STREQUAL "0")
        message(FATAL_ERROR "the host failed (${${name}_result})")
    endif()
    if(NOT "${${name}_err}" STREQUAL "")
        message(FATAL_ERROR "the host wrote to its error output")
    endif()
endfunction()

function(expect_match text regex what)
    if(NOT "${text}" MATCHES "${regex}")
        message(FATAL_ERROR "missing ${what}: no match for ${regex}")
    endif()
endfunction()

function(number_of text label out_var)
    if(NOT "${text}" MATCHES "\n${label}: ([^\n]+)\n")
        message(FATAL_ERROR "no '${label}:' line")
    endif()
    set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The plug-in's ten parameters: index, name, plain minimum, maximum and default.
set(expected_parameters
    "0|Threshold|-1|1|0"
    "1|Attack|0.1|800|10"
    "2|Release|1|800|100"
    "3|Smooth|0|1|0"
    "4|Treble|0|6|1.5"
    "5|HPF|0|200|50"
    "6|Lookahead|0|1|1"
    "7|Mix|0|1|1"
    "8|Learn|0|1|0"
    "9|Gain|-12|12|0")

function(check_description text)
    expect_match("${text}" "Plug-in: Hushlon \\((VST3|LV2)\\)" "the plug-in's name")
    expect_match("${text}" "Input buses: 1\n  \\[0\\] \"Input\" 2 channels \\([^)]*\\), enabled, main\n" "the stereo input bus")
    expect_match("${text}" "Output buses: 1\n  \\[0\\] \"Output\" 2 channels \\([^)]*\\), enabled, main\n" "the stereo output bus")

    # Each format adds a host bypass parameter of its own. VST3 keeps the plug-in's order; LV2
    # lists the parameters in an order of its own, so there they are found by name alone.
    if(NOT "${text}" MATCHES "\nParameters: (10|11)\n")
        message(FATAL_ERROR "the plug-in does not show its ten parameters")
    endif()
    if("${CMAKE_MATCH_1}" STREQUAL "11")
        expect_match("${text}" "\n  \\[[0-9]+\\] [^\n]*\\(host bypass\\)\n" "the format's bypass parameter")
    endif()

    foreach(row IN LISTS expected_parameters)
        string(REPLACE "|" ";" row "${row}")
        list(GET row 0 index)
        list(GET row 1 name)
        list(GET row 2 low)
        list(GET row 3 high)
        list(GET row 4 default)
        string(REPLACE "." "\\." low "${low}")
        string(REPLACE "." "\\." high "${high}")
        string(REPLACE "." "\\." default "${default}")
        set(position "[0-9]+")
        if("${text}" MATCHES "Plug-in: Hushlon \\(VST3\\)")
            set(position "${index}")
        endif()
        expect_match("${text}"
            "\n  \\[${position}\\] id \"[^\"\n]*\" name \"${name}\" range ${low} \\.\\. ${high} default ${default} "
            "parameter ${index} ${name} from ${low} to ${high}, default ${default}")
    endforeach()

    # The one program by its name. JUCE's VST3 hosting lists programs only for plug-ins with more
    # than one; LV2 shows the preset that JUCE's wrapper makes of it.
    if("${text}" MATCHES "Plug-in: Hushlon \\(LV2\\)")
        expect_match("${text}" "\nPrograms: 1\n  \\[0\\] \"Default\"\n" "the one program, named \"Default\"")
    endif()

    # The plug-in tells an LV2 host every value in its first block: JUCE's LV2 hosting has
    # restored a state into the instance it prepared. (JUCE's VST3 hosting does not connect the
    # plug-in's controller before it prepares it, so what a VST3 plug-in would tell a host there
    # is not seen here; the unit tests check that it tells nothing.)
    if("${text}" MATCHES "Plug-in: Hushlon \\(LV2\\)")
        expect_reports("${text}" "while prepared and in its first block" "\\[[0-9]+\\] ")
    endif()

    expect_match("${text}" "\nLatency: [0-9]+ samples at [0-9.]+ Hz\n" "the latency")
endfunction()

# Every parameter reported once, at its default: "<prefix>\"<name>\" = <default>" lines.
function(expect_reports text when prefix)
    list(LENGTH expected_parameters count)
    expect_match("${text}" "\nReported by the plug-in ${when}: ${count}\n" "${count} values reported ${when}")
    foreach(row IN LISTS expected_parameters)
        string(REPLACE "|" ";" row "${row}")
        list(GET row 1 name)
        list(GET row 4 default)
        string(REPLACE "." "\\." default "${default}")
        expect_match("${text}" "\n  ${prefix}\"${name}\" = ${default}[ \n]" "${name} reported ${when} at ${default}")
    endforeach()
endfunction()

if(MODE STREQUAL "generate")
    file(MAKE_DIRECTORY "${WORK}")
    foreach(arguments IN ITEMS "${ARGS}" "${EXTRA_ARGS}" "${MORE_ARGS}")
        if(arguments)
            run_host(run "${arguments}")
            expect_success(run)
        endif()
    endforeach()

elseif(MODE STREQUAL "info")
    run_host(run "${ARGS}")
    expect_success(run)
    check_description("${run_out}")

elseif(MODE STREQUAL "startup")
    run_host(run "${ARGS}")
    expect_success(run)
    expect_reports("${run_out}" "at start-up" "")

elseif(MODE STREQUAL "render")
    file(REMOVE "${OUTPUT}")
    run_host(run "${ARGS}")
    expect_success(run)
    expect_match("${run_out}" "Plug-in: Hushlon \\((VST3|LV2)\\)" "the plug-in's name")
    expect_match("${run_out}" "\nLatency: [0-9]+ samples at [0-9.]+ Hz after rendering\n" "the latency")

    # Each scripted change reaches the parameter of the intended name, at the start of the block
    # that holds its time.
    string(REPLACE "|" ";" changes "${CHANGES}")
    foreach(change IN LISTS changes)
        if(NOT change MATCHES "^([^=]+)=([^=]+)=([^@]+)@([^@]+)@([0-9]+)$")
            message(FATAL_ERROR "bad CHANGES entry ${change}")
        endif()
        expect_match("${run_out}"
            "\nChange: \"${CMAKE_MATCH_1}\" -> \\[[0-9]+\\] \"${CMAKE_MATCH_2}\" = ${CMAKE_MATCH_3} at ${CMAKE_MATCH_4} s, block [0-9]+ from sample ${CMAKE_MATCH_5}\n"
            "the change ${change}")
    endforeach()

    run_host(in --analyse "${INPUT}")
    expect_success(in)
    run_host(out --analyse "${OUTPUT}")
    expect_success(out)

    foreach(field Frames Channels Rate)
        number_of("${in_out}" ${field} in_value)
        number_of("${out_out}" ${field} out_value)
        if(NOT in_value STREQUAL out_value)
            message(FATAL_ERROR "${field}: input ${in_value}, output ${out_value}")
        endif()
    endforeach()

    expect_match("${out_out}" "\nBits: 32 float\n" "32-bit float output")
    expect_match("${out_out}" "\nNon-finite: 0\n" "finite output")
    number_of("${out_out}" Peak peak)
    if(peak STREQUAL "0" OR NOT peak MATCHES "^[0-9]")
        message(FATAL_ERROR "the output is silent (peak ${peak})")
    endif()

elseif(MODE STREQUAL "reduction")
    if(NOT SPEECH)
        set(SPEECH "/usr/share/sounds/alsa")
    endif()

    function(run_signal out_var)
        string(REPLACE "|" ";" _args "${ARGN}")
        execute_process(COMMAND "${SIGNAL}" ${_args}
            RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 120)
        message("$ ${SIGNAL} ${_args}\n${_out}${_err}")
        if(NOT "${_result}" STREQUAL "0")
            message(FATAL_ERROR "the demo signal tool failed (${_result})")
        endif()
        set(${out_var} "${_out}" PARENT_SCOPE)
    endfunction()

    function(expect_at_least what value limit)
        if(NOT value GREATER_EQUAL limit)
            message(FATAL_ERROR "${what}: ${value}, expected at least ${limit}")
        endif()
        message("${what}: ${value} (at least ${limit})")
    endfunction()

    run_signal(made "make|--out-dir|${WORK}|--speech-dir|${SPEECH}|--snr-db|15|--lead-in|2")

    # Learn is held over the noise-only lead-in, released just before the first word.
    set(learn "--set|8Learn=1@0|--set|8Learn=0@1.9")
    function(render input output)
        run_host(run "${ARGS}|--input|${WORK}/${input}|--output|${WORK}/${output}|--block-size|512|${ARGN}")
        expect_success(run)
        if(NOT "${run_out}" MATCHES "\nLatency: ([0-9]+) samples at [0-9.]+ Hz after rendering\n")
            message(FATAL_ERROR "no latency after rendering")
        endif()
        set(latency "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endfunction()

    # Before learning the plug-in only delays, by exactly the latency it reports.
    render(noisy.wav passed.wav)
    run_signal(found "delay|--reference|${WORK}/noisy.wav|--processed|${WORK}/passed.wav|--max-lag|20000")
    expect_match("${found}" "delay: ${latency} samples\n" "a pass-through delay equal to the reported latency (${latency})")

    # Speech + noise and speech - noise through the same settings give the processed speech alone.
    function(measure settings reduced_var changed_var)
        render(noisy.wav out.wav ${learn} ${settings})
        render(noisy-inverted.wav out-inverted.wav ${learn} ${settings})
        run_signal(figures "measure|--segments|${WORK}/segments.txt|--reference|${WORK}/noisy.wav|--processed|${WORK}/out.wav|--latency|${latency}|--processed-inverted|${WORK}/out-inverted.wav|--speech|${WORK}/speech.wav")
        if(NOT "${figures}" MATCHES "reduced by (-?[0-9.]+) dB")
            message(FATAL_ERROR "no noise reduction figure")
        endif()
        set(${reduced_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        if(NOT "${figures}" MATCHES "changed by (-?[0-9.]+) dB")
            message(FATAL_ERROR "no speech level figure")
        endif()
        set(${changed_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endfunction()

    measure("" reduced changed)
    expect_at_least("noise reduction in the gaps, default settings (dB)" "${reduced}" 20)

    measure("--set|Smooth=0.5@0" reduced changed)
    expect_at_least("noise reduction in the gaps, Smooth 0.5 (dB)" "${reduced}" 15)
    string(REGEX REPLACE "^-" "" change_size "${changed}")
    if(NOT change_size LESS 3)
        message(FATAL_ERROR "speech level changed by ${changed} dB with Smooth 0.5, expected less than 3 dB")
    endif()
    message("speech level change, Smooth 0.5 (dB): ${changed} (less than 3 either way)")

    # The dry and the processed paths leave the plug-in aligned: Mix 0 against Mix 1 peaks at lag 0.
    render(noisy.wav mix0.wav ${learn} "--set|Mix=0@0")
    render(noisy.wav mix1.wav ${learn} "--set|Mix=1@0")
    run_signal(found "delay|--reference|${WORK}/mix0.wav|--processed|${WORK}/mix1.wav|--min-lag|-64|--max-lag|64|--start-seconds|2")
    expect_match("${found}" "delay: 0 samples\n" "Mix 0 and Mix 1 aligned")

elseif(MODE STREQUAL "fail")
    run_host(run "${ARGS}")
    if("${run_result}" STREQUAL "0")
        message(FATAL_ERROR "the host succeeded where it should have failed")
    endif()
    expect_match("${run_err}" "(^|\n)error: [^\n]*${EXPECT}" "the error message")
    if(EXPECT_ALSO)
        expect_match("${run_err}" "${EXPECT_ALSO}" "the error's details")
    endif()

else()
    message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
