# What `cmake --install` puts in place: the program (stripped in Release and MinSizeRel
# builds), its data under share/lineglow (sounds, help pages), the desktop entry, the icons of
# the hicolor theme, the manual page and the AppStream metainfo. The program finds its data
# from where it is installed, whatever the prefix (LINEGLOW_DATA_FROM_BIN).
include(GNUInstallDirs)

set(LINEGLOW_APP_ID org.lineglow.Lineglow)
set(LINEGLOW_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/lineglow)
file(RELATIVE_PATH _data_from_bin /${CMAKE_INSTALL_BINDIR} /${LINEGLOW_INSTALL_DATADIR})
target_compile_definitions(lineglow PRIVATE
  LINEGLOW_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/lineglow"
  LINEGLOW_DATA_FROM_BIN="${_data_from_bin}"
  LINEGLOW_BUILD_DATA_DIR="${CMAKE_CURRENT_BINARY_DIR}/share")

install(TARGETS lineglow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$" AND CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lineglow\")")
endif()

install(FILES ${LINEGLOW_DATA_FILES} DESTINATION ${LINEGLOW_INSTALL_DATADIR})
# The help pages, where the source has them.
foreach(_help src/resources/help resources/help)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_help})
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_help}/ DESTINATION ${LINEGLOW_INSTALL_DATADIR}/help)
  endif()
endforeach()

install(FILES data/${LINEGLOW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${LINEGLOW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES data/lineglow.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
