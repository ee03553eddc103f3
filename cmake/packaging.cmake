# Install rules and release archives: a .tar.gz and a .deb on Linux, a .zip
# on Windows, each holding the program, its documentation and the example
# track.

include(GNUInstallDirs)

if(WIN32)
  # A flat folder, unzipped where the user likes: vantrel.exe beside the
  # user's guide, a text file with CR LF line ends for Notepad.
  configure_file(doc/windows-guide.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS vantrel RUNTIME DESTINATION .)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
  install(FILES examples/sample.aiw DESTINATION examples)
else()
  install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES doc/vantrel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/sample.aiw DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

# The manual page names the version; keep it in step with the project's.
file(STRINGS doc/vantrel.1 man_title REGEX "^\\.TH ")
if(NOT man_title MATCHES "\"vantrel ${PROJECT_VERSION}\"")
  message(FATAL_ERROR "doc/vantrel.1 does not name version ${PROJECT_VERSION}: ${man_title}")
endif()

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Vantrel developers")
set(CPACK_PACKAGE_CONTACT "Vantrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Writes the wp_galpha values of a track's racing line to a text file,\n"
    "and writes edited values back into the AIW file, byte-exact and\n"
    "without ever leaving a file half-written.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  # Entries at the root of the .zip, so that unzipping it to a folder puts
  # vantrel.exe in that folder.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ DEB)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  find_program(VANTREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(VANTREL_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
endif()
set(CPACK_PACKAGE_FILE_NAME "vantrel-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")

include(CPack)
