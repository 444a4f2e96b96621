# Harnesses of the program's own files, settings and libraries.

# files_fuzz(<name> ...): suite_fuzz with Quillon's source folder on the
# include path, for harnesses built from a few of its sources.
function(files_fuzz name)
  suite_fuzz(${name} ${ARGN})
  foreach(target IN ITEMS fuzz_${name}_replay fuzz_${name})
    if(TARGET ${target})
      target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/quillon")
    endif()
  endforeach()
endfunction()

set(_q "${CMAKE_SOURCE_DIR}/quillon")

suite_fuzz(xdic LIBS mlexicor_dictfile)
files_fuzz(gsw LIBS quillon_shared_controls platform_markup SOURCES "${_q}/project/Project.cpp")
files_fuzz(surveyrange LIBS quillon_shared_controls cartwell SOURCES "${_q}/project/WorkRange.cpp")
# The model list and the terminal's presets are read by two dialogs of the
# program's library.
files_fuzz(receiver_cfg LIBS quillon_core)
suite_fuzz(mapconfig LIBS cartwell)
# The design libraries' readers; their previews load survey points through
# the data file, so the harness takes the program's library.
files_fuzz(design LIBS quillon_core)
# The format list is used by the point export, which needs the survey
# database and so the program's library.
files_fuzz(export_format LIBS quillon_core)
suite_fuzz(leapsec LIBS decoder_core SOURCES "${CMAKE_SOURCE_DIR}/decoder/module/Exports.cpp")
suite_fuzz(decoder_plugin LIBS decoder_core)
# The ".DC" job-file import; an imported vertical adjustment is kept in the
# harness's temporary folder.
files_fuzz(dcjob LIBS cartwell platform_ui
  SOURCES "${_q}/coordsys/CoordinateSystemSetDlg_JobFile.cpp" "${_q}/common/AngleText.cpp" "${_q}/res/StringTable.cpp")
# The UDP correction service's reply decoder.
files_fuzz(udp_cors LIBS quillon_core)
# The network file service's reply scanner, block and acknowledgement readers.
files_fuzz(netfile LIBS satwire quillon_shared_controls platform_markup
  SOURCES "${_q}/datalink/NetFileSession.cpp" "${_q}/project/Project.cpp")
# Curves of a curve list drawn on the map: the curve computation, its
# drawing and the smoothing of its screen points, built from their sources.
files_fuzz(curve_draw LIBS cartwell platform_ui
  SOURCES "${_q}/design/CurveDesign.cpp" "${_q}/design/CurveDesignDraw.cpp" "${_q}/design/CurveLibrary.cpp"
          "${_q}/design/CurveArc.cpp" "${_q}/design/DesignText.cpp" "${_q}/common/SettingsFile.cpp"
          "${_q}/common/SmoothSpline.cpp")
