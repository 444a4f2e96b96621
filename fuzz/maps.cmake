# Harnesses of the map, drawing and picture readers and of the decoder stream.
set(_dxf "dxf/3d.dxf;dxf/3dface.dxf;dxf/additional-entities.dxf;dxf/attrib-nested.dxf;dxf/block-hidden-entities.dxf")
list(APPEND _dxf dxf/byblock-bylayer.dxf dxf/frozen-off.dxf dxf/hatch_pattern_generated_by_gdal.dxf
     dxf/insert-too-many-errors.dxf dxf/insert_only_col_count_zero.dxf dxf/mtext-ocs-reduced.dxf dxf/ocs2wcs3.dxf
     dxf/solid-vertex-ordering.dxf dxf/spline_with_very_close_neg_to_zero_knot.dxf dxf/transparency.dxf)
suite_fuzz(dxf LIBS cartwell SEEDS ${_dxf})
suite_fuzz(points LIBS cartwell)
suite_fuzz(jpeg LIBS cartwell)
suite_fuzz(tiles LIBS cartwell)
suite_fuzz(pyramid LIBS cartwell)
suite_fuzz(shape LIBS cartwell)
suite_fuzz(shc LIBS cartwell)
# The decoder's exports are built into the harness; its plug-ins are the
# tests' modules, placed in the program folder the decoder searches.
suite_fuzz(decoder LIBS decoder_core SOURCES "${CMAKE_SOURCE_DIR}/decoder/module/Exports.cpp")

foreach(name IN ITEMS dxf points jpeg tiles pyramid shape shc decoder)
  foreach(target IN ITEMS fuzz_${name}_replay fuzz_${name})
    if(NOT TARGET ${target})
      continue()
    endif()
    # The map's private headers (the JPEG picture) are reached as "map/...".
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cartwell")
    if(name STREQUAL "shc")
      target_compile_definitions(${target} PRIVATE SHC_LAYER_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/shc")
    elseif(name STREQUAL "decoder")
      foreach(plugin IN ITEMS R UBX OEM4 BIN RAW)
        add_dependencies(${target} decoder_test_plugin_${plugin})
        target_compile_definitions(${target} PRIVATE PLUGIN_${plugin}_FILE="$<TARGET_FILE:decoder_test_plugin_${plugin}>")
      endforeach()
      target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
    endif()
  endforeach()
endforeach()
