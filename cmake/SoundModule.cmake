# Tones go through Qt Multimedia, which brings the sound system's libraries with it. The
# program loads them at the first tone rather than at start: the tone output (Beep) is built
# into a module of its own, loaded by the speaker (Speaker) from the folder of the program's
# modules, and no library of the program links Qt Multimedia.
# Its sources sit in src/platform/sound/, apart from both platform libraries.
set(KM_SOUND_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/sound/Beep.cpp ${CMAKE_SOURCE_DIR}/src/platform/sound/Beep.h)

# The module carries its own copy of the tone output's interface; only its entry point is
# visible from outside.
add_library(km290q-sound MODULE ${KM_SOUND_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/sound/SoundModule.cpp
                                ${CMAKE_SOURCE_DIR}/src/platform/SoundModule.h
                                ${CMAKE_SOURCE_DIR}/src/platform/ToneOutput.h)
target_include_directories(km290q-sound PRIVATE src)
target_link_libraries(km290q-sound PRIVATE Qt6::Core Qt6::Multimedia)
set_target_properties(km290q-sound PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                              CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
add_dependencies(km290q km290q-sound)

# The tone output's own tests link it directly.
add_library(km_sound STATIC ${KM_SOUND_SOURCES})
target_link_libraries(km_sound PUBLIC km_platform Qt6::Multimedia)
if(TARGET tst_Beep)
    target_link_libraries(tst_Beep PRIVATE km_sound)
endif()
