# Recast/Detour as Debian packages them: headers under recastnavigation/, one library each,
# no CMake config of their own.
find_path(Recast_INCLUDE_DIR recastnavigation/Recast.h)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(Recast_${lib}_LIBRARY NAMES ${lib})
endforeach()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Recast REQUIRED_VARS Recast_INCLUDE_DIR
  Recast_Recast_LIBRARY Recast_Detour_LIBRARY Recast_DetourCrowd_LIBRARY Recast_DetourTileCache_LIBRARY)
if(Recast_FOUND AND NOT TARGET Recast::Recast)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    add_library(Recast::${lib} UNKNOWN IMPORTED)
    set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION "${Recast_${lib}_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${Recast_INCLUDE_DIR}/recastnavigation")
  endforeach()
endif()
