# The compiler cache of the package tests, sourced with $source_dir set. They build the program
# from scratch in temporary copies of the tree (the package's, the unpacked tarball's), whose
# compilations are the same from one run to the next but for the copy's place: the cache, in
# build-ccache/ of the tree the tests run from, takes the temporary directory as the base of
# relative paths and leaves the current directory out of its keys, so that each copy finds what
# the copies before it compiled. (The package's objects name their sources relative to the
# copy, -ffile-prefix-map, and come out of the cache as the compiler writes them.) Without
# Debian's ccache the builds compile everything, as before.
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR=$source_dir/build-ccache
  CCACHE_BASEDIR=$(dirname "$(mktemp -u)")
  export CCACHE_BASEDIR
  export CCACHE_NOHASHDIR=1
  # CMake takes these as the default launchers of the build trees it configures first.
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
