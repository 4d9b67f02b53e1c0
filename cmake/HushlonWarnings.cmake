# Warnings: strict for the project's own sources, silent for JUCE's.

set(HUSHLON_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wunused -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
    # Only a note that 32-byte vectors are passed differently than by GCC before 4.6; nothing
    # crosses a binary boundary with them.
    -Wno-psabi)

if(HUSHLON_WERROR)
    list(APPEND HUSHLON_WARNING_FLAGS -Werror)
endif()

# Applies the project's warning flags to the given source files only, so that the JUCE module
# sources compiled into the same targets keep JUCE's own settings.
function(hushlon_own_warnings sources)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${HUSHLON_WARNING_FLAGS}")
endfunction()

# JUCE's headers are included as system headers, so that their warnings (GCC 12 reports false
# -Wdangling-pointer ones from them) do not drown ours.
function(hushlon_quiet_juce target)
    target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        get_target_property(_generated ${target} JUCE_GENERATED_SOURCES_DIRECTORY)
        if(_generated)
            target_include_directories(${target} SYSTEM PRIVATE "${_generated}")
        endif()
    endif()
endfunction()
