# Warnings for the project's own targets only: JUCE's sources trip GCC 12's
# -Wdangling-pointer dozens of times, and we do not own that code.
function(vesk_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                             -Woverloaded-virtual -Wno-unused-parameter)
endfunction()
