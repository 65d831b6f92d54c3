# Fails when a test's name is not readable: a parameter dumped as bytes, or a case known only by
# its number. Run as: cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P readable_test_names.cmake
execute_process(COMMAND "${CTEST}" -N WORKING_DIRECTORY "${BUILD_DIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" names "${listing}")
set(unreadable "")
foreach(line IN LISTS names)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  if(name MATCHES "byte object" OR name MATCHES "GetParam" OR name MATCHES "/[0-9]+$")
    string(APPEND unreadable "\n  ${name}")
  endif()
endforeach()
if(unreadable)
  message(FATAL_ERROR "these tests need readable names:${unreadable}")
endif()
