# The install layout, the desktop integration and the Debian package.
#
# The layout under the prefix is fixed, since the program finds its files from where it is
# (src/platform/ProgramFolder.h): bin/ the programs, lib/km290q/ their modules,
# share/km290q/ their read-only data. It works under any prefix and with DESTDIR.
set(KM_MAINTAINER "KM290Q developers <km290q@example.org>" CACHE STRING "Maintainer named in the package")
set(KM_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(KM_GENERATED ${CMAKE_BINARY_DIR}/generated)

install(TARGETS km290q RUNTIME DESTINATION bin)
if(TARGET km290q-cli)
    install(TARGETS km290q-cli RUNTIME DESTINATION bin)
endif()
install(TARGETS km290q-sound LIBRARY DESTINATION lib/km290q)
install(FILES language/english.ini language/chinese.ini language/mysetup.ini DESTINATION share/km290q/language)
if(KM_TEMPLATES)
    install(FILES ${KM_TEMPLATES} DESTINATION share/km290q/Init)
endif()

# The release date in the form the Debian changelog wants ("Sun, 13 Dec 2026 00:00:00 +0000").
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${KM_RELEASE_DATE})
set(km_year ${CMAKE_MATCH_1})
math(EXPR km_month "${CMAKE_MATCH_2}")
math(EXPR km_day "${CMAKE_MATCH_3}")
set(km_y ${km_year})
set(km_m ${km_month})
if(km_m LESS 3) # Zeller: January and February count as months 13 and 14 of the year before
    math(EXPR km_m "${km_m} + 12")
    math(EXPR km_y "${km_y} - 1")
endif()
math(EXPR km_weekday "(${km_day} + (13 * (${km_m} + 1)) / 5 + ${km_y} + ${km_y} / 4 - ${km_y} / 100 + ${km_y} / 400) % 7")
set(km_weekdays Sat Sun Mon Tue Wed Thu Fri)
set(km_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET km_weekdays ${km_weekday} km_weekday_name)
math(EXPR km_month_index "${km_month} - 1")
list(GET km_months ${km_month_index} km_month_name)
set(KM_RELEASE_DATE_RFC2822 "${km_weekday_name}, ${km_day} ${km_month_name} ${km_year} 00:00:00 +0000")

# Desktop entry, metadata, file type, manual pages: the version and the name come from here.
configure_file(${KM_PACKAGING}/km290q.desktop.in ${KM_GENERATED}/${KM_APP_ID}.desktop @ONLY)
configure_file(${KM_PACKAGING}/km290q.metainfo.xml.in ${KM_GENERATED}/${KM_APP_ID}.metainfo.xml @ONLY)
configure_file(${KM_PACKAGING}/changelog.in ${KM_GENERATED}/changelog @ONLY)
install(FILES ${KM_GENERATED}/${KM_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${KM_GENERATED}/${KM_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KM_PACKAGING}/km290q.mime.xml DESTINATION share/mime/packages RENAME ${KM_APP_ID}.xml)
install(FILES ${KM_PACKAGING}/km290q.svg DESTINATION share/icons/hicolor/scalable/apps RENAME ${KM_APP_ID}.svg)
install(FILES ${KM_PACKAGING}/copyright README.md DESTINATION share/doc/km290q)

# Compressed as Debian keeps them; man reads them so under any prefix.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(km_pages km290q)
if(TARGET km290q-cli)
    list(APPEND km_pages km290q-cli)
endif()
set(km_compressed)
foreach(page IN LISTS km_pages)
    configure_file(${KM_PACKAGING}/${page}.1.in ${KM_GENERATED}/${page}.1.in @ONLY)
    add_custom_command(OUTPUT ${KM_GENERATED}/${page}.1
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_man_pages>
                ${KM_GENERATED}/${page}.1.in ${KM_GENERATED}/${page}.1
        DEPENDS make_man_pages ${KM_GENERATED}/${page}.1.in ${CMAKE_SOURCE_DIR}/language/english.ini VERBATIM)
    add_custom_command(OUTPUT ${KM_GENERATED}/${page}.1.gz
        COMMAND ${GZIP_PROGRAM} -9nf -k ${KM_GENERATED}/${page}.1
        DEPENDS ${KM_GENERATED}/${page}.1 VERBATIM)
    list(APPEND km_compressed ${KM_GENERATED}/${page}.1.gz)
    install(FILES ${KM_GENERATED}/${page}.1.gz DESTINATION share/man/man1)
endforeach()
add_custom_command(OUTPUT ${KM_GENERATED}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nf -k ${KM_GENERATED}/changelog
    DEPENDS ${KM_GENERATED}/changelog VERBATIM)
install(FILES ${KM_GENERATED}/changelog.gz DESTINATION share/doc/km290q)

# The icon's bitmaps are drawn from the SVG by the build.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(km_icons)
foreach(size 48 128 256)
    set(png ${KM_GENERATED}/icons/${size}/${KM_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KM_GENERATED}/icons/${size}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KM_PACKAGING}/km290q.svg
        DEPENDS ${KM_PACKAGING}/km290q.svg VERBATIM)
    list(APPEND km_icons ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${km_icons} ${km_compressed} ${KM_GENERATED}/changelog.gz)

# The Debian package: `cpack -G DEB` in the build folder makes km290q_VERSION_ARCH.deb, installed
# under /usr, its dependencies found from the binaries.
set(CPACK_PACKAGE_NAME km290q)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KM_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the KM290Q UHF hand-held radio")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "With the radio on a serial port through its programming cable, the"
    "program reads the radio's memory, shows it as an editable list of"
    "channels and options, keeps it in data files and writes it back to the"
    "radio. English and Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KM_MAINTAINER})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The install and the package as a user gets them (tests/install/check_install.sh).
if(BUILD_TESTING)
    foreach(mode prefix package)
        add_test(NAME install.${mode} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${mode}
                                              ${CMAKE_BINARY_DIR} ${KM_APP_ID} ${PROJECT_VERSION})
        set_tests_properties(install.${mode} PROPERTIES TIMEOUT 300)
    endforeach()
endif()
