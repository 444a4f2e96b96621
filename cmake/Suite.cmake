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

# suite_fast_linker() : programs and modules linked by lld where it is
# installed. A test program carries most of its deliverable's static library
# with its debug information; lld links one in about a third of ld's time.
macro(suite_fast_linker)
  find_program(SUITE_LLD ld.lld)
  if(SUITE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endmacro()

# suite_add_tests(<prefix> LIBS <libs...>)
# Each sub-folder of tests/ becomes one test program <prefix>_<folder>;
# .cpp files directly in tests/ form <prefix>_tests. Sub-folders named
# "data" or "support" hold fixtures and helpers: support/*.cpp are compiled
# once per deliverable (<prefix>_test_support) and linked into every test
# program of the deliverable.
function(suite_add_tests prefix)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  set(tdir "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  if(NOT EXISTS "${tdir}")
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS "${tdir}/support/*.cpp")
  file(GLOB top CONFIGURE_DEPENDS "${tdir}/*.cpp")
  set(libs ${T_LIBS})
  if(support)
    # An object library, so that every helper object is linked as before,
    # whether or not a test refers to it.
    add_library(${prefix}_test_support OBJECT ${support})
    _suite_test_settings(${prefix}_test_support "${T_LIBS}")
    list(APPEND libs ${prefix}_test_support)
  endif()
  file(GLOB children LIST_DIRECTORIES true "${tdir}/*")
  foreach(child IN LISTS children)
    get_filename_component(name "${child}" NAME)
    if(IS_DIRECTORY "${child}" AND NOT name STREQUAL "data" AND NOT name STREQUAL "support")
      file(GLOB_RECURSE files CONFIGURE_DEPENDS "${child}/*.cpp")
      if(files)
        _suite_test_program(${prefix}_${name} "${files}" "${libs}")
      endif()
    endif()
  endforeach()
  if(top)
    _suite_test_program(${prefix}_tests "${top}" "${libs}")
  endif()
endfunction()

# What every test object is compiled with: the deliverable's tests/ and root
# on the include path, its data folder, the test libraries, and less debug
# information than the libraries (line tables are enough for a test's
# backtrace; full information made test objects four times larger).
function(_suite_test_settings target libs)
  target_link_libraries(${target} PRIVATE ${libs} platform_testing GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  _suite_test_options(${target})
endfunction()

function(_suite_test_options target)
  # Test code is compiled with less optimisation than the code it tests: the
  # libraries keep -O2, and a test object builds about a third faster at -O1
  # (SUITE_TEST_OPTIMIZE; CI's builds take -O0).
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:${SUITE_TEST_OPTIMIZE}>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source is included by the batch file, and g++ then takes
    # a test's fixture in an anonymous namespace for a header's type.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-g1> -Wno-subobject-linkage)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-gline-tables-only>)
  endif()
  _suite_pch_warnings(${target})
endfunction()

# g++ 12 drops the "#pragma GCC diagnostic" lines of a precompiled header,
# and with them libstdc++'s own silencing of these false reports on
# std::string's inlined copies (char_traits.h). The sanitizer part of the
# test run checks the same bounds at run time.
function(_suite_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow
                                             -Wno-restrict)
  endif()
endfunction()

function(_suite_test_program name files libs)
  add_executable(${name} ${files})
  # Each object pays about 2 s for the precompiled set's deferred template
  # work however small its source is, so a program's sources are compiled a
  # few at a time. A source that cannot share an object with others (names
  # that clash in a shared anonymous namespace) is not renamed around: its
  # helpers get names of their own.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  # main comes from platform_testing: the tests, or a child (--child=<name>).
  _suite_test_settings(${name} "${libs}")
  _suite_uses_window_layer(qt "${libs}")
  if(qt)
    target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
    target_precompile_headers(${name} REUSE_FROM suite_test_pch_qt)
  else()
    target_precompile_headers(${name} REUSE_FROM suite_test_pch)
  endif()
  # Each test carries its program's name as a label, so that scripts pick
  # whole programs (ctest -L) rather than name patterns.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_NUMERIC=C;PATH=/usr/bin:/bin:$ENV{PATH}"
               LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# <out> is true when one of <libs> reaches the window layer (and so Qt)
# through its link libraries.
function(_suite_uses_window_layer out libs)
  set(seen)
  set(todo ${libs})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(lib STREQUAL "platform_ui")
      set(found TRUE)
    endif()
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${lib} LINK_LIBRARIES)
      if(direct)
        list(APPEND todo ${direct})
      endif()
    endif()
    get_target_property(iface ${lib} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND todo ${iface})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Precompiled headers (cmake/pch/): the standard library, GoogleTest, Qt and
# the platform headers are parsed once per set, not once per source. A set is
# held by a small target of its own and reused by every target built with the
# same settings (REUSE_FROM needs identical compile settings, so each holder
# is built as its users are: a test program with or without the window
# layer).
function(suite_precompiled_headers)
  set(dir "${CMAKE_SOURCE_DIR}/cmake/pch")
  set(main "${CMAKE_BINARY_DIR}/suite_pch_main.cpp")
  if(NOT EXISTS "${main}")
    file(WRITE "${main}" "int main() { return 0; }\n")
  endif()
  add_executable(suite_test_pch "${main}")
  target_link_libraries(suite_test_pch PRIVATE platform_core GTest::gtest GTest::gmock)
  target_precompile_headers(suite_test_pch PRIVATE "${dir}/Tests.h")
  add_executable(suite_test_pch_qt "${main}")
  target_link_libraries(suite_test_pch_qt PRIVATE platform_ui GTest::gtest GTest::gmock)
  target_compile_definitions(suite_test_pch_qt PRIVATE QT_NO_KEYWORDS)
  target_precompile_headers(suite_test_pch_qt PRIVATE "${dir}/TestsQt.h")
  foreach(t suite_test_pch suite_test_pch_qt)
    _suite_test_options(${t})
  endforeach()
endfunction()

# ccache refuses every compile that uses a precompiled header ("could not use
# precompiled header") unless it may ignore the header's macros and time
# stamps, so a launcher that is ccache is given that leave. clang records the
# headers' time stamps in its sets and refuses a set restored from the cache
# for a newer checkout, so its sets carry none. That leave lets ccache key a
# set by the preprocessed text, which has no #define lines: a header that only
# gains a macro would get the old set back. In depend mode the key is made from
# the contents of every header the compiler reported, macros included.
macro(suite_compiler_cache)
  foreach(lang C CXX)
    set(_launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}")
    if(_launcher)
      list(GET _launcher 0 _first)
      if(_first MATCHES "(^|/)ccache$")
        set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
            CCACHE_DEPEND=true CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${_launcher})
      endif()
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endmacro()

# suite_precompile(<target> CORE|UI|QT): the target's sources start from a
# precompiled set of its own: CORE the standard library and the platform
# core, UI those and the window layer, QT those and Qt (for the window layer
# itself). Libraries do not share one: their compile settings differ (a
# pkg-config package's -pthread is enough to refuse a shared one).
function(suite_precompile target kind)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  set(dir "${CMAKE_SOURCE_DIR}/cmake/pch")
  _suite_pch_warnings(${target})
  if(kind STREQUAL "UI")
    target_precompile_headers(${target} PRIVATE "${dir}/Ui.h")
  elseif(kind STREQUAL "QT")
    target_precompile_headers(${target} PRIVATE "${dir}/Qt.h")
  else()
    target_precompile_headers(${target} PRIVATE "${dir}/Core.h")
  endif()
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
