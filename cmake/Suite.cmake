# Helpers shared by every deliverable's CMakeLists.
#
# Sources are gathered by folder so that adding a file needs no edit here.

# suite_sources(<out-var> <dir>...) : every .cpp/.c below the given folders.
function(suite_sources out)
  set(all)
  foreach(d IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# suite_add_tests(<prefix> LIBS <libs...>)
# Each sub-folder of tests/ becomes one test program <prefix>_<folder>;
# .cpp files directly in tests/ form <prefix>_tests. Sub-folders named
# "data" or "support" hold fixtures and helpers (support/*.cpp are linked into
# every test program of the deliverable).
function(suite_add_tests prefix)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  set(tdir "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  if(NOT EXISTS "${tdir}")
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS "${tdir}/support/*.cpp")
  file(GLOB top CONFIGURE_DEPENDS "${tdir}/*.cpp")
  set(groups)
  if(top)
    list(APPEND groups "tests|${top}")
  endif()
  file(GLOB children LIST_DIRECTORIES true "${tdir}/*")
  foreach(child IN LISTS children)
    get_filename_component(name "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND NOT name STREQUAL "data" AND NOT name STREQUAL "support")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${child}/*.cpp")
      if(files)
        _suite_test_program(${prefix}_${name} "${files}" "${support}" "${T_LIBS}")
      endif()
    endif()
  endforeach()
  if(top)
    _suite_test_program(${prefix}_tests "${top}" "${support}" "${T_LIBS}")
  endif()
endfunction()

function(_suite_test_program name files support libs)
  add_executable(${name} ${files} ${support})
  # main comes from platform_testing: the tests, or a child (--child=<name>).
  target_link_libraries(${name} PRIVATE ${libs} platform_testing GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_NUMERIC=C;PATH=/usr/bin:/bin:$ENV{PATH}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# suite_library(<name> <SHARED|STATIC|MODULE> DIRS <dirs...> [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library from every source below DIRS, with include/ as its public header
# folder. While a library has no sources yet it is an interface target, so
# that dependants can already name it.
function(suite_library name type)
  cmake_parse_arguments(L "" "" "DIRS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  suite_sources(src ${L_DIRS})
  if(src)
    add_library(${name} ${type} ${src})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
                                       PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
                                             RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()
