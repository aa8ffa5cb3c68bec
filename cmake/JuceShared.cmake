# JUCE's modules are compiled exactly once, into static libraries that every
# target links (the sound core, the tests, the benchmarks and later the app).
# Compiling them per target would cost about a minute and a half each time.
#
# vesk_juce_audio holds only the modules the sound core needs, so the core can be
# built, tested and benchmarked with no GUI module at all.

# Debian strips JUCE's bundled codecs: the system's FLAC, Ogg Vorbis and zlib stand in.
pkg_check_modules(VESK_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg zlib)

set(VESK_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

add_library(vesk_juce_audio STATIC)
target_link_libraries(vesk_juce_audio
    PRIVATE
        juce::juce_core
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_recommended_config_flags
    PUBLIC
        PkgConfig::VESK_CODECS)
target_compile_definitions(vesk_juce_audio PUBLIC ${VESK_JUCE_DEFINITIONS})

# The module targets are interface libraries that carry their sources; linking them
# PUBLIC would compile JUCE again in every consumer. Consumers get the include paths
# and the module definitions only.
target_include_directories(vesk_juce_audio SYSTEM INTERFACE
    $<TARGET_PROPERTY:vesk_juce_audio,INCLUDE_DIRECTORIES>)
target_compile_definitions(vesk_juce_audio INTERFACE
    $<TARGET_PROPERTY:vesk_juce_audio,COMPILE_DEFINITIONS>)
