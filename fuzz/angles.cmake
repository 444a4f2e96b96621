# Harnesses of the readers that take angles from outside: the laser range
# finder's replies and the lists of points and control pairs.
set(_q "${CMAKE_SOURCE_DIR}/quillon")

files_fuzz(laser LIBS satwire platform_ui
  SOURCES "${_q}/record/LaserRangerParser.cpp" "${_q}/common/AngleText.cpp" "${_q}/res/StringTable.cpp")
# The control-pair files, the one-point correction and the point library's
# text point lists, with the localisation report the pairs go into.
files_fuzz(point_lists LIBS cartwell satwire platform_markup platform_ui
  SOURCES "${_q}/coordsys/ConvertControlLibrary.cpp" "${_q}/coordsys/ConvertCorrect.cpp"
          "${_q}/coordsys/ConvertControlLibraryReport.cpp" "${_q}/coordsys/PointListReader.cpp"
          "${_q}/common/AngleText.cpp" "${_q}/res/StringTable.cpp")
